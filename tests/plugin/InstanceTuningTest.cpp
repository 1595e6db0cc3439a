// The instance's tuning through the processor: loading, refusing, the host
// state round trip, and twelve equal steps sounding exactly as no scale.
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/InitialSoundProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {

namespace {

const juce::String kNineteen = [] {
    juce::String text = "! 19.scl\n19 equal steps\n19\n";
    for (int step = 1; step < 19; ++step)
        text << juce::String(step * 1200.0 / 19.0, 6) << "\n";
    return text + "2/1\n";
}();
const juce::String kWhiteKeys = "12\n0\n127\n60\n69\n432.0\n12\n0\nx\n2\nx\n4\n5\nx\n7\nx\n9\nx\n11\n";

class InstanceTuningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setPlayConfigDetails(0, 2, 44100.0, 256);
        processor.prepareToPlay(44100.0, 256);
    }

    std::vector<int32_t> publishedOffsets(QuenmoraProcessor& p) const
    {
        const auto table = p.engine.getKeyTuning();
        return table == nullptr ? std::vector<int32_t>()
                                : std::vector<int32_t>(table->offsets.begin(), table->offsets.end());
    }

    // Left channel of a few overlapping notes.
    static std::vector<float> play(QuenmoraProcessor& p)
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer(2, 256);
        for (int block = 0; block < 80; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0 || block == 20)
                midi.addEvent(juce::MidiMessage::noteOn(1, block == 0 ? 59 : 66, static_cast<juce::uint8>(100)), 10);
            if (block == 50)
                midi.addEvent(juce::MidiMessage::noteOff(1, 59), 0);
            buffer.clear();
            p.processBlock(buffer, midi);
            out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + 256);
        }
        return out;
    }

    InitialSoundProcessor processor;
};

TEST_F(InstanceTuningTest, TwelveStepScaleSoundsExactlyAsNoScale)
{
    InitialSoundProcessor tuned;
    tuned.setPlayConfigDetails(0, 2, 44100.0, 256);
    tuned.prepareToPlay(44100.0, 256);
    juce::String twelve = "Semitones\n12\n";
    for (int step = 1; step < 12; ++step)
        twelve << juce::String(step * 100) << ".0 cents\n";
    ASSERT_EQ(tuned.getTuning().loadScale(twelve + "2/1\n", "twelve.scl"), "");
    ASSERT_NE(tuned.engine.getKeyTuning(), nullptr);
    EXPECT_EQ(play(tuned), play(processor));
}

TEST_F(InstanceTuningTest, RefusedFilesChangeNothing)
{
    auto& tuning = processor.getTuning();
    ASSERT_EQ(tuning.loadScale(kNineteen, "19.scl"), "");
    const auto published = processor.engine.getKeyTuning();
    // One step of 63.16 cents on key 61: 36.84 cents (94 units) below the tempered key.
    EXPECT_EQ(published->offsets[61], -94);

    EXPECT_TRUE(tuning.loadScale("Broken\n2\n3/2\n", "broken.scl").startsWith("Line 2:"));
    EXPECT_TRUE(tuning.loadKeyboardMap("1\n0\n127\n60\n60\n261.0\n0\n25\n", "past.kbm").contains("Line 8:"));
    EXPECT_EQ(tuning.scaleName(), "19.scl");
    EXPECT_EQ(tuning.scaleDescription(), "19 equal steps");
    EXPECT_FALSE(tuning.hasKeyboardMap());
    EXPECT_EQ(processor.engine.getKeyTuning(), published);

    tuning.resetToTwelveEqual();
    EXPECT_FALSE(tuning.hasScale());
    EXPECT_EQ(processor.engine.getKeyTuning(), nullptr);
}

TEST_F(InstanceTuningTest, HostStateKeepsTheTuningAndOldOrDamagedStatesAreTwelveEqual)
{
    ASSERT_EQ(processor.getTuning().loadScale(kNineteen, "19.scl"), "");
    ASSERT_EQ(processor.getTuning().loadKeyboardMap(kWhiteKeys, "white.kbm"), "");
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    juce::MemoryBlock untuned;
    InitialSoundProcessor().getStateInformation(untuned);

    InitialSoundProcessor restored;
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(restored.getTuning().scaleName(), "19.scl");
    EXPECT_EQ(restored.getTuning().keyboardMapName(), "white.kbm");
    EXPECT_EQ(restored.getTuning().keyboardMapSummary(), "Key 69 plays 432.00 Hz");
    EXPECT_EQ(publishedOffsets(restored), publishedOffsets(processor));
    EXPECT_FALSE(restored.engine.getKeyTuning()->sounds[61]);
    juce::MemoryBlock again;
    restored.getStateInformation(again);
    EXPECT_EQ(again, state);

    // A state from before tunings were kept: twelve equal, whatever was loaded.
    restored.setStateInformation(untuned.getData(), static_cast<int>(untuned.getSize()));
    EXPECT_FALSE(restored.getTuning().hasScale());
    EXPECT_EQ(restored.engine.getKeyTuning(), nullptr);

    // A damaged map in the state: the whole tuning is dropped.
    auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    xml->setAttribute("keyboardMap", "12\n0\n");
    juce::MemoryBlock damaged;
    juce::AudioProcessor::copyXmlToBinary(*xml, damaged);
    InitialSoundProcessor fromDamaged;
    fromDamaged.setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
    EXPECT_FALSE(fromDamaged.getTuning().hasScale());
    EXPECT_EQ(fromDamaged.engine.getKeyTuning(), nullptr);
}

} // namespace

} // namespace qm::test
