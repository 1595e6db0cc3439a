// The on-screen keyboard's link with the audio thread, with no lock between
// them. The editor's keyboard plays into and draws from `state()` on the
// message thread. What it holds reaches the audio thread as the held keys
// and their velocities, which each block compares with what it last passed
// on; the keys the incoming MIDI holds come back the same way, for the
// editor to light. Passing states rather than events, nothing can be lost
// when one side does not run for a while: a key released on screen is
// always released in the sound.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace qm {

class ScreenKeyboard : private juce::MidiKeyboardState::Listener
{
public:
    ScreenKeyboard();
    ~ScreenKeyboard() override;

    // Message thread: what the editor's keyboard plays into and draws.
    juce::MidiKeyboardState& state() { return keys; }

    // Message thread: lights in state() the keys the incoming MIDI holds and
    // darkens those it released (the editor calls this on a timer).
    void showPlayedKeys();

    // Message thread, while no block renders (prepare): releases every key
    // on screen and forgets the keys the incoming MIDI held.
    void reset();

    // Audio thread: notes the keys the block's MIDI holds, then adds at the
    // block's start a note on for each key pressed on screen since the last
    // block and a note off for each one released.
    void processBlock(juce::MidiBuffer& midi);

private:
    static constexpr int kChannels = 16;
    static constexpr int kKeys = 128;
    static constexpr int kWords = kKeys / 32;

    void handleNoteOn(juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff(juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    std::atomic<uint8_t>& screenKey(int channel, int note); // channel 1..16
    void setScreenKey(int channel, int note, uint8_t velocity);
    void notePlayed(const juce::MidiMessage& message);

    juce::MidiKeyboardState keys;
    bool mirroring = false; // message thread: state() is being set to the played keys

    // Written on the message thread, read on the audio thread: each key's
    // velocity while held on screen (0 when up), and a count of changes.
    std::array<std::array<std::atomic<uint8_t>, kKeys>, kChannels> screenVelocity {};
    std::atomic<uint32_t> screenChanges { 0 };
    // Audio thread only: the screen's keys as last passed on.
    std::array<std::array<uint8_t, kKeys>, kChannels> passedVelocity {};
    uint32_t passedChanges = 0;

    // Written on the audio thread, read on the message thread: the keys the
    // incoming MIDI holds, a bit each, and a count of changes.
    std::array<std::array<std::atomic<uint32_t>, kWords>, kChannels> playedKeys {};
    std::atomic<uint32_t> playedChanges { 0 };
    uint32_t shownChanges = 0; // message thread
};

} // namespace qm
