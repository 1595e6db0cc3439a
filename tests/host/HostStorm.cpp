/*
 * Drives a hosted plug-in like an unruly host from one random generator seeded once: block sizes,
 * the MIDI events of each block, and parameter values set through the plug-in's own parameters.
 * For a given seed and order of calls the storm is the same each run, which lets a failing seed be
 * replayed. nextEvents and releaseAll share the held table: a key is marked by any note-on and
 * cleared by a note-off on any channel, so releaseAll ends every note the storm left on. Each
 * nextEvents call clears the buffer, so events never carry over between blocks.
 */
#include "tests/host/HostStorm.h"

#include "tools/hosting/PluginHost.h"

namespace qm::test {

namespace {
// Random notes stay within keys 24 to 108.
constexpr int kLowKey = 24;
constexpr int kHighKey = 108;
} // namespace

HostStorm::HostStorm(juce::AudioProcessor& plugin, uint32_t seed, int maxBlock)
    : rng(seed)
    , parameters(qm::host::ownParameters(plugin))
    , maxBlockSize(maxBlock)
{}

int HostStorm::nextBlockSize()
{
    // Mostly the announced size, as hosts do; sometimes anything smaller.
    return uniform(0, 3) == 0 ? uniform(1, maxBlockSize) : maxBlockSize;
}

void HostStorm::nextEvents(juce::MidiBuffer& midi, int block)
{
    midi.clear();
    // Positions run from 0 to block - 1, so block must be at least 1; events may share a position.
    const int events = uniform(0, 6);
    for (int e = 0; e < events; ++e)
    {
        const int at = uniform(0, block - 1);
        // Mostly channel 1; when uniform(0, 7) gives 0, any channel from 2 to 16.
        const int channel = uniform(0, 7) == 0 ? uniform(2, 16) : 1;
        const int key = uniform(kLowKey, kHighKey);
        // The roll chooses the kind by bands: below 40 a note-on, below 70 a note-off, then pitch
        // wheel, mod wheel, sustain, channel pressure, key pressure, all-sound-off or
        // all-notes-off, program change, and any other controller.
        const int roll = uniform(0, 99);
        if (roll < 40)
        {
            midi.addEvent(juce::MidiMessage::noteOn(channel, key, static_cast<juce::uint8>(uniform(0, 127))), at);
            // A note-on with velocity 0 is still marked held, so releaseAll sends it a note-off
            // too.
            held[static_cast<size_t>(key)] = true;
        }
        else if (roll < 70)
        {
            midi.addEvent(juce::MidiMessage::noteOff(channel, key), at);
            held[static_cast<size_t>(key)] = false;
        }
        else if (roll < 78)
            midi.addEvent(juce::MidiMessage::pitchWheel(channel, uniform(0, 16383)), at);
        else if (roll < 84)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, 1, uniform(0, 127)), at);
        else if (roll < 88)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, 64, uniform(0, 1) * 127), at);
        else if (roll < 92)
            midi.addEvent(juce::MidiMessage::channelPressureChange(channel, uniform(0, 127)), at);
        else if (roll < 95)
            midi.addEvent(juce::MidiMessage::aftertouchChange(channel, key, uniform(0, 127)), at);
        else if (roll < 97)
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, uniform(0, 1) == 0 ? 120 : 123, 0), at);
        else if (roll < 99)
            midi.addEvent(juce::MidiMessage::programChange(channel, uniform(0, 127)), at);
        else
            midi.addEvent(juce::MidiMessage::controllerEvent(channel, uniform(2, 119), uniform(0, 127)), at);
    }
}

void HostStorm::automate(int maxChanges)
{
    if (parameters.isEmpty())
        return;
    // Between 0 and maxChanges changes; the same parameter may be picked more than once in a
    // block.
    const int changes = uniform(0, maxChanges);
    for (int c = 0; c < changes; ++c)
    {
        auto* parameter = parameters[uniform(0, parameters.size() - 1)];
        // A normalised value drawn from the same generator, so the automation stays reproducible
        // for the seed.
        parameter->setValue(std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
    }
}

void HostStorm::releaseAll(juce::MidiBuffer& midi)
{
    midi.clear();
    for (int key = 0; key < 128; ++key)
        if (held[static_cast<size_t>(key)])
        {
            // Note-offs go on channel 1 whatever channel the note-on used.
            midi.addEvent(juce::MidiMessage::noteOff(1, key), 0);
            held[static_cast<size_t>(key)] = false;
        }
    // Sustain is lifted last so no released note is held by the pedal.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), 0);
}

} // namespace qm::test
