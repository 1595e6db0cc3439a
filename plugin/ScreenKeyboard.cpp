/*
 * Carries the on-screen keyboard's state between threads, in both directions. Mouse presses reach
 * handleNoteOn and handleNoteOff, which store a velocity for each key and bump screenChanges. On
 * the audio thread, processBlock first marks the keys the incoming MIDI holds through notePlayed,
 * then turns each difference between the screen velocities and passedVelocity into note events.
 * showPlayedKeys, called by the editor, copies the played-key bits back into the JUCE state while
 * mirroring is set. Each direction has a change counter, so an unchanged side skips its scan of 16
 * × 128 = 2048 keys.
 */
#include "plugin/ScreenKeyboard.h"

#include <algorithm>

namespace qm {

ScreenKeyboard::ScreenKeyboard() { keys.addListener(this); }

ScreenKeyboard::~ScreenKeyboard() { keys.removeListener(this); }

void ScreenKeyboard::handleNoteOn(juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    // A velocity byte of 0 would be a note off.
    const auto byte = std::max<uint8_t>(1, juce::MidiMessage::floatValueToMidiByte(velocity));
    // showPlayedKeys feeds notes into the state, and those notes arrive here too; skipping them
    // while mirroring keeps a key held by incoming MIDI from being passed to the sound again as a
    // screen press.
    if (!mirroring)
        setScreenKey(channel, note, byte);
}

void ScreenKeyboard::handleNoteOff(juce::MidiKeyboardState*, int channel, int note, float)
{
    if (!mirroring)
        setScreenKey(channel, note, 0);
}

std::atomic<uint8_t>& ScreenKeyboard::screenKey(int channel, int note)
{
    // There is no range check here; setScreenKey and the loops only pass channel 1..16 and note
    // 0..127.
    return screenVelocity[static_cast<size_t>(channel - 1)][static_cast<size_t>(note)];
}

void ScreenKeyboard::setScreenKey(int channel, int note, uint8_t velocity)
{
    if (channel < 1 || channel > kChannels || note < 0 || note >= kKeys)
        return;
    // The velocity is stored before the count is bumped with release, so a block that acquires the
    // new count also sees the new velocity.
    screenKey(channel, note).store(velocity, std::memory_order_relaxed);
    screenChanges.fetch_add(1, std::memory_order_release);
}

void ScreenKeyboard::reset()
{
    // Keys are released through setScreenKey so that the count moves and the next block sends a
    // note off for each key it had passed on; clearing only state() would leave those notes
    // sounding.
    for (int channel = 1; channel <= kChannels; ++channel)
        for (int note = 0; note < kKeys; ++note)
            if (screenKey(channel, note).load(std::memory_order_relaxed) != 0)
                setScreenKey(channel, note, 0);
    // The sound's notes end too: no key stays lit from before.
    for (auto& words : playedKeys)
        for (auto& word : words)
            word.store(0, std::memory_order_relaxed);
    keys.reset();
}

void ScreenKeyboard::showPlayedKeys()
{
    const uint32_t changes = playedChanges.load(std::memory_order_acquire);
    if (changes == shownChanges)
        return;
    // The count is recorded before the scan, so a change the audio thread makes during the scan is
    // picked up on the next call.
    shownChanges = changes;
    mirroring = true;
    for (int channel = 1; channel <= kChannels; ++channel)
        for (int note = 0; note < kKeys; ++note)
        {
            const uint32_t held = playedKeys[static_cast<size_t>(channel - 1)][static_cast<size_t>(note / 32)].load(
                std::memory_order_relaxed);
            const bool played = ((held >> (note % 32)) & 1u) != 0;
            const bool onScreen = screenKey(channel, note).load(std::memory_order_relaxed) != 0;
            const bool shown = keys.isNoteOn(channel, note);
            // A key that is also held on screen stays lit until both the incoming MIDI and the
            // mouse release it.
            if (played && !shown)
                keys.processNextMidiEvent(juce::MidiMessage::noteOn(channel, note, static_cast<juce::uint8>(100)));
            else if (!played && !onScreen && shown)
                keys.processNextMidiEvent(juce::MidiMessage::noteOff(channel, note));
        }
    mirroring = false;
}

void ScreenKeyboard::notePlayed(const juce::MidiMessage& message)
{
    const int channel = message.getChannel();
    if (channel < 1 || channel > kChannels)
        return;
    auto& words = playedKeys[static_cast<size_t>(channel - 1)];
    if (message.isNoteOn() || message.isNoteOff())
    {
        const int note = message.getNoteNumber();
        // Example: note 70 is bit 6 of word 2.
        const uint32_t mask = 1u << (note % 32);
        auto& word = words[static_cast<size_t>(note / 32)];
        if (message.isNoteOn())
            word.fetch_or(mask, std::memory_order_relaxed);
        else
            word.fetch_and(~mask, std::memory_order_relaxed);
    }
    else if (message.isAllNotesOff() || message.isAllSoundOff())
        for (auto& word : words)
            word.store(0, std::memory_order_relaxed);
    else
        return;
    // Only note, all-notes-off and all-sound-off messages get this far; the others returned above,
    // so they cause the editor no rescan.
    playedChanges.fetch_add(1, std::memory_order_release);
}

void ScreenKeyboard::processBlock(juce::MidiBuffer& midi)
{
    // Incoming MIDI is read before the screen's notes are added, so keys played on screen are
    // never marked as held by incoming MIDI.
    for (const auto metadata : midi)
        notePlayed(metadata.getMessage());

    const uint32_t changes = screenChanges.load(std::memory_order_acquire);
    if (changes == passedChanges)
        return;
    passedChanges = changes;
    for (int channel = 1; channel <= kChannels; ++channel)
        for (int note = 0; note < kKeys; ++note)
        {
            const uint8_t now = screenKey(channel, note).load(std::memory_order_relaxed);
            uint8_t& passed = passedVelocity[static_cast<size_t>(channel - 1)][static_cast<size_t>(note)];
            if (now == passed)
                continue;
            // A held key whose velocity changes, say from 64 to 90, gets a note off and then a
            // note on at 90, both at sample 0.
            if (passed != 0)
                midi.addEvent(juce::MidiMessage::noteOff(channel, note), 0);
            if (now != 0)
                midi.addEvent(juce::MidiMessage::noteOn(channel, note, now), 0);
            passed = now;
        }
}

} // namespace qm
