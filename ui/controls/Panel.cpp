/*
 * Paints a section background: a rounded rectangle with a vertical gradient and an outline, a
 * translucent accent strip along its top, and the title left-aligned in that strip. The panel
 * refuses clicks for itself but passes them to its children.
 */
#include "ui/controls/Panel.h"

#include "ui/look/Geometry.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
constexpr float kCorner = 6.0f;
constexpr float kOutlineAlpha = 0.7f;
constexpr float kStripMaxHeight = 20.0f;
constexpr float kStripInset = 3.0f;
constexpr float kStripCorner = 3.0f;
constexpr float kStripAlpha = 0.15f;
constexpr float kTitleIndent = 10.0f;
constexpr float kTitleFont = 12.0f;
} // namespace

// false means the panel itself takes no clicks; true lets controls placed inside it still receive
// theirs.
Panel::Panel(const juce::String& panelTitle) : title(panelTitle) { setInterceptsMouseClicks(false, true); }

void Panel::paint(juce::Graphics& g)
{
    const auto r = movedAndShrunk(getLocalBounds(), 0.5f, 1.0f);
    g.setGradientFill(
        juce::ColourGradient(Palette::panel, r.getX(), r.getY(), Palette::panelDark, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle(r, kCorner);
    g.setColour(Palette::outline.withAlpha(kOutlineAlpha));
    g.drawRoundedRectangle(r, kCorner, 1.0f);

    // The strip is at most 20 pixels tall, and shorter on a panel less tall than that.
    const float stripHeight = std::min(r.getHeight(), kStripMaxHeight);
    g.setColour(Palette::accent.withAlpha(kStripAlpha));
    // The max calls keep sizes from going negative on a tiny panel; a strip 4 pixels tall, for
    // example, gets a fill height of 0.
    g.fillRoundedRectangle(r.getX() + kStripInset, r.getY() + kStripInset,
                           std::max(0.0f, r.getWidth() - 2.0f * kStripInset),
                           std::max(0.0f, stripHeight - 2.0f * kStripInset), kStripCorner);

    g.setColour(Palette::accent);
    g.setFont(boldFont(kTitleFont));
    g.drawText(title,
               juce::Rectangle<float>(r.getX() + kTitleIndent, r.getY(),
                                      std::max(0.0f, r.getWidth() - 2.0f * kTitleIndent), stripHeight),
               juce::Justification::centredLeft, true);
}

} // namespace qm::ui
