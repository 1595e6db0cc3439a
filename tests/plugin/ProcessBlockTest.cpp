#include "plugin/QuenmoraProcessor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineProbe.h"
#include "tests/support/InitialSoundProcessor.h"
#include "tests/support/RealtimeWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qm::test {

namespace {

class ProcessBlock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setPlayConfigDetails(0, 2, 44100.0, 512);
        processor.prepareToPlay(44100.0, 512);
    }

    qm::test::InitialSoundProcessor processor;
};

TEST_F(ProcessBlock, StereoBlocksDoNotAllocate)
{
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize(4096);
    processor.processBlock(buffer, midi);

    qm::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 50; ++i)
    {
        midi.addEvent(juce::MidiMessage::noteOn(1, 60 + i % 12, static_cast<juce::uint8>(100)), 17);
        midi.addEvent(juce::MidiMessage::pitchWheel(1, 100 * i), 200);
        midi.addEvent(juce::MidiMessage::noteOff(1, 60 + i % 12), 300);
        processor.modWheelValue = i;
        processor.modWheelPending = true;
        processor.processBlock(buffer, midi);
    }
    EXPECT_EQ(counter.count(), 0);
}

// A host cuts its blocks where it likes (at loop points, automation,
// buffer settings; an offline bounce differently from playback). The same
// MIDI at the same samples must give the same sound in blocks of any
// length, so that a bounce nulls against playback.
TEST(ProcessBlockLengths, TheSameMidiSoundsTheSameInBlocksOfAnyLength)
{
    struct Timed
    {
        int sample;
        juce::MidiMessage message;
    };
    const std::vector<Timed> performance {
        { 100, juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)) },
        { 2049, juce::MidiMessage::noteOn(1, 67, static_cast<juce::uint8>(70)) },
        { 3001, juce::MidiMessage::pitchWheel(1, 10000) },
        { 5555, juce::MidiMessage::controllerEvent(1, 1, 90) },
        { 7000, juce::MidiMessage::noteOff(1, 60) },
        { 9013, juce::MidiMessage::noteOn(1, 48, static_cast<juce::uint8>(127)) },
        { 12345, juce::MidiMessage::noteOff(1, 67) },
        { 12346, juce::MidiMessage::noteOff(1, 48) },
    };
    constexpr int kTotal = 30000;
    auto renderInBlocksOf = [&](int block) {
        qm::test::InitialSoundProcessor processor;
        processor.setPlayConfigDetails(0, 2, 44100.0, 4096);
        processor.prepareToPlay(44100.0, 4096);
        std::vector<float> out[2];
        juce::AudioBuffer<float> buffer(2, block);
        juce::MidiBuffer midi;
        for (int done = 0; done < kTotal; done += block)
        {
            const int n = std::min(block, kTotal - done);
            buffer.setSize(2, n, false, false, true);
            buffer.clear();
            midi.clear();
            for (const auto& event : performance)
                if (event.sample >= done && event.sample < done + n)
                    midi.addEvent(event.message, event.sample - done);
            processor.processBlock(buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                out[ch].insert(out[ch].end(), buffer.getReadPointer(ch), buffer.getReadPointer(ch) + n);
        }
        out[0].insert(out[0].end(), out[1].begin(), out[1].end());
        return out[0];
    };
    const auto reference = renderInBlocksOf(512);
    ASSERT_GT(*std::max_element(reference.begin(), reference.end()), 0.01f);
    for (const int block : { 1, 13, 64, 480, 4096 })
        EXPECT_TRUE(renderInBlocksOf(block) == reference) << "blocks of " << block;
}

TEST_F(ProcessBlock, SnapshotsParametersAndClearsMidi)
{
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 3);
    processor.engine.params[qm::param::cutoff] = 3.0f; // stale slot
    processor.processBlock(buffer, midi);
    EXPECT_EQ(processor.engine.params[qm::param::cutoff], 40.0f);
    EXPECT_TRUE(midi.isEmpty());
}

TEST_F(ProcessBlock, WheelHandOverReachesTheEngineOnce)
{
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.modWheelValue = 127;
    processor.modWheelPending = true;
    processor.pitchWheelValue = 0;
    processor.pitchWheelPending = true;
    processor.processBlock(buffer, midi);
    EXPECT_EQ(qm::EngineProbe(processor.engine).modWheel(), 32767);
    EXPECT_EQ(qm::EngineProbe(processor.engine).pitchBend(), -32767);
    EXPECT_FALSE(processor.modWheelPending.load());
    EXPECT_FALSE(processor.pitchWheelPending.load());

    // The on-screen wheels send on channel 1, so a channel filter drops them.
    processor.setMidiChannel(5);
    processor.modWheelValue = 0;
    processor.modWheelPending = true;
    processor.processBlock(buffer, midi);
    EXPECT_EQ(qm::EngineProbe(processor.engine).modWheel(), 32767);
}

