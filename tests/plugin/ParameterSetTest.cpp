#include "params/ParamDefs.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/InitialSoundProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace qm::test {

namespace {

TEST(ParamIndex, MatchesIdentifiersExactly)
{
    const struct
    {
        const char* id;
        int row;
    } cases[] = {
        { "model", 0 },    { "cutoff", 37 },  { "dltime", 105 }, { "legacy", 118 }, { "Cutoff", -1 },
        { "cutoff ", -1 }, { " cutoff", -1 }, { "", -1 },        { "cut", -1 },     { nullptr, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::paramIndex(c.id), c.row) << (c.id ? c.id : "null");
}

TEST(ParamDefs, RowsAreConsistent)
{
    std::set<std::string> ids;
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const auto& d = qm::paramDefs[i];
        EXPECT_TRUE(ids.insert(d.id).second) << d.id;
        EXPECT_EQ(qm::paramIndex(d.id), i);
        EXPECT_LT(d.min, d.max) << d.id;
        EXPECT_GE(d.def, d.min) << d.id;
        EXPECT_LE(d.def, d.max) << d.id;
        if (d.kind == qm::ParamKind::choice)
        {
            EXPECT_EQ(juce::StringArray::fromTokens(d.choices, "|", "").size(), static_cast<int>(d.max) + 1) << d.id;
        }
    }
    EXPECT_EQ(qm::param::semi1, 10);
    EXPECT_EQ(qm::param::rvpre, 115);
}

class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter(const char* id) { return *processor.parameters.getParameter(id); }

    qm::test::InitialSoundProcessor processor;
};

using ParameterTree = ProcessorFixture;

TEST_F(ParameterTree, SkewedRowsCentreOnTheirMiddleValue)
{
    EXPECT_NEAR(parameter("dltime").convertFrom0to1(0.5f), 300.0f, 0.01f);
    EXPECT_NEAR(parameter("rvpre").convertFrom0to1(0.5f), 40.0f, 0.01f);
    EXPECT_NEAR(parameter("dltime").getNormalisableRange().skew, 0.42352f, 1e-5f);
    EXPECT_NEAR(parameter("rvpre").getNormalisableRange().skew, 0.43068f, 1e-5f);
    // Every other continuous row is linear.
    EXPECT_FLOAT_EQ(parameter("cutoff").convertFrom0to1(0.5f), 31.5f);
    EXPECT_FLOAT_EQ(parameter("keyvca").convertFrom0to1(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(parameter("tune").convertFrom0to1(0.5f), 449.5f);
}

// A value with the three decimals the sound text keeps comes back exactly
// through the host's 0..1 scale, in the parameter and in the engine slot;
// finer values land on the nearest such step.
TEST_F(ParameterTree, ContinuousValuesComeBackExactlyThroughTheHostScale)
{
    for (int row = 0; row < qm::kNumParams; ++row)
    {
        const auto& d = qm::paramDefs[row];
        if (d.kind != qm::ParamKind::continuous)
            continue;
        auto& p = parameter(d.id);
        const auto* raw = processor.parameters.getRawParameterValue(d.id);
        const float span = d.max - d.min;
        for (const float v :
             { d.min, d.max, d.def, d.min + span * 0.25f, d.min + span / 3.0f, d.min + 0.001f, d.max - 0.007f })
        {
            const float stepped = std::round(v * 1000.0f) / 1000.0f;
            p.setValueNotifyingHost(p.convertTo0to1(v));
            EXPECT_EQ(raw->load(), stepped) << d.id << " " << v;
            EXPECT_EQ(processor.engine.params[row], stepped) << d.id << " " << v;
            EXPECT_EQ(p.convertFrom0to1(p.getValue()), stepped) << d.id << " " << v;
        }
    }
}

TEST_F(ParameterTree, KindsAndDefaultsAreRegistered)
{
    EXPECT_EQ(processor.getParameters().size(), qm::kNumParams);
    EXPECT_NE(dynamic_cast<juce::AudioParameterChoice*>(&parameter("model")), nullptr);
    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(&parameter("vintage")), nullptr);
    EXPECT_NE(dynamic_cast<juce::AudioParameterInt*>(&parameter("semi1")), nullptr);
    EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(&parameter("cutoff")), nullptr);
    EXPECT_EQ(parameter("volume").getLabel(), "dB");
    EXPECT_EQ(parameter("model").getCurrentValueAsText(), "2.3");
    EXPECT_EQ(parameter("semi1").convertFrom0to1(parameter("semi1").getValue()), 24.0f);
    EXPECT_EQ(processor.parameters.state.getType().toString(), "Quenmora");
    EXPECT_EQ(parameter("cutoff").getVersionHint(), 1);
    for (int i = 0; i < qm::kNumParams; ++i)
        EXPECT_FLOAT_EQ(processor.engine.params[i], qm::paramDefs[i].def) << qm::paramDefs[i].id;
}

TEST_F(ParameterTree, ChangesReachTheEngineSlotAtOnce)
{
    parameter("model").setValueNotifyingHost(parameter("model").convertTo0to1(1.0f)); // "2.2"
    EXPECT_EQ(processor.engine.params[qm::param::model], 1.0f);
    parameter("cutoff").setValueNotifyingHost(parameter("cutoff").convertTo0to1(40.5f));
    EXPECT_FLOAT_EQ(processor.engine.params[qm::param::cutoff], 40.5f);
}

TEST_F(ParameterTree, TableChangeOnTheMessageThreadRebuildsAtOnce)
{
    parameter("wt").setValueNotifyingHost(parameter("wt").convertTo0to1(5.0f));
    ASSERT_NE(processor.engine.getWaveSet(), nullptr);
    EXPECT_EQ(processor.engine.getWaveSet()->table, 5);
}

TEST_F(ParameterTree, TableChangeOnAnotherThreadLeavesTheRebuildToTheEngine)
{
    processor.prepareToPlay(44100.0, 512);
    const int before = processor.engine.getWaveSet()->table;
    std::thread audio([&] { parameter("wt").setValueNotifyingHost(parameter("wt").convertTo0to1(9.0f)); });
    audio.join();
    EXPECT_EQ(processor.engine.params[qm::param::wt], 9.0f);
    EXPECT_EQ(processor.engine.getWaveSet()->table, before);
}

TEST_F(ProcessorFixture, ReportsItsIdentity)
{
    EXPECT_EQ(processor.getName(), "Quenmora");
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_FALSE(processor.isMidiEffect());
    EXPECT_DOUBLE_EQ(processor.getTailLengthSeconds(), 4.0);
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    Preset named;
    named.name = "Glass Pad";
    processor.loadPreset(named);
    EXPECT_EQ(processor.getProgramName(7), "Glass Pad");
    EXPECT_EQ(processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
}

TEST_F(ProcessorFixture, AcceptsStereoAndMonoOutputsOnly)
{
    const auto layoutWith = [](juce::AudioChannelSet out) {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add(out);
        return layout;
    };
    EXPECT_TRUE(processor.isBusesLayoutSupported(layoutWith(juce::AudioChannelSet::stereo())));
    EXPECT_TRUE(processor.isBusesLayoutSupported(layoutWith(juce::AudioChannelSet::mono())));
    EXPECT_FALSE(processor.isBusesLayoutSupported(layoutWith(juce::AudioChannelSet::create5point1())));
}

} // namespace

} // namespace qm::test
