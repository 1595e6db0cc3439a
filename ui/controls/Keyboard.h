// The on-screen keyboard. It plays into the processor's screen keyboard,
// which passes the keys held on screen to the audio thread, and lights the
// keys the incoming MIDI holds.
#pragma once

#include "plugin/ScreenKeyboard.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace qm::ui {

// Holds JUCE's keyboard instead of deriving from it: the keyboard registers
// with the state in its own constructor and unregisters in its own
// destructor; a derived class would rewrite the object's virtual table
// between the two while the state may be calling it.
class Keyboard : public juce::Component, private juce::Timer
{
public:
    explicit Keyboard(ScreenKeyboard& screenKeyboard);

    // The panel's keyboard: velocity, key width, visible range and colours.
    void applyPanelSetup();

    void resized() override;

    static constexpr float kVelocity = 0.8f;
    static constexpr float kKeyWidth = 22.0f;
    static constexpr int kLowestVisibleKey = 24;

private:
    void timerCallback() override { screen.showPlayedKeys(); }

    static constexpr int kPlayedKeysHz = 30;

    ScreenKeyboard& screen;
    juce::MidiKeyboardComponent keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Keyboard)
};

} // namespace qm::ui
