/*
 * Builds a rotary knob from an EntrySlider bound to one parameter and paints a caption strip under
 * it. The constructor sets the rotation, the fine-drag velocity mode, the bipolar look flag, the
 * attachment and the Alt-click default, and then listens to the slider. Drag start, drag end and
 * value changes set the dragging flag and repaint, so the caption switches between the label and
 * the value text. A double click opens a modal dialog; its OK text is clamped and applied as one
 * gesture.
 */
#include "ui/controls/Knob.h"

#include "ui/controls/ParameterAccess.h"
#include "ui/controls/ValueText.h"
#include "ui/look/Look.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {

// From 1.25π to 2.75π the knob sweeps 1.5π (270 degrees), with the gap at the bottom.
constexpr float kRotaryStart = 1.25f * juce::MathConstants<float>::pi;
constexpr float kRotaryEnd = 2.75f * juce::MathConstants<float>::pi;

// Fine drag: velocity mode while Ctrl or Alt is held.
constexpr double kVelocitySensitivity = 0.6;
constexpr int kVelocityThreshold = 1;
constexpr double kVelocityOffset = 0.08;
// Either modifier on its own switches the drag into velocity mode.
constexpr auto kFineDragModifiers =
    static_cast<juce::ModifierKeys::Flags>(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);

// The caption height is capped at the component's height by captionHeight.
constexpr int kCaptionHeight = 13;
constexpr int kSmallCaptionHeight = 11;
// A caption wider than the component is squeezed (never clipped): painting stops at the bounds.
constexpr float kCaptionMinScale = 0.75f;
constexpr float kCaptionFont = 10.5f;
constexpr float kSmallCaptionFont = 9.5f;
constexpr float kIdleCaptionAlpha = 0.8f;
constexpr int kPopupHoverTimeoutMs = 2000;
constexpr int kEntryDecimals = 2;
constexpr int kEntryFocusOrder = 1; // the order the dialog gives its buttons

const char* const kTooltipHelp = "  (drag, Ctrl/Alt drag = fine, Alt+click = default, double-click = type value)";
const char* const kEntryField = "v";

} // namespace

Knob::Knob(juce::AudioProcessorValueTreeState& parameterTree, int index, const juce::String& caption, bool isSmall)
    : paramIndex(index)
    , label(caption)
    , small(isSmall)
    , tree(&parameterTree)
{
    const qm::ParamDef& def = rowDef(index);

    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setRotaryParameters(kRotaryStart, kRotaryEnd, true);
    slider.setVelocityModeParameters(kVelocitySensitivity, kVelocityThreshold, kVelocityOffset, true,
                                     kFineDragModifiers);
    // Bipolar when the range straddles zero: -1..1 is bipolar and 0..1 is not. The volume row
    // never is, whatever its range.
    const bool bipolar = def.min < 0.0f && def.max > 0.0f && index != qm::param::volume;
    slider.getProperties().set(Look::kBipolarProperty, bipolar);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(parameterTree, def.id, slider);
    // Alt is the reset modifier. EntrySlider::isDefaultClick reads whether this return is enabled.
    slider.setDoubleClickReturnValue(true, def.def, juce::ModifierKeys::altModifier);
    slider.setTooltip(juce::String(def.name) + kTooltipHelp);
    markParameterRow(slider, index);
    slider.addListener(this);
    slider.onDoubleClick = [this] { openValueEntry(); };
    slider.onHoverChange = [this] { repaint(); }; // hover changes the caption
    addAndMakeVisible(slider);
}

Knob::~Knob()
{
    // The listener is removed first, so no callback reaches a knob that is being destroyed.
    slider.removeListener(this);
    attachment.reset(); // before the slider it is attached to
}

void Knob::useEditorDragFeel()
{
    slider.setPopupDisplayEnabled(false, false, nullptr, kPopupHoverTimeoutMs);
    // Dragging 220 pixels covers the whole range, whatever the knob's size.
    slider.setMouseDragSensitivity(kDragPixelsForFullRange);
}