// A mono host hears the left channel of the same sound a stereo host gets,
// also when it sends more samples than it announced.
TEST_F(ProcessBlock, MonoHostsGetTheLeftChannel)
{
    processor.parameters.getParameter("spread")->setValueNotifyingHost(1.0f); // left and right differ

    qm::test::InitialSoundProcessor stereoProcessor;
    stereoProcessor.setPlayConfigDetails(0, 2, 44100.0, 512);
    stereoProcessor.prepareToPlay(44100.0, 512);
    stereoProcessor.parameters.getParameter("spread")->setValueNotifyingHost(1.0f);

    for (int blockSize : { 512, 3000 })
    {
        juce::AudioBuffer<float> mono(1, blockSize);
        juce::AudioBuffer<float> stereo(2, blockSize);
        juce::MidiBuffer monoMidi;
        juce::MidiBuffer stereoMidi;
        monoMidi.addEvent(juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(100)), 7);
        stereoMidi.addEvent(juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(100)), 7);
        processor.processBlock(mono, monoMidi);
        stereoProcessor.processBlock(stereo, stereoMidi);

        ASSERT_GT(mono.getMagnitude(0, 0, blockSize), 0.01f) << "block " << blockSize;
        ASSERT_NE(stereo.getMagnitude(0, 0, blockSize), stereo.getMagnitude(1, 0, blockSize));
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ(mono.getSample(0, i), stereo.getSample(0, i)) << "block " << blockSize << " sample " << i;
    }
}

TEST_F(ProcessBlock, ExtraChannelsAreCleared)
{
    juce::AudioBuffer<float> buffer(4, 128);
    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), 0.5f, 128);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(2, 0, 128), 0.0f);
    EXPECT_EQ(buffer.getMagnitude(3, 0, 128), 0.0f);
}

TEST_F(ProcessBlock, OnScreenKeyboardNotesAreMerged)
{
    // Channel filter on 2: a keyboard note on channel 2 reaches the engine,
    // one on channel 1 does not.
    processor.setMidiChannel(2);
    processor.screenKeyboard.state().noteOn(1, 60, 1.0f);
    processor.screenKeyboard.state().noteOn(2, 62, 1.0f);
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_TRUE(midi.isEmpty());

    const qm::EngineProbe probe(processor.engine);
    ASSERT_EQ(probe.heldKeyCount(), 1);
    EXPECT_EQ(probe.heldKey(0), 62);
    EXPECT_EQ(probe.voice(0).note, 62);
    EXPECT_TRUE(probe.voice(0).active);
    EXPECT_EQ(probe.voice(0).velocity, 127); // full key velocity, linear curve
    EXPECT_GT(buffer.getMagnitude(0, 0, 64), 0.0f);

    // Releasing it on screen releases the voice.
    processor.screenKeyboard.state().noteOff(2, 62, 0.0f);
    processor.processBlock(buffer, midi);
    EXPECT_EQ(probe.heldKeyCount(), 0);
    EXPECT_TRUE(probe.voice(0).released);
}

// The velocity curve chosen in the options shapes what the voices get
// (expected values worked out by hand from the curves' formulas).
TEST_F(ProcessBlock, VelocityCurveShapesNoteVelocities)
{
    struct Case
    {
        int curve;
        int sent;
        int expected;
    };
    const Case cases[] = {
        { 0, 1, 11 }, { 0, 64, 90 }, { 0, 100, 113 }, { 0, 127, 127 }, // soft
        { 1, 1, 1 },  { 1, 64, 64 }, { 1, 127, 127 },                  // linear
        { 2, 1, 1 },  { 2, 64, 37 }, { 2, 100, 83 },  { 2, 127, 127 }, // hard
    };
    for (const Case& c : cases)
    {
        processor.setVelocityCurve(c.curve);
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(c.sent)), 0);
        midi.addEvent(juce::MidiMessage::allSoundOff(1), 63); // frees voice 0 for the next case
        processor.processBlock(buffer, midi);
        EXPECT_EQ(qm::EngineProbe(processor.engine).voice(0).velocity, c.expected)
            << "curve " << c.curve << " velocity " << c.sent;
    }
}

} // namespace

namespace {

TEST_F(ProcessBlock, CallsWithoutOutputsStillDeliverMidi)
{
    juce::AudioBuffer<float> none(0, 64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 0), 10);
    processor.modWheelValue = 127;
    processor.modWheelPending = true;
    processor.processBlock(none, midi);
    EXPECT_EQ(qm::EngineProbe(processor.engine).pitchBend(), -32767);
    EXPECT_EQ(qm::EngineProbe(processor.engine).modWheel(), 32767);
    EXPECT_TRUE(midi.isEmpty());
}

