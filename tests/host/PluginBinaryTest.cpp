// Loads the built VST3, VST2 and LV2 binaries through JUCE's plug-in hosting
// (a different code path from the wrappers that built them) and drives them
// as a host would.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include "engine/params/ParamDefs.h"
#include "plugin/ParameterLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kExpectedParameters = 119;
const juce::File kPluginDir { QUENMORA_PLUGIN_DIR };

struct BinaryCase
{
    const char* label;
    std::function<std::unique_ptr<juce::AudioPluginFormat>()> makeFormat;
    juce::String fileOrIdentifier; // path, or the LV2 URI
    bool scanFolderFirst;          // LV2 finds plug-ins by URI in scanned folders
};

void PrintTo(const BinaryCase& c, std::ostream* os) { *os << c.label; }

std::vector<BinaryCase> binaryCases()
{
    return {
        { "VST3", [] { return std::make_unique<juce::VST3PluginFormat>(); },
          kPluginDir.getChildFile("Quenmora.vst3").getFullPathName(), false },
        { "VST2", [] { return std::make_unique<juce::VSTPluginFormat>(); },
          kPluginDir.getChildFile("Quenmora.so").getFullPathName(), false },
        { "LV2", [] { return std::make_unique<juce::LV2PluginFormat>(); }, "urn:tallowin:quenmora", true },
    };
}

class PluginBinaryTest : public ::testing::TestWithParam<BinaryCase>
{
protected:
    void SetUp() override
    {
        format = GetParam().makeFormat();
        if (GetParam().scanFolderFirst)
            format->searchPathsForPlugins(juce::FileSearchPath(kPluginDir.getFullPathName()), true, false);
        format->findAllTypesForFile(descriptions, GetParam().fileOrIdentifier);
        ASSERT_EQ(descriptions.size(), 1) << "no plug-in found in " << GetParam().fileOrIdentifier;
    }

    std::unique_ptr<juce::AudioPluginInstance> load(double rate, int block)
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription(*descriptions[0], rate, block, error);
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }

    // The processor's own parameters: automatable, without the bypass that a
    // wrapper adds (the VST3 build also lists hidden MIDI controller slots).
    static std::vector<juce::AudioProcessorParameter*> ownParameters(juce::AudioPluginInstance& p)
    {
        std::vector<juce::AudioProcessorParameter*> own;
        for (auto* parameter : p.getParameters())
            if (parameter->isAutomatable() && !parameter->getName(64).equalsIgnoreCase("Bypass"))
                own.push_back(parameter);
        return own;
    }
    static int ownParameterCount(juce::AudioPluginInstance& p) { return static_cast<int>(ownParameters(p).size()); }

    // Our table's row of a hosted parameter (hosts may list them in another order).
    static int rowNamed(const juce::String& name)
    {
        for (int i = 0; i < qm::kNumParams; ++i)
            if (name == qm::paramDefs[i].name)
                return i;
        return -1;
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};

TEST_P(PluginBinaryTest, DescribesItself)
{
    const auto& d = *descriptions[0];
    EXPECT_EQ(d.name, "Quenmora");
    EXPECT_EQ(d.manufacturerName, "Tallowin");
    EXPECT_TRUE(d.isInstrument);

    auto plugin = load(44100.0, 512);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "Quenmora");
    EXPECT_EQ(ownParameterCount(*plugin), kExpectedParameters);
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_EQ(plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);
}

TEST_P(PluginBinaryTest, PlaysANoteAtOddRatesAndBlockSizes)
{
    for (const double rate : { 44100.0, 96000.0 })
    {
        auto plugin = load(rate, 4099);
        ASSERT_NE(plugin, nullptr);
        plugin->setPlayConfigDetails(0, 2, rate, 4099);
        plugin->prepareToPlay(rate, 4099);
        for (const int block : { 1, 17, 512, 4099 })
        {
            // A tenth of a second of a held note, then all sound off.
            const int blocks = std::max(4, static_cast<int>(0.1 * rate) / block);
            juce::AudioBuffer<float> buffer(2, block);
            float peak = 0.0f;
            for (int b = 0; b <= blocks; ++b)
            {
                juce::MidiBuffer midi;
                if (b == 0)
                    midi.addEvent(juce::MidiMessage::noteOn(1, 69, static_cast<juce::uint8>(100)), 0);
                if (b == blocks)
                    midi.addEvent(juce::MidiMessage::allSoundOff(1), 0);
                buffer.clear();
                plugin->processBlock(buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < block; ++i)
                        ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));
                peak = std::max(peak, buffer.getMagnitude(0, block));
            }
            EXPECT_GT(peak, 0.01f) << "block " << block << " at " << rate;
            EXPECT_LE(peak, 1.0f) << "block " << block << " at " << rate;
        }
        plugin->releaseResources();
    }
}


// One block, as a host runs between edits: some formats apply parameter
// changes on the audio thread.
void runOneBlock(juce::AudioPluginInstance& plugin)
{
    plugin.setPlayConfigDetails(0, 2, 44100.0, 512);
    plugin.prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    plugin.processBlock(buffer, midi);
}

// Every parameter set to a value of its own, saved, and restored into a new
// instance: each comes back exactly (the values chosen are ones the preset
// text, with its three decimals, holds exactly).
TEST_P(PluginBinaryTest, RestoresSavedState)
{
    auto first = load(44100.0, 512);
    ASSERT_NE(first, nullptr);
    const auto parameters = ownParameters(*first);
    ASSERT_EQ(parameters.size(), static_cast<size_t>(kExpectedParameters));
    // Plain values the preset text holds exactly: whole steps, or two decimals.
    juce::Random random(20261214);
    std::vector<float> chosen;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const int index = rowNamed(parameters[i]->getName(64));
        ASSERT_GE(index, 0) << parameters[i]->getName(64);
        const auto& row = qm::paramDefs[index];
        const juce::NormalisableRange<float> range(row.min, row.max, 0.0f, qm::parameterSkew(index));
        const float span = row.max - row.min;
        const float plain = row.kind == qm::ParamKind::continuous
                                ? row.min + std::round(random.nextFloat() * span * 100.0f) / 100.0f
                                : row.min + std::round(random.nextFloat() * span);
        const float value = range.convertTo0to1(std::clamp(plain, row.min, row.max));
        parameters[i]->setValueNotifyingHost(value);
        chosen.push_back(value);
    }
    runOneBlock(*first);

    juce::MemoryBlock state;
    first->getStateInformation(state);
    ASSERT_GT(state.getSize(), 0u);

    auto second = load(44100.0, 512);
    ASSERT_NE(second, nullptr);
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    runOneBlock(*second);
    const auto restored = ownParameters(*second);
    ASSERT_EQ(restored.size(), parameters.size());
    for (size_t i = 0; i < restored.size(); ++i)
        EXPECT_NEAR(restored[i]->getValue(), chosen[i], 1.0e-5f) << restored[i]->getName(64);
}

INSTANTIATE_TEST_SUITE_P(Formats, PluginBinaryTest, ::testing::ValuesIn(binaryCases()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
