#include "plugin/QuenmoraProcessor.h"
#include "tests/support/EngineProbe.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

class ProcessBlock : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { juceInit.reset(); }

    void SetUp() override
    {
        processor.setPlayConfigDetails(0, 2, 44100.0, 512);
        processor.prepareToPlay(44100.0, 512);
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
    QuenmoraProcessor processor;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> ProcessBlock::juceInit;

TEST_F(ProcessBlock, StereoBlocksDoNotAllocate)
{
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize(4096);
    processor.processBlock(buffer, midi);

    qmtest::ScopedAllocationCounter counter;
    for (int i = 0; i < 50; ++i)
    {
        midi.addEvent(juce::MidiMessage::noteOn(1, 60 + i % 12, (juce::uint8) 100), 17);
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
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 3);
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
    processor.midiChannel = 5;
    processor.modWheelValue = 0;
    processor.modWheelPending = true;
    processor.processBlock(buffer, midi);
    EXPECT_EQ(qm::EngineProbe(processor.engine).modWheel(), 32767);
}

TEST_F(ProcessBlock, MonoHostsGetTheLeftChannel)
{
    juce::AudioBuffer<float> mono(1, 512);
    mono.clear();
    juce::MidiBuffer midi;
    processor.processBlock(mono, midi);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(mono.getSample(0, i), 0.0f);

    // A host that exceeds its announced block size still gets every sample.
    juce::AudioBuffer<float> large(1, 3000);
    processor.processBlock(large, midi);
    EXPECT_EQ(large.getMagnitude(0, 0, 3000), 0.0f);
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
    // Channel filter on 2: a keyboard note on channel 2 passes, channel 1 does not.
    processor.midiChannel = 2;
    processor.keyboardState.noteOn(1, 60, 1.0f);
    processor.keyboardState.noteOn(2, 62, 1.0f);
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_TRUE(midi.isEmpty());
    EXPECT_TRUE(processor.keyboardState.isNoteOn(2, 62));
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
