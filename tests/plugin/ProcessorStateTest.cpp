// What reaches the engine when the host or the message thread changes the
// sound: host state chunks (good and bad) and the parameters that need new
// wave sets.
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/InitialSoundProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {

namespace {

class ProcessorState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setPlayConfigDetails(0, 2, 44100.0, 256);
        processor.prepareToPlay(44100.0, 256);
    }

    void set(const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(plain));
    }

    std::vector<float> slots() const
    {
        return std::vector<float>(processor.engine.params, processor.engine.params + qm::kNumParams);
    }

    std::vector<float> treeValues()
    {
        std::vector<float> values;
        for (auto* p : processor.getParameters())
            values.push_back(p->getValue());
        return values;
    }

    qm::test::InitialSoundProcessor processor;
};

// A chunk that is not ours, is cut short or is noise leaves the sound as it
// was: every parameter and every engine slot.
TEST_F(ProcessorState, ForeignOrBrokenChunksLeaveTheSoundAsItWas)
{
    set("cutoff", 12.0f);
    set("wt", 9.0f);
    set("keymode", 3.0f);
    juce::MemoryBlock good;
    processor.getStateInformation(good);
    ASSERT_GT(good.getSize(), 16u);

    juce::MemoryBlock foreign;
    juce::XmlElement other("SomeOtherSynth");
    other.setAttribute("cutoff", 63.0);
    juce::AudioProcessor::copyXmlToBinary(other, foreign);

    std::vector<char> noise(300);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 37 + 11) & 0xff);

    struct Chunk
    {
        const char* name;
        const void* data;
        int size;
    };
    const Chunk chunks[] = {
        { "empty", good.getData(), 0 },
        { "null", nullptr, 100 },
        { "truncated", good.getData(), static_cast<int>(good.getSize() / 2) },
        { "header only", good.getData(), 8 },
        { "foreign", foreign.getData(), static_cast<int>(foreign.getSize()) },
        { "noise", noise.data(), static_cast<int>(noise.size()) },
    };

    const auto tree = treeValues();
    const auto engineSlots = slots();
    for (const Chunk& c : chunks)
    {
        processor.setStateInformation(c.data, c.size);
        EXPECT_EQ(treeValues(), tree) << c.name;
        EXPECT_EQ(slots(), engineSlots) << c.name;
    }

    // And a good chunk still restores after all that.
    set("cutoff", 50.0f);
    processor.setStateInformation(good.getData(), static_cast<int>(good.getSize()));
    EXPECT_FLOAT_EQ(processor.engine.params[qm::param::cutoff], 12.0f);
}

// Model, resolution, wavetable and Legacy ROM select other wave data: a change
// made on the message thread publishes the new set before it returns, so the
// next block already plays it. Other parameters leave the set alone.
TEST_F(ProcessorState, WaveDataParametersRebuildWaveSetsAtOnce)
{
    struct Change
    {
        const char* id;
        float value;
    };
    const Change changes[] = {
        { "model", 0.0f }, { "bits", 2.0f }, { "wt", 17.0f }, { "legacy", 1.0f }, { "wt", 40.0f },
    };
    for (const Change& c : changes)
    {
        set(c.id, c.value);
        const auto main = processor.engine.getWaveSet();
        const auto upper = processor.engine.getUpperWaveSet();
        ASSERT_NE(main, nullptr) << c.id;
        EXPECT_EQ(main->model, qm::slotInt(processor.engine.params[qm::param::model])) << c.id;
        EXPECT_EQ(main->bits, qm::slotInt(processor.engine.params[qm::param::bits])) << c.id;
        EXPECT_EQ(upper->legacy, qm::slotIsOn(processor.engine.params[qm::param::legacy])) << c.id;
        EXPECT_EQ(upper->bits, main->bits) << c.id;
    }
    EXPECT_EQ(processor.engine.getWaveSet()->table, 40);
    EXPECT_TRUE(processor.engine.getUpperWaveSet()->legacy);

    const auto before = processor.engine.getWaveSet();
    for (const char* id : { "cutoff", "wavosc", "upper", "vintage", "e1wav" })
    {
        set(id, 1.0f);
        EXPECT_EQ(processor.engine.getWaveSet(), before) << id;
    }
}

} // namespace

} // namespace qm::test