// Keys pressed and released on screen while no block runs (a host that has
// stopped processing) reach the sound as they stand when blocks resume: the
// last key held sounds, and none of the released ones is left hanging.
TEST_F(ProcessBlock, ScreenKeysReachTheSoundAsTheyStand)
{
    auto& keys = processor.screenKeyboard.state();
    for (int round = 0; round < 500; ++round)
    {
        keys.noteOn(1, 40 + round % 40, 0.7f);
        keys.noteOff(1, 40 + round % 40, 0.0f);
    }
    keys.noteOn(1, 72, 0.5f);
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    const qm::EngineProbe probe(processor.engine);
    ASSERT_EQ(probe.heldKeyCount(), 1);
    EXPECT_EQ(probe.heldKey(0), 72);

    // Played again harder: the key sounds anew.
    keys.noteOff(1, 72, 0.0f);
    keys.noteOn(1, 72, 1.0f);
    processor.processBlock(buffer, midi);
    ASSERT_EQ(probe.heldKeyCount(), 1);
    int sounding = 0;
    for (int v = 0; v < 4; ++v)
        if (probe.voice(v).active && !probe.voice(v).released)
        {
            ++sounding;
            EXPECT_EQ(probe.voice(v).note, 72);
            EXPECT_EQ(probe.voice(v).velocity, 127); // full key velocity, linear curve
        }
    EXPECT_EQ(sounding, 1);

    processor.prepareToPlay(44100.0, 512); // releases the keys on screen
    processor.processBlock(buffer, midi);
    EXPECT_EQ(probe.heldKeyCount(), 0);
    EXPECT_FALSE(keys.isNoteOn(1, 72));
}

// Notes from the host light the keys on screen once the editor asks; a key
// also held on screen stays lit when the host releases it.
TEST_F(ProcessBlock, IncomingNotesLightTheScreenKeys)
{
    auto& screen = processor.screenKeyboard;
    screen.state().noteOn(1, 60, 0.8f);
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(3, 64, static_cast<juce::uint8>(90)), 5);
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(90)), 9);
    processor.processBlock(buffer, midi);
    EXPECT_FALSE(screen.state().isNoteOn(3, 64)); // not before the editor asks
    screen.showPlayedKeys();
    EXPECT_TRUE(screen.state().isNoteOn(3, 64));

    midi.addEvent(juce::MidiMessage::noteOff(3, 64), 0);
    midi.addEvent(juce::MidiMessage::noteOff(1, 60), 0);
    processor.processBlock(buffer, midi);
    screen.showPlayedKeys();
    EXPECT_FALSE(screen.state().isNoteOn(3, 64));
    EXPECT_TRUE(screen.state().isNoteOn(1, 60));

    midi.addEvent(juce::MidiMessage::noteOn(5, 30, static_cast<juce::uint8>(90)), 0);
    midi.addEvent(juce::MidiMessage::allNotesOff(5), 1);
    processor.processBlock(buffer, midi);
    screen.showPlayedKeys();
    EXPECT_FALSE(screen.state().isNoteOn(5, 30));

    // A prepare ends the sound's notes: a key the host held before it does
    // not light again with the next note.
    midi.addEvent(juce::MidiMessage::noteOn(2, 50, static_cast<juce::uint8>(90)), 0);
    processor.processBlock(buffer, midi);
    processor.prepareToPlay(44100.0, 512);
    midi.addEvent(juce::MidiMessage::noteOn(2, 52, static_cast<juce::uint8>(90)), 0);
    processor.processBlock(buffer, midi);
    screen.showPlayedKeys();
    EXPECT_FALSE(screen.state().isNoteOn(2, 50));
    EXPECT_TRUE(screen.state().isNoteOn(2, 52));
}

// The processor's own work on the audio thread (the format wrappers add a
// lock of their own around it): notes from the host and the screen, wheels,
// a controller and automation, with no lock that could wait for another
// thread.
TEST_F(ProcessBlock, BusyBlocksTakeNoLockThatWaits)
{
    if (!qm::test::realtimeWatchAvailable())
        GTEST_SKIP() << "the interposers are compiled out in this build";
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize(4096);
    processor.processBlock(buffer, midi);
    auto* cutoff = processor.getParameters()[qm::param::cutoff];

    qm::test::RealtimeCounts counts;
    for (int i = 0; i < 200; ++i)
    {
        midi.addEvent(juce::MidiMessage::noteOn(1, 48 + i % 24, static_cast<juce::uint8>(100)), 17);
        midi.addEvent(juce::MidiMessage::pitchWheel(1, 80 * i), 200);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, i % 128), 250);
        midi.addEvent(juce::MidiMessage::noteOff(1, 48 + (i + 12) % 24), 300);
        cutoff->setValueNotifyingHost(static_cast<float>(i % 100) / 100.0f);
        if (i % 3 == 0)
            processor.screenKeyboard.state().noteOn(1, 80 + i % 5, 0.8f);
        else
            processor.screenKeyboard.state().noteOff(1, 80 + (i + 2) % 5, 0.0f);
        qm::test::ScopedRealtimeWatch watch;
        processor.processBlock(buffer, midi);
        counts += watch.counts();
    }
    EXPECT_EQ(counts.allocations, 0) << counts;
    EXPECT_EQ(counts.waitingLocks, 0) << counts;
    EXPECT_EQ(counts.blockingWaits, 0) << counts;
}

} // namespace

} // namespace qm::test
