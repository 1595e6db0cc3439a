// On-screen pitch or modulation wheel. Positions go to the audio thread
// through the processor's atomic value-and-pending pairs; the pitch wheel
// springs back to the centre when released.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class Wheel : public juce::Component
{
public:
    Wheel(QuenmoraProcessor& processor, bool isPitch);

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    float getValue() const { return value; }
    bool isPitchWheel() const { return isPitch; }

    // Wheel position 0..1 for a mouse y in a wheel of this height (top = 1).
    static float valueAt(float y, int height);
    // MIDI values sent for a position.
    static int pitchWheelValueFor(float v);
    static int modWheelValueFor(float v);

    static constexpr float kPitchCentre = 0.5f;
    static constexpr int kPitchCentreValue = 8192;

private:
    void moveTo(float y);

    float value;
    QuenmoraProcessor* processor;
    bool isPitch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Wheel)
};

} // namespace qm::ui
