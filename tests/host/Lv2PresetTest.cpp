// The LV2 bundle lists the factory library as presets, one per sound,
// labelled with its bank, and a host that loads one gets exactly the sound
// that choosing it in the library gives: the same state and the same audio.
#include "library/FactoryBanks.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/host/HostTestSupport.h"

#include <algorithm>
#include <map>

namespace qmtest {
namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr int kRenderBlocks = 24; // about a quarter of a second
const int kChord[] = { 48, 55, 64 };

juce::String labelOf(const Bank& bank, const Preset& preset) { return bank.name + ": " + preset.name; }

// The chord held for kRenderBlocks blocks, both channels one after the other.
std::vector<float> renderChord(juce::AudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int block = 0; block < kRenderBlocks; ++block)
    {
        midi.clear();
        if (block == 0)
            for (const int key : kChord)
                midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)), 0);
        buffer.clear();
        processor.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.insert(out.end(), buffer.getReadPointer(ch), buffer.getReadPointer(ch) + kBlock);
    }
    return out;
}

// The chunk the processor keeps after the sound was chosen in the library,
// in the text form JUCE's LV2 wrapper stores it in.
juce::String libraryChunk(QuenmoraProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    return chunk.toBase64Encoding();
}

struct LibrarySpot
{
    const char* label;
    int bank;  // -1: the last bank
    int index; // -1: the last preset of the bank, -2: its middle one
};

void PrintTo(const LibrarySpot& spot, std::ostream* os) { *os << spot.label; }

class Lv2FactoryPresets : public ::testing::TestWithParam<LibrarySpot>
{
protected:
    void SetUp() override
    {
        juce::String error;
        ASSERT_TRUE(type.find(quenmoraLocation(qmhost::Format::lv2), error)) << error;
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = type.create(kRate, kBlock, error);
        EXPECT_NE(instance, nullptr) << error;
        if (instance != nullptr)
            EXPECT_TRUE(qmhost::prepareForOutput(*instance, kRate, kBlock, 2));
        return instance;
    }

    qmhost::PluginType type;
};

// JUCE's LV2 hosting offers a plug-in's presets as its programs.
TEST(Lv2FactoryPresetList, ListsEveryFactorySoundOnceUnderItsBank)
{
    qmhost::PluginType type;
    juce::String error;
    ASSERT_TRUE(type.find(quenmoraLocation(qmhost::Format::lv2), error)) << error;
    auto plugin = type.create(kRate, kBlock, error);
    ASSERT_NE(plugin, nullptr) << error;

    std::vector<juce::String> listed, library;
    for (int p = 0; p < plugin->getNumPrograms(); ++p)
        listed.push_back(plugin->getProgramName(p));
    for (const auto& bank : factoryBanks())
        for (const auto& preset : bank.presets)
            library.push_back(labelOf(bank, preset));
    std::sort(listed.begin(), listed.end());
    std::sort(library.begin(), library.end());
    EXPECT_EQ(listed.size(), library.size());
    EXPECT_TRUE(listed == library) << "the listed presets are not the factory library";
}

TEST_P(Lv2FactoryPresets, APresetLoadsExactlyItsSound)
{
    const auto& banks = factoryBanks();
    const int bank = GetParam().bank < 0 ? static_cast<int>(banks.size()) - 1 : GetParam().bank;
    const auto& presets = banks[static_cast<size_t>(bank)].presets;
    const int count = static_cast<int>(presets.size());
    const int index = GetParam().index == -1 ? count - 1 : GetParam().index == -2 ? count / 2 : GetParam().index;
    const juce::String label = labelOf(banks[static_cast<size_t>(bank)], presets[static_cast<size_t>(index)]);
    SCOPED_TRACE(label.toStdString());

    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    int program = -1;
    for (int p = 0; p < plugin->getNumPrograms() && program < 0; ++p)
        if (plugin->getProgramName(p) == label)
            program = p;
    ASSERT_GE(program, 0) << "not listed";
    plugin->setCurrentProgram(program);

    QuenmoraProcessor reference;
    reference.selectPreset(bank, index);
    reference.prepareToPlay(kRate, kBlock);

    // The plug-in's whole state, as the host stores it, holds the library's chunk.
    juce::MemoryBlock hostState;
    plugin->getStateInformation(hostState);
    EXPECT_TRUE(hostState.toString().contains(libraryChunk(reference)));

    const auto heard = renderChord(*plugin);
    const auto expected = renderChord(reference);
    ASSERT_EQ(heard.size(), expected.size());
    float largest = 0.0f, difference = 0.0f;
    for (size_t i = 0; i < heard.size(); ++i)
    {
        largest = std::max(largest, std::abs(expected[i]));
        difference = std::max(difference, std::abs(heard[i] - expected[i]));
    }
    EXPECT_GT(largest, 0.0f) << "the sound is silent";
    EXPECT_EQ(difference, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Library, Lv2FactoryPresets,
                         ::testing::Values(LibrarySpot { "FirstOfTheLibrary", 0, 0 },
                                           LibrarySpot { "MiddleOfAMiddleBank", 5, -2 },
                                           LibrarySpot { "LastOfTheLibrary", -1, -1 }),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace qmtest
