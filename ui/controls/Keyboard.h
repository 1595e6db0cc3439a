// The on-screen keyboard. It plays into the processor's keyboard state, which
// the processor merges into each audio block.
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace qm::ui {

// Holds JUCE's keyboard instead of deriving from it: the keyboard registers
// with the state in its own constructor and unregisters in its own
// destructor, and the audio thread calls it through the state. A derived
// class would rewrite the object's virtual table after the registration and
// before the unregistration, while the audio thread may be calling it.
class Keyboard : public juce::Component
{
public:
    explicit Keyboard(juce::MidiKeyboardState& keyboardState);

    // The panel's keyboard: velocity, key width, visible range and colours.
    void applyPanelSetup();

    void resized() override;

    static constexpr float kVelocity = 0.8f;
    static constexpr float kKeyWidth = 22.0f;
    static constexpr int kLowestVisibleKey = 24;

private:
    juce::MidiKeyboardComponent keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Keyboard)
};

} // namespace qm::ui
