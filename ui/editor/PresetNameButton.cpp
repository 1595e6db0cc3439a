/*
 * Draws the preset button's text as the name followed by a bracketed place with the category and,
 * when there is one, the bank. setPreset stores both parts and sets the full string as button text
 * and tooltip; paintButton asks shownText for a version that fits the inset area, shortening the
 * name, the place or both with an ellipsis.
 */
#include "ui/editor/PresetNameButton.h"

namespace qm::ui {

namespace {
const char* const kEllipsis = "...";
const char* const kPlaceGap = "      ";
constexpr float kNameShareAtLeast = 0.4f; // of the width, when the place is long too
constexpr float kDisabledTextAlpha = 0.5f;
} // namespace

// Drops characters from the end one at a time until the trimmed text plus the ellipsis fits; if
// even one character does not fit, the result is just the ellipsis.
juce::String elided(const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat(text) <= width)
        return text;
    juce::String cut = text;
    while (cut.isNotEmpty() && font.getStringWidthFloat(cut.trimEnd() + kEllipsis) > width)
        cut = cut.dropLastCharacters(1);
    return cut.trimEnd() + kEllipsis;
}

void PresetNameButton::setPreset(const juce::String& presetName, const juce::String& category, const juce::String& bank)
{
    name = presetName;
    // A sound in no bank (its preset deleted, an imported sound) shows only
    // its category.
    place = juce::String(kPlaceGap) + "[" + category + (bank.isEmpty() ? "" : "  |  " + bank) + "]";
    setButtonText(name + place);
    setTooltip(name + place);
}

juce::String PresetNameButton::shownText(const juce::Font& font, float width) const
{
    const float whole = font.getStringWidthFloat(name + place);
    if (whole <= width)
        return name + place;
    const float placeWidth = font.getStringWidthFloat(place);
    // The name keeps at least 40% of the width. Example: width 200 and a place 150 wide give the
    // name max(50, 80) = 80, and the place is then cut to what the shortened name leaves.
    const float nameRoom = std::max(width - placeWidth, kNameShareAtLeast * width);
    const juce::String shownName = elided(name, font, nameRoom);
    return shownName + elided(place, font, width - font.getStringWidthFloat(shownName));
}

void PresetNameButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    auto& look = getLookAndFeel();
    look.drawButtonBackground(g, *this, findColour(getToggleState() ? buttonOnColourId : buttonColourId), highlighted,
                              down);
    const juce::Font font = look.getTextButtonFont(*this, getHeight());
    const auto area = getLocalBounds().reduced(kTextInset, 0);
    g.setFont(font);
    // The text of a disabled button is drawn at half its colour's alpha.
    g.setColour(findColour(getToggleState() ? textColourOnId : textColourOffId)
                    .withMultipliedAlpha(isEnabled() ? 1.0f : kDisabledTextAlpha));
    g.drawText(shownText(font, static_cast<float>(area.getWidth())), area, juce::Justification::centred, false);
}

} // namespace qm::ui
