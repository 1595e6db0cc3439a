// The factory library as the presets hosts list: the LV2 bundle's presets
// (labelled "Bank: Sound") and the VST3 preset files ("Bank - Sound"), one
// per sound. A host that loads one gets exactly the sound that choosing it
// in the library gives: the same state and the same samples.
#include "library/FactoryBanks.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/host/HostTestSupport.h"

#include <algorithm>
#include <cstring>

namespace qm::test {
namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr int kRenderBlocks = 24; // about a quarter of a second
const int kChord[] = { 48, 55, 64 };
const juce::File kVst3PresetDir { QUENMORA_VST3_PRESET_DIR };

juce::String lv2Label(const Bank& bank, const Preset& preset) { return bank.name + ": " + preset.name; }

juce::File vst3PresetFile(const Bank& bank, const Preset& preset)
{
    return kVst3PresetDir.getChildFile(juce::File::createLegalFileName(bank.name + " - " + preset.name) + ".vstpreset");
}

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

// The chunk the processor keeps after the sound was chosen in the library.
juce::MemoryBlock libraryChunk(QuenmoraProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    return chunk;
}

// Whether the state a host stores holds the chunk: JUCE's LV2 hosting keeps
// the plug-in's state text (the chunk in JUCE's base-64 form), its VST3
// hosting an XML element whose "IComponent" text is the component state in
// base 64 (the chunk, then JUCE's own data).
bool holdsChunk(const juce::MemoryBlock& hostState, const juce::MemoryBlock& chunk, qm::host::Format format)
{
    if (format == qm::host::Format::lv2)
        return hostState.toString().contains(chunk.toBase64Encoding());
    const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    if (xml == nullptr || xml->getChildByName("IComponent") == nullptr)
        return false;
    juce::MemoryBlock component;
    component.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText());
    return component.getSize() >= chunk.getSize()
        && std::memcmp(component.getData(), chunk.getData(), chunk.getSize()) == 0;
}

struct LibrarySpot
{
    const char* label;
    int bank;  // -1: the last bank
    int index; // -1: the last preset of the bank, -2: its middle one
};

struct PresetCase
{
    const char* format;
    qm::host::Format hostFormat;
    LibrarySpot spot;
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.format << "_" << c.spot.label; }

class FactoryPresets : public ::testing::TestWithParam<PresetCase>
{
protected:
    void SetUp() override
    {
        juce::String error;
        ASSERT_TRUE(type.find(quenmoraLocation(GetParam().hostFormat), error)) << error;
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = type.create(kRate, kBlock, error);
        EXPECT_NE(instance, nullptr) << error;
        if (instance != nullptr)
        {
            EXPECT_TRUE(qm::host::prepareForOutput(*instance, kRate, kBlock, 2));
        }
        return instance;
    }

    // Loads the preset of the sound as a host does; false when not listed.
    static bool loadPreset(juce::AudioPluginInstance& plugin, qm::host::Format format, const Bank& bank,
                           const Preset& preset)
    {
        if (format == qm::host::Format::lv2)
        {
            // JUCE's LV2 hosting offers a plug-in's presets as its programs.
            for (int p = 0; p < plugin.getNumPrograms(); ++p)
                if (plugin.getProgramName(p) == lv2Label(bank, preset))
                {
                    plugin.setCurrentProgram(p);
                    return true;
                }
            return false;
        }
        juce::MemoryBlock file;
        if (!vst3PresetFile(bank, preset).loadFileAsData(file))
            return false;
        struct PresetLoader : juce::ExtensionsVisitor
        {
            explicit PresetLoader(const juce::MemoryBlock& bytes) : data(bytes) {}
            void visitVST3Client(const VST3Client& client) override { loaded = client.setPreset(data); }
            const juce::MemoryBlock& data;
            bool loaded = false;
        } loader(file);
        plugin.getExtensions(loader);
        return loader.loaded;
    }

    qm::host::PluginType type;
};

TEST(FactoryPresetLists, Lv2ListsEveryFactorySoundOnceUnderItsBank)
{
    qm::host::PluginType type;
    juce::String error;
    ASSERT_TRUE(type.find(quenmoraLocation(qm::host::Format::lv2), error)) << error;
    auto plugin = type.create(kRate, kBlock, error);
    ASSERT_NE(plugin, nullptr) << error;

    std::vector<juce::String> listed, library;
    for (int p = 0; p < plugin->getNumPrograms(); ++p)
        listed.push_back(plugin->getProgramName(p));
    for (const auto& bank : factoryBanks())
        for (const auto& preset : bank.presets)
            library.push_back(lv2Label(bank, preset));
    std::sort(listed.begin(), listed.end());
    std::sort(library.begin(), library.end());
    EXPECT_EQ(listed.size(), library.size());
    EXPECT_TRUE(listed == library) << "the listed presets are not the factory library";
}

TEST(FactoryPresetLists, Vst3HasOneFilePerFactorySound)
{
    size_t sounds = 0;
    for (const auto& bank : factoryBanks())
        sounds += bank.presets.size();
    const auto files = kVst3PresetDir.findChildFiles(juce::File::findFiles, false, "*.vstpreset");
    EXPECT_EQ(static_cast<size_t>(files.size()), sounds);
}

TEST_P(FactoryPresets, APresetLoadsExactlyItsSound)
{
    const auto& banks = factoryBanks();
    const auto& spot = GetParam().spot;
    const int bank = spot.bank < 0 ? static_cast<int>(banks.size()) - 1 : spot.bank;
    const auto& presets = banks[static_cast<size_t>(bank)].presets;
    const int count = static_cast<int>(presets.size());
    const int index = spot.index == -1 ? count - 1 : spot.index == -2 ? count / 2 : spot.index;
    const auto& preset = presets[static_cast<size_t>(index)];
    SCOPED_TRACE(lv2Label(banks[static_cast<size_t>(bank)], preset).toStdString());

    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(loadPreset(*plugin, GetParam().hostFormat, banks[static_cast<size_t>(bank)], preset)) << "not listed";

    QuenmoraProcessor reference;
    reference.selectPreset(bank, index);
    reference.prepareToPlay(kRate, kBlock);

    juce::MemoryBlock hostState;
    plugin->getStateInformation(hostState);
    EXPECT_TRUE(holdsChunk(hostState, libraryChunk(reference), GetParam().hostFormat));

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

std::vector<PresetCase> presetCases()
{
    const LibrarySpot spots[] = { { "FirstOfTheLibrary", 0, 0 },
                                  { "MiddleOfAMiddleBank", 5, -2 },
                                  { "LastOfTheLibrary", -1, -1 } };
    std::vector<PresetCase> cases;
    for (const auto& spot : spots)
    {
        cases.push_back({ "LV2", qm::host::Format::lv2, spot });
        cases.push_back({ "VST3", qm::host::Format::vst3, spot });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Library, FactoryPresets, ::testing::ValuesIn(presetCases()),
                         [](const auto& info) { return std::string(info.param.format) + "_" + info.param.spot.label; });

} // namespace
} // namespace qm::test
