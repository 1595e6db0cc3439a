// What the plug-in does on the host's audio thread, seen by the interposers
// of tests/support/RealtimeWatch: no heap allocation and no blocking wait in
// busy blocks (notes, wheels, pedal, automation of every parameter), and no
// more mutex acquisitions for a full unison sound with every effect than for
// one plain note (silence, which skips the render, takes fewer still).
#include "tests/host/HostStorm.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/RealtimeWatch.h"

#include <iostream>

namespace qm::test {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kWarmUpBlocks = 300;
constexpr int kMeasuredBlocks = 400;
constexpr int kMidiCapacity = 8192;

// Every voice and effect stage busy: unison of eight on sixteen notes'
// worth of voices, the analog oscillator, chorus, delay and reverb.
void makeHeavy(juce::AudioProcessor& plugin)
{
    setByName(plugin, "Voice Mode", 1.0f);    // Unison
    setByName(plugin, "Unison Voices", 1.0f); // 8
    setByName(plugin, "Polyphony", 1.0f);     // 16
    setByName(plugin, "Analog Osc", 1.0f);
    setByName(plugin, "Chorus", 1.0f);
    setByName(plugin, "Delay", 1.0f);
    setByName(plugin, "Reverb", 1.0f);
    setByName(plugin, "Env2 Sustain", 1.0f);
}

class RealtimeSafety : public HostedQuenmoraTest
{
protected:
    void SetUp() override
    {
        if (!realtimeWatchAvailable())
            GTEST_SKIP() << "the interposers are compiled out in this build";
        HostedQuenmoraTest::SetUp();
    }
};

TEST_P(RealtimeSafety, BusyBlocksNeitherAllocateNorWait)
{
    const uint32_t seed = testSeed(0xa110c + static_cast<uint32_t>(GetParam().format));
    auto plugin = load(kRate, kBlock);
    ASSERT_NE(plugin, nullptr);
    makeHeavy(*plugin);

    RealtimeCounts measured;
    runOnAudioThread([&] {
        HostStorm storm(*plugin, seed, kBlock);
        juce::AudioBuffer<float> buffer(2, kBlock);
        juce::MidiBuffer midi;
        midi.ensureSize(kMidiCapacity);
        for (int b = 0; b < kWarmUpBlocks + kMeasuredBlocks; ++b)
        {
            storm.nextEvents(midi, kBlock);
            buffer.clear();
            ScopedRealtimeWatch watch;
            storm.automate(3);
            plugin->processBlock(buffer, midi);
            if (b >= kWarmUpBlocks)
                measured += watch.counts();
        }
    });

    std::cout << "[ AUDIO    ] " << kMeasuredBlocks << " busy blocks: " << measured << '\n';
    EXPECT_EQ(measured.allocations, 0);
    EXPECT_EQ(measured.blockingWaits, 0);
}

// Locks that a wrapper or the render takes on every call are the same for
// any sound; a lock taken per voice, per effect or per sample would show up
// here.
TEST_P(RealtimeSafety, FullSoundTakesNoMoreLocksThanSilence)
{
    auto plugin = load(kRate, kBlock);
    ASSERT_NE(plugin, nullptr);

    const auto measureBlocks = [&](const juce::MidiBuffer& firstEvents) {
        RealtimeCounts total;
        runOnAudioThread([&] {
            juce::AudioBuffer<float> buffer(2, kBlock);
            juce::MidiBuffer midi(firstEvents);
            midi.ensureSize(kMidiCapacity);
            for (int b = 0; b < kWarmUpBlocks + kMeasuredBlocks; ++b)
            {
                buffer.clear();
                ScopedRealtimeWatch watch;
                plugin->processBlock(buffer, midi);
                midi.clear();
                if (b >= kWarmUpBlocks)
                    total += watch.counts();
            }
        });
        return total;
    };

    const auto silence = measureBlocks({});
    setByName(*plugin, "Env2 Sustain", 1.0f); // the note holds through the measurement
    juce::MidiBuffer oneNote;
    oneNote.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(110)), 0);
    const auto plain = measureBlocks(oneNote);
    makeHeavy(*plugin);
    juce::MidiBuffer chord;
    for (const int key : { 36, 48, 55, 60, 64, 67, 71, 74 })
        chord.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(110)), 0);
    const auto full = measureBlocks(chord);

    std::cout << "[ AUDIO    ] " << kMeasuredBlocks << " silent blocks: " << silence << "\n[ AUDIO    ] "
              << kMeasuredBlocks << " one note:      " << plain << "\n[ AUDIO    ] " << kMeasuredBlocks
              << " full blocks:   " << full << '\n';
    EXPECT_EQ(full.mutexLocks, plain.mutexLocks);
    // JUCE's VST2 and VST3 wrappers hold a lock of theirs around each block;
    // the LV2 glue is ours and takes none that could wait.
    if (GetParam().format == qm::host::Format::lv2)
    {
        EXPECT_EQ(full.waitingLocks, 0);
    }
    EXPECT_LE(silence.mutexLocks, plain.mutexLocks);
    EXPECT_EQ(full.allocations, 0);
    EXPECT_EQ(full.blockingWaits, 0);
}

QM_INSTANTIATE_FOR_EACH_BINARY(RealtimeSafety);

} // namespace
} // namespace qm::test
