#include "plugin/QuenmoraProcessor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineProbe.h"
#include "tests/support/InitialSoundProcessor.h"

#include <gtest/gtest.h>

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
    processor.keyboardState.noteOn(1, 60, 1.0f);
    processor.keyboardState.noteOn(2, 62, 1.0f);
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
    processor.keyboardState.noteOff(2, 62, 0.0f);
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

} // namespace

} // namespace qm::test