// A knob shorter than the caption gives all its height to the caption. For example, at 10 pixels
// tall the caption is 10 and the slider gets 0.
int Knob::captionHeight() const { return std::min(getHeight(), small ? kSmallCaptionHeight : kCaptionHeight); }

void Knob::resized() { slider.setBounds(getLocalBounds().withTrimmedBottom(captionHeight())); }

bool Knob::showsValue() const { return dragging || slider.isHoveredOrDragged(); }

juce::String Knob::captionText() const
{
    if (!showsValue())
        return label;
    // Looked up on each paint; a missing parameter gives an empty caption.
    const auto* parameter = tree->getParameter(rowDef(paramIndex).id);
    return parameter != nullptr ? knobValueText(paramIndex, *parameter) : juce::String();
}

void Knob::paint(juce::Graphics& g)
{
    const int h = captionHeight();
    const juce::Rectangle<int> caption(0, getHeight() - h, getWidth(), std::max(0, h));
    const float fontHeight = small ? kSmallCaptionFont : kCaptionFont;
    // The value is shown in the accent colour. The idle label is dimmed, then adjusted by
    // legibleTextColour for the font size.
    g.setColour(showsValue() ? Palette::accent
                             : Look::legibleTextColour(g, fontHeight, Palette::text.withAlpha(kIdleCaptionAlpha)));
    g.setFont(boldFont(fontHeight));
    g.drawFittedText(captionText(), caption, juce::Justification::centred, 1, kCaptionMinScale);
}

void Knob::applyTypedValue(const juce::String& text)
{
    const qm::ParamDef& def = rowDef(paramIndex);
    // The scoped notification surrounds the change, so the host sees one begin and end.
    const EntrySlider::ScopedDragNotification gesture(slider);
    slider.setValue(typedValue(text, def.min, def.max), juce::sendNotificationSync);
}

void Knob::openValueEntry()
{
    const qm::ParamDef& def = rowDef(paramIndex);
    // No dialog opens for a row the tree lacks, so the callback never sets a missing parameter.
    if (tree->getParameter(def.id) == nullptr)
        return;
    auto* window =
        new juce::AlertWindow(def.name, "Enter value (" + juce::String(def.min) + " .. " + juce::String(def.max) + ")",
                              juce::MessageBoxIconType::NoIcon);
    // The field starts with the current plain value to two decimals; for example, 0.5 shows as
    // "0.50".
    window->addTextEditor(kEntryField, juce::String(plainValue(*tree, paramIndex), kEntryDecimals));
    window->addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    // The dialog's buttons come first in its focus order; the field is put
    // level with them (and lies above them), so it is what takes the focus,
    // now or when the window becomes active.
    auto* field = window->getTextEditor(kEntryField);
    field->setExplicitFocusOrder(kEntryFocusOrder);

    juce::Component::SafePointer<Knob> self(this);
    // The final true has the window deleted once it is dismissed. The safe pointer turns null if
    // the knob is destroyed while the dialog is open.
    window->enterModalState(true, juce::ModalCallbackFunction::create([self, window](int result) {
                                // Result 1 comes from the OK button or Return; Cancel and Escape
                                // give 0 and change nothing.
                                if (result == 1 && self != nullptr)
                                    self->applyTypedValue(window->getTextEditorContents(kEntryField));
                            }),
                            true);
    // Focus is requested after the window turns modal, so the field can receive it.
    field->grabKeyboardFocus();
}

// Every value change, including one from the host through the attachment, repaints the caption.
void Knob::sliderValueChanged(juce::Slider*) { repaint(); }

void Knob::sliderDragStarted(juce::Slider*)
{
    dragging = true;
    repaint();
}

void Knob::sliderDragEnded(juce::Slider*)
{
    dragging = false;
    repaint();
}

} // namespace qm::ui
