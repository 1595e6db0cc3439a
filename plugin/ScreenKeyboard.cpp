#include "plugin/ScreenKeyboard.h"

#include <algorithm>

namespace qm {

ScreenKeyboard::ScreenKeyboard() { keys.addListener(this); }

ScreenKeyboard::~ScreenKeyboard() { keys.removeListener(this); }

void ScreenKeyboard::handleNoteOn(juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    // A velocity byte of 0 would be a note off.
    const auto byte = std::max<uint8_t>(1, juce::MidiMessage::floatValueToMidiByte(velocity));
    if (!mirroring)
        setScreenKey(channel, note, byte);
}

void ScreenKeyboard::handleNoteOff(juce::MidiKeyboardState*, int channel, int note, float)
{
    if (!mirroring)
        setScreenKey(channel, note, 0);
}

void ScreenKeyboard::setScreenKey(int channel, int note, uint8_t velocity)
{
    if (channel < 1 || channel > kChannels || note < 0 || note >= kKeys)
        return;
    screenVelocity[static_cast<size_t>(channel - 1)][static_cast<size_t>(note)].store(velocity,
                                                                                      std::memory_order_relaxed);
    screenChanges.fetch_add(1, std::memory_order_release);
}

void ScreenKeyboard::reset()
{
    for (int channel = 1; channel <= kChannels; ++channel)
        for (int note = 0; note < kKeys; ++note)
            if (screenVelocity[static_cast<size_t>(channel - 1)][static_cast<size_t>(note)].load(
                    std::memory_order_relaxed)
                != 0)
                setScreenKey(channel, note, 0);
    keys.reset();
}

void ScreenKeyboard::showPlayedKeys()
{
    const uint32_t changes = playedChanges.load(std::memory_order_acquire);
    if (changes == shownChanges)
        return;
    shownChanges = changes;
    mirroring = true;
    for (int c = 0; c < kChannels; ++c)
        for (int word = 0; word < kWords; ++word)
        {
            const uint32_t held =
                playedKeys[static_cast<size_t>(c)][static_cast<size_t>(word)].load(std::memory_order_relaxed);
            for (int bit = 0; bit < 32; ++bit)
            {
                const int note = 32 * word + bit;
                const bool played = ((held >> bit) & 1u) != 0;
                const bool onScreen =
                    screenVelocity[static_cast<size_t>(c)][static_cast<size_t>(note)].load(std::memory_order_relaxed)
                    != 0;
                const bool shown = keys.isNoteOn(c + 1, note);
                if (played && !shown)
                    keys.processNextMidiEvent(juce::MidiMessage::noteOn(c + 1, note, static_cast<juce::uint8>(100)));
                else if (!played && !onScreen && shown)
                    keys.processNextMidiEvent(juce::MidiMessage::noteOff(c + 1, note));
            }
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
    playedChanges.fetch_add(1, std::memory_order_release);
}

void ScreenKeyboard::processBlock(juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
        notePlayed(metadata.getMessage());

    const uint32_t changes = screenChanges.load(std::memory_order_acquire);
    if (changes == passedChanges)
        return;
    passedChanges = changes;
    for (int c = 0; c < kChannels; ++c)
        for (int note = 0; note < kKeys; ++note)
        {
            const uint8_t now =
                screenVelocity[static_cast<size_t>(c)][static_cast<size_t>(note)].load(std::memory_order_relaxed);
            uint8_t& passed = passedVelocity[static_cast<size_t>(c)][static_cast<size_t>(note)];
            if (now == passed)
                continue;
            if (passed != 0)
                midi.addEvent(juce::MidiMessage::noteOff(c + 1, note), 0);
            if (now != 0)
                midi.addEvent(juce::MidiMessage::noteOn(c + 1, note, now), 0);
            passed = now;
        }
}

} // namespace qm
