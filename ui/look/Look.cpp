/*
 * Recolours the framework's stock look with the palette and draws the editor's own buttons, lamp
 * toggles, combo boxes, rotary knobs and labels. Each override draws only from the bounds and
 * state the framework passes in, plus the constants below, and keeps nothing between calls. The
 * toggle's lamp and font sizes come from static helpers, so layout code can reproduce them. The
 * knob's arc range comes from valueArcFor, which the tests also call.
 */
#include "ui/look/Look.h"

#include "ui/look/Geometry.h"
#include "ui/look/Palette.h"

#include <algorithm>

namespace qm::ui {

namespace {

// Widget colours that are not in the palette.
const juce::Colour kMenuBackground { 0xff0b1d3d };
const juce::Colour kMenuHighlight { 0xff1e4d8f };
const juce::Colour kButtonColour { 0xff163a70 };
const juce::Colour kButtonOnColour { 0xff2b78c8 };

// Text buttons: a vertical gradient, brighter when the button is on.
const juce::Colour kButtonOnTop { 0xff2f86da };
const juce::Colour kButtonOnBottom { 0xff1b5aa6 };
const juce::Colour kButtonOffTop { 0xff1d4680 };
const juce::Colour kButtonOffBottom { 0xff0f2850 };
constexpr float kButtonCorner = 4.0f;
constexpr float kButtonFontScale = 0.55f;
constexpr float kButtonFontMax = 13.0f;

// Toggles: a pill with a round lamp on the left.
const juce::Colour kToggleOnFill { 0xff1c4f94 };
const juce::Colour kToggleOffFill { 0xff0c1d3d };
const juce::Colour kLampOff { 0xff163052 };
constexpr float kToggleCorner = 4.0f;
constexpr float kLampInsetOfHeight = 0.3f;
constexpr float kLampGlow = 2.5f;
constexpr float kLampGlowAlpha = 0.35f;
constexpr float kToggleFontScale = 0.62f;
constexpr float kToggleFontMax = 12.0f;
constexpr float kToggleTextAlphaEnabled = 0.85f;
constexpr float kToggleTextAlphaDisabled = 0.4f;

// Combo boxes.
constexpr float kComboCorner = 3.0f;
constexpr float kComboArrowFromRight = 11.0f;
constexpr float kComboArrowHalfWidth = 4.0f;
constexpr float kComboArrowAbove = 2.0f;
constexpr float kComboArrowBelow = 3.0f;
constexpr float kComboFontScale = 0.62f;
constexpr float kComboFontMax = 13.0f;
constexpr int kComboTextLeft = 4;
constexpr int kComboTextRightReserve = 18;
constexpr float kPopupMenuFontHeight = 14.0f;

// Rotary knobs: track, value arc, body, cap and pointer.
const juce::Colour kTrackColour { 0xff0a1630 };
const juce::Colour kBodyTop { 0xff4f7fbf };
const juce::Colour kBodyBottom { 0xff0d2147 };
const juce::Colour kBodyRim { 0xff9cc7ff };
const juce::Colour kCapTop { 0xff28518f };
const juce::Colour kCapBottom { 0xff0f2a55 };
const juce::Colour kPointerColour { 0xffe8f8ff };
constexpr float kKnobMargin = 4.0f;
constexpr float kArcInset = 1.5f;
constexpr float kArcWidth = 3.2f;
constexpr float kBodyOfRadius = 0.72f;
constexpr float kBodyRimAlpha = 0.35f;
constexpr float kCapOfBody = 0.78f;
constexpr float kCapGradientSpan = 0.7f;
constexpr float kPointerHalfWidth = 1.3f;
constexpr float kPointerTopOfBody = 0.95f;
constexpr float kPointerLengthOfBody = 0.55f;
constexpr float kPointerCorner = 1.2f;
constexpr float kMinArcLength = 1.0e-4f;

// Small text: how far a dim colour moves toward the text colour.
constexpr float kSmallTextLift = 0.7f;
constexpr float kDisabledLabelAlpha = 0.5f;

// Strokes an arc about the centre between two angles, and serves both the track and the value arc.
// The rounded caps reach half the stroke width past both angles.
void strokeArc(juce::Graphics& g, float cx, float cy, float radius, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc(cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath(arc, juce::PathStrokeType(kArcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace

// Maps the slider's proportion onto the travel and orders the ends so that from never exceeds to,
// on either side of the origin. Example with travel -2.4 to 2.4: position 0.25 gives angle -1.2. A
// unipolar arc then runs from -2.4 to -1.2, and a bipolar one, whose origin is the midpoint 0,
// runs from -1.2 to 0. At position 0.5 a bipolar arc has zero length.
ValueArc valueArcFor(float position, float startAngle, float endAngle, bool bipolar)
{
    const float angle = startAngle + position * (endAngle - startAngle);
    const float origin = bipolar ? 0.5f * (startAngle + endAngle) : startAngle;
    return { std::min(origin, angle), std::max(origin, angle) };
}

// Registers palette colours under the framework's colour IDs, so the parts still drawn by the
// inherited LookAndFeel_V4 code match the overridden widgets. These include popup menus, text
// editors, list boxes, scroll bars, tooltips and alert windows.
Look::Look()
{
    setColour(juce::ResizableWindow::backgroundColourId, Palette::background);
    setColour(juce::Label::textColourId, Palette::text);
    setColour(juce::ComboBox::backgroundColourId, Palette::display);
    setColour(juce::ComboBox::textColourId, Palette::text);
    setColour(juce::ComboBox::outlineColourId, Palette::outline);
    setColour(juce::ComboBox::arrowColourId, Palette::accent);
    setColour(juce::PopupMenu::backgroundColourId, kMenuBackground);
    setColour(juce::PopupMenu::textColourId, Palette::text);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, kMenuHighlight);
    setColour(juce::PopupMenu::highlightedTextColourId, Palette::white);
    setColour(juce::TextButton::buttonColourId, kButtonColour);
    setColour(juce::TextButton::buttonOnColourId, kButtonOnColour);
    setColour(juce::TextButton::textColourOffId, Palette::text);
    setColour(juce::TextButton::textColourOnId, Palette::white);
    setColour(juce::TextEditor::backgroundColourId, Palette::display);
    setColour(juce::TextEditor::textColourId, Palette::text);
    setColour(juce::TextEditor::outlineColourId, Palette::outline);
    setColour(juce::TextEditor::focusedOutlineColourId, Palette::accent);
    setColour(juce::ListBox::backgroundColourId, Palette::display);
    setColour(juce::ScrollBar::thumbColourId, Palette::outline);
    setColour(juce::TooltipWindow::backgroundColourId, kMenuBackground);
    setColour(juce::TooltipWindow::textColourId, Palette::text);
    setColour(juce::TooltipWindow::outlineColourId, Palette::accent);
    setColour(juce::AlertWindow::backgroundColourId, Palette::panel);
    setColour(juce::AlertWindow::textColourId, Palette::text);
    setColour(juce::AlertWindow::outlineColourId, Palette::accent);
}

// The colour argument goes unused: the fill depends only on the toggle state. The outline is white
// while pressed, accent while hovered or on, and the plain outline colour otherwise.
void Look::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isHighlighted,
                                bool isDown)
{
    const auto r = movedAndShrunk(button.getLocalBounds(), 0.5f, 1.0f);
    const bool on = button.getToggleState();
    g.setGradientFill(juce::ColourGradient(on ? kButtonOnTop : kButtonOffTop, r.getX(), r.getY(),
                                           on ? kButtonOnBottom : kButtonOffBottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle(r, kButtonCorner);

    g.setColour(isDown ? Palette::white : ((isHighlighted || on) ? Palette::accent : Palette::outline));
    g.drawRoundedRectangle(r, kButtonCorner, 1.0f);
}

juce::Font Look::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    // The height scales with the button up to a cap: a 20-high button gets 11, and a 30-high one
    // gets 16.5, cut to 13.
    return { std::min(kButtonFontScale * static_cast<float>(buttonHeight), kButtonFontMax), juce::Font::bold };
}

// Insets the inner rectangle by 0.3 of its height on every side and sizes the width from the
// shorter side, so the lamp sits in the square at the left end. Example: 100 by 24 bounds give
// inner (1, 1, 98, 22), inset 6.6 and a lamp at (7.6, 7.6), 8.8 by 8.8. Sizes are clamped at zero
// for tiny toggles.
juce::Rectangle<float> Look::toggleLampBounds(juce::Rectangle<int> bounds)
{
    const auto r = movedAndShrunk(bounds, 1.0f, 2.0f);
    const float q = std::min(r.getWidth(), r.getHeight());
    const float inset = kLampInsetOfHeight * r.getHeight();
    return { r.getX() + inset, r.getY() + inset, std::max(0.0f, q - 2.0f * inset),
             std::max(0.0f, r.getHeight() - 2.0f * inset) };
}

float Look::toggleFontHeight(juce::Rectangle<int> bounds)
{
    // Uses the same inner rectangle as the lamp: 24-high bounds give 0.62 × 22 = 13.64, which is
    // capped to 12.
    return std::min(kToggleFontScale * movedAndShrunk(bounds, 1.0f, 2.0f).getHeight(), kToggleFontMax);
}

void Look::drawToggleButton(juce::Graphics& g, juce::ToggleButton& toggle, bool isHighlighted, bool)
{
    const auto r = movedAndShrunk(toggle.getLocalBounds(), 1.0f, 2.0f);
    const bool on = toggle.getToggleState();

    g.setColour(on ? kToggleOnFill : kToggleOffFill);
    g.fillRoundedRectangle(r, kToggleCorner);
    g.setColour(isHighlighted ? Palette::accent : Palette::outline);
    g.drawRoundedRectangle(r, kToggleCorner, 1.0f);

    const auto lamp = toggleLampBounds(toggle.getLocalBounds());
    juce::Colour textColour;
    if (on)
    {
        // When the toggle is on, a translucent disc 2.5 units larger is drawn first, so the solid
        // lamp sits on a halo.
        g.setColour(Palette::accent.withAlpha(kLampGlowAlpha));
        g.fillEllipse(lamp.expanded(kLampGlow));
        g.setColour(Palette::accent);
        g.fillEllipse(lamp);
        textColour = Palette::white;
    }
    else
    {
        g.setColour(kLampOff);
        g.fillEllipse(lamp);
        textColour = Palette::text.withAlpha(toggle.isEnabled() ? kToggleTextAlphaEnabled : kToggleTextAlphaDisabled);
    }

    // The text takes the room right of the lamp's square.
    const float q = std::min(r.getWidth(), r.getHeight());
    g.setColour(textColour);
    g.setFont(juce::Font(toggleFontHeight(toggle.getLocalBounds()), juce::Font::bold));
    // For 100 by 24 bounds the text area starts at x 23 and is 98 − 22 − 2 = 74 wide. The text is
    // fitted onto one line, centred.
    const juce::Rectangle<float> textArea(r.getX() + q, r.getY(), std::max(0.0f, r.getWidth() - q - 2.0f),
                                          r.getHeight());
    g.drawFittedText(toggle.getButtonText(), textArea.toNearestInt(), juce::Justification::centred, 1);
}

juce::Font Look::getPopupMenuFont() { return juce::Font(kPopupMenuFontHeight); }

// Draws only the box and the arrow; the framework's label renders the text. The outline turns
// accent while the box or any of its children has keyboard focus.
void Look::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const juce::Rectangle<float> r(0.5f, 0.5f, std::max(0.0f, static_cast<float>(width) - 1.0f),
                                   std::max(0.0f, static_cast<float>(height) - 1.0f));
    g.setColour(Palette::display);
    g.fillRoundedRectangle(r, kComboCorner);
    g.setColour(box.hasKeyboardFocus(true) ? Palette::accent : Palette::outline);
    g.drawRoundedRectangle(r, kComboCorner, 1.0f);

    // Example: a 120 by 24 box gives a downward triangle with corners (105, 10), (113, 10) and
    // (109, 15).
    const float ax = static_cast<float>(width) - kComboArrowFromRight;
    const float ay = static_cast<float>(height) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle(ax - kComboArrowHalfWidth, ay - kComboArrowAbove, ax + kComboArrowHalfWidth,
                      ay - kComboArrowAbove, ax, ay + kComboArrowBelow);
    g.setColour(Palette::accent);
    g.fillPath(arrow);
}

juce::Font Look::getComboBoxFont(juce::ComboBox& box)
{
    return juce::Font(std::min(kComboFontScale * static_cast<float>(box.getHeight()), kComboFontMax));
}

void Look::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The label leaves 18 units free on the right for the drawn arrow. Its font must be set here,
    // because the label, not drawComboBox, draws the text.
    label.setBounds(kComboTextLeft, 0, box.getWidth() - kComboTextRightReserve, box.getHeight());
    label.setFont(getComboBoxFont(box));
}

void Look::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position, float startAngle,
                            float endAngle, juce::Slider& slider)
{
    // Uses the largest centred square less the margin. Example: a 60 by 80 area gives d 56 and
    // radius 28, with the centre 30 right and 40 down from x, y. The arcs run at radius 26.5.
    const float d = static_cast<float>(std::min(width, height)) - kKnobMargin;
    const float radius = d / 2.0f;
    const float cx = static_cast<float>(x) + (static_cast<float>(width) - d) / 2.0f + radius;
    const float cy = static_cast<float>(y) + (static_cast<float>(height) - d) / 2.0f + radius;
    const bool enabled = slider.isEnabled();
    // A slider without the property yields a void value, which converts to false, so knobs are
    // unipolar unless marked.
    const bool bipolar = static_cast<bool>(slider.getProperties()[kBipolarProperty]);
    const float arcRadius = radius - kArcInset;

    g.setColour(kTrackColour);
    strokeArc(g, cx, cy, arcRadius, startAngle, endAngle);

    const ValueArc arc = valueArcFor(position, startAngle, endAngle, bipolar);
    if (arc.to - arc.from > kMinArcLength) // a zero-length arc would leave a dot of the rounded ends
    {
        g.setColour(enabled ? Palette::accent : Palette::textDim);
        strokeArc(g, cx, cy, arcRadius, arc.from, arc.to);
    }

    // The body is 0.72 of the radius (20.16 for radius 28), with a diagonal gradient and a faint
    // rim. The cap is 0.78 of the body, with a vertical gradient.
    const float body = kBodyOfRadius * radius;
    g.setGradientFill(juce::ColourGradient(kBodyTop, cx - body, cy - body, kBodyBottom, cx + body, cy + body, false));
    g.fillEllipse(cx - body, cy - body, 2.0f * body, 2.0f * body);
    g.setColour(kBodyRim.withAlpha(kBodyRimAlpha));
    g.drawEllipse(cx - body, cy - body, 2.0f * body, 2.0f * body, 1.0f);

    const float cap = kCapOfBody * body;
    g.setGradientFill(juce::ColourGradient(kCapTop, cx, cy - kCapGradientSpan * body, kCapBottom, cx,
                                           cy + kCapGradientSpan * body, false));
    g.fillEllipse(cx - cap, cy - cap, 2.0f * cap, 2.0f * cap);

    // Uses the same angle as valueArcFor. The pointer is built upright, from 0.95 to 0.40 of the
    // body radius above the origin. It is rotated before being moved to the centre, which matches
    // the clockwise-from-twelve convention.
    const float angle = startAngle + position * (endAngle - startAngle);
    juce::Path pointer;
    pointer.addRoundedRectangle(-kPointerHalfWidth, -kPointerTopOfBody * body, 2.0f * kPointerHalfWidth,
                                kPointerLengthOfBody * body, kPointerCorner);
    pointer.applyTransform(juce::AffineTransform::rotation(angle).translated(cx, cy));
    g.setColour(enabled ? kPointerColour : Palette::textDim);
    g.fillPath(pointer);
}

juce::Colour Look::legibleTextColour(juce::Graphics& g, float fontHeight, juce::Colour colour)
{
    // Measures the font in physical pixels, so the result follows the display scale. Example: a
    // 10-unit font at scale 0.6 is 6 pixels, below 7, so it is lifted; at scale 1 it passes
    // through unchanged.
    const float pixels = fontHeight * g.getInternalContext().getPhysicalPixelScaleFactor();
    if (pixels >= kSmallTextPixels)
        return colour;
    // Lifted colours are made opaque. drawLabel multiplies in its disabled alpha after this call,
    // so that dimming survives.
    return colour.interpolatedWith(Palette::text, kSmallTextLift).withAlpha(1.0f);
}

void Look::drawLabel(juce::Graphics& g, juce::Label& label)
{
    g.fillAll(label.findColour(juce::Label::backgroundColourId));
    // The background is still filled while the label is being edited, but the text is skipped
    // then.
    if (label.isBeingEdited())
        return;
    const juce::Font font = getLabelFont(label);
    const float alpha = label.isEnabled() ? 1.0f : kDisabledLabelAlpha;
    g.setColour(
        legibleTextColour(g, font.getHeight(), label.findColour(juce::Label::textColourId)).withMultipliedAlpha(alpha));
    g.setFont(font);
    const auto area = getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());
    // Allows as many lines as whole font heights fit, with at least one: a 30-high area with a 14
    // font allows 2.
    g.drawFittedText(label.getText(), area, label.getJustificationType(),
                     std::max(1, static_cast<int>(static_cast<float>(area.getHeight()) / font.getHeight())),
                     label.getMinimumHorizontalScale());
}

} // namespace qm::ui
