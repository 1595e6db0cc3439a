// The on-screen keyboard. It plays into the processor's keyboard state, which
// the processor merges into each audio block.
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

namespace qmui {

class Keyboard : public juce::MidiKeyboardComponent
{
public:
    explicit Keyboard(juce::MidiKeyboardState& keyboardState);

    // The panel's keyboard: velocity, key width, visible range and colours.
    void applyPanelSetup();

    static constexpr float kVelocity = 0.8f;
    static constexpr float kKeyWidth = 22.0f;
    static constexpr int kLowestVisibleKey = 24;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Keyboard)
};

} // namespace qmui
