// The editor's look and feel: the framework's dark scheme recoloured with the
// palette, with our own buttons, lamp toggles, combo boxes and rotary knobs.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::ui {

class Look : public juce::LookAndFeel_V4
{
public:
    Look();

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& toggle, bool isHighlighted, bool isDown) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox(juce::Graphics& g, int width, int height, bool isDown, int buttonX, int buttonY, int buttonW,
                      int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position, float startAngle,
                          float endAngle, juce::Slider& slider) override;
    void drawLabel(juce::Graphics& g, juce::Label& label) override;

    // A text colour that stays readable when the text ends up only a few
    // pixels high on screen (a small window): dim colours are lifted toward
    // the normal text colour there, as antialiasing already pales them.
    static juce::Colour legibleTextColour(juce::Graphics& g, float fontHeight, juce::Colour colour);
    static constexpr float kSmallTextPixels = 7.0f;

    // The lamp of a toggle with these bounds, and the height of its text.
    static juce::Rectangle<float> toggleLampBounds(juce::Rectangle<int> bounds);
    static float toggleFontHeight(juce::Rectangle<int> bounds);

    // Name of the slider property that makes a knob draw its arc from the top
    // centre instead of from the start of its travel.
    static constexpr const char* kBipolarProperty = "bipolar";
};

// Where the value arc of a rotary control starts and ends, in the framework's
// angle convention (radians clockwise from twelve o'clock). Shared by the
// drawing code and the tests.
struct ValueArc
{
    float from = 0.0f;
    float to = 0.0f;
};
ValueArc valueArcFor(float position, float startAngle, float endAngle, bool bipolar);

} // namespace qm::ui
