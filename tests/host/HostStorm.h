// A host gone wild, reproducibly: random block sizes, random MIDI (notes,
// wheels, pressure, pedal, panic, messages the instrument ignores) at random
// positions, and random automation of every parameter, all from one seed.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <random>

namespace qm::test {

class HostStorm
{
public:
    HostStorm(juce::AudioProcessor& plugin, uint32_t seed, int maxBlock);

    int nextBlockSize();

    // Replaces the contents of `midi` with this block's events. The buffer
    // keeps its storage, so a warmed-up buffer does not allocate.
    void nextEvents(juce::MidiBuffer& midi, int block);

    // Up to `maxChanges` parameter changes, as host automation makes them.
    void automate(int maxChanges);

    // Releases every key this storm holds.
    void releaseAll(juce::MidiBuffer& midi);

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    std::mt19937 rng;
    juce::Array<juce::AudioProcessorParameter*> parameters;
    int maxBlockSize;
    std::array<bool, 128> held {};
};

} // namespace qm::test
