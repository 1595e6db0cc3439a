// The factory library written as plug-in presets (tools/factorypresets):
// Turtle text that any name survives, LV2 presets that carry the sound as
// state and port values, and VST3 preset files in the layout hosts read,
// one per sound under a legal, unique name.
#include "library/PresetText.h"
#include "plugin/HostStateChunk.h"
#include "tests/support/ScopedHome.h"
#include "tools/factorypresets/Lv2Description.h"
#include "tools/factorypresets/Lv2FactoryPresets.h"
#include "tools/factorypresets/Vst3PresetFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qm::test {
namespace {

// Checks the factory preset writers against the text and bytes they produce: Turtle string and
// number literals, the LV2 manifest and preset file built from a list of banks, a single VST3
// preset file built from a class id and a state chunk, and a folder of .vstpreset files written
// one per sound. bankOf builds factory banks of presets that differ only in their names, so most
// expected content follows from those names. The LV2 chunk test rebuilds the host state chunk with
// writeHostStateChunk and looks for its base64 text in the preset file, so the two writers must
// agree byte for byte. readLittleEndian decodes the VST3 header and chunk list fields at fixed
// offsets.
const juce::String kPluginUri = "urn:tallowin:quenmora";
// A 32-character id, which the header test expects copied as is at byte offset 8.
const juce::String kClassId = "ABCDEF019182FAEB546C776E516E6D72";

// Marks the bank as factory and leaves each preset's values at their defaults.
Bank bankOf(const juce::String& name, std::initializer_list<const char*> soundNames)
{
    Bank bank;
    bank.name = name;
    bank.isFactory = true;
    for (const char* soundName : soundNames)
    {
        Preset preset;
        preset.name = soundName;
        bank.presets.push_back(preset);
    }
    return bank;
}

struct TurtleCase
{
    const char* text;
    const char* literal;
};

TEST(FactoryPresetFiles, TurtleStringsKeepEveryCharacter)
{
    const TurtleCase cases[] = {
        { "Plain Name", "\"Plain Name\"" },     { "Say \"Hi\"", "\"Say \\\"Hi\\\"\"" },
        { "Back\\slash", "\"Back\\\\slash\"" }, { "Two\nLines\tTab", "\"Two\\nLines\\tTab\"" },
        { "Bell\x07", "\"Bell\\u0007\"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::lv2::turtleString(c.text), c.literal) << c.text;
}

TEST(FactoryPresetFiles, Lv2PresetsCarryTheLibraryChunkUnderTheirBank)
{
    // The quotes in the first bank's name exercise escaping inside manifest labels.
    const std::vector<Bank> banks { bankOf("First \"Bank\"", { "One", "Two" }), bankOf("Second", { "Three" }) };
    const auto turtle = qm::lv2::writeFactoryPresets(banks, kPluginUri);
    EXPECT_EQ(turtle.presetCount, 3);
    // A label joins bank and preset name with ": " and escapes the bank's quotes.
    EXPECT_TRUE(turtle.manifestEntries.contains("rdfs:label \"First \\\"Bank\\\": Two\""));
    // Preset URIs count banks and presets from one: "Three" is bank 2, preset 1.
    EXPECT_TRUE(turtle.manifestEntries.contains("<urn:tallowin:quenmora:factory:2:1>"));
    EXPECT_TRUE(turtle.manifestEntries.contains("pset:bank <urn:tallowin:quenmora:bank:2>"));

    juce::MemoryBlock chunk;
    // The library position {1, 0} is zero-based, and so names the same preset as factory:2:1. The
    // chunk must equal the base64 state written for it.
    writeHostStateChunk(banks[1].presets[0], { { 1, 0 }, banks[1].name, banks[1].presets[0].name }, chunk);
    EXPECT_TRUE(turtle.presetFile.contains("<urn:tallowin:quenmora:StateString> \"" + chunk.toBase64Encoding() + "\""));
}

// Every preset sets every control port, to the value its parameter then
// holds (stepped as the parameter steps), written so it reads back exactly.
TEST(FactoryPresetFiles, Lv2PresetsSetEveryPortToTheSoundsValue)
{
    std::vector<Bank> banks { bankOf("Bank", { "One", "Two" }) };
    auto& values = banks[0].presets[1].values;
    values[static_cast<size_t>(paramIndex("cutoff"))] = 40.5f;
    values[static_cast<size_t>(paramIndex("volume"))] = -11.4f;
    values[static_cast<size_t>(paramIndex("tune"))] = 432.1234f; // held in steps of 0.001
    values[static_cast<size_t>(paramIndex("keymode"))] = 2.0f;
    const auto turtle = qm::lv2::writeFactoryPresets(banks, kPluginUri);
    // Counts occurrences by length difference: each removed "lv2:symbol" shortens the text by 10
    // characters. Two presets times kNumParams ports are expected.
    EXPECT_EQ(turtle.presetFile.length() - turtle.presetFile.replace("lv2:symbol", "").length(),
              2 * qm::kNumParams * juce::String("lv2:symbol").length());
    // Keeps only the text after the second preset's URI, so the matches below come from "Two", the
    // preset with edited values.
    const auto second = turtle.presetFile.fromFirstOccurrenceOf("<urn:tallowin:quenmora:factory:1:2>", false, false);
    EXPECT_TRUE(second.contains("[ lv2:symbol \"cutoff\" ; pset:value 40.5 ]"));
    // The nearest float to -11.4 is printed with enough digits to read back as the same float.
    EXPECT_TRUE(second.contains("[ lv2:symbol \"volume\" ; pset:value -11.3999996 ]"));
    // 432.1234 is stepped to 432.123, whose float prints as 432.122986.
    EXPECT_TRUE(second.contains("[ lv2:symbol \"tune\" ; pset:value 432.122986 ]"));
    // Whole values are written without a decimal point.
    EXPECT_TRUE(second.contains("[ lv2:symbol \"keymode\" ; pset:value 2 ]"));

    // Each value must survive turtleNumber and getFloatValue as the identical float, including a
    // tiny value and zero.
    for (const float value : { 0.001f, -11.4f, 432.123f, 1.0e-5f, 63.0f, -40.0f, 0.0f })
        EXPECT_EQ(qm::lv2::turtleNumber(value).getFloatValue(), value) << value;
}

// Reads a little-endian integer of `bytes` bytes at `at`.
juce::int64 readLittleEndian(const juce::MemoryBlock& data, size_t at, int bytes)
{
    // The loop runs from the highest byte down and shifts each byte left once more than the next.
    // The byte at `at` ends up least significant, so 01 00 00 00 reads as 1.
    juce::int64 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<juce::uint8>(data[at + static_cast<size_t>(i)]);
    return value;
}

TEST(FactoryPresetFiles, Vst3FilesHoldTheChunkAsComponentState)
{
    const juce::MemoryBlock chunk("some state bytes", 16);
    const auto file = qm::vst3::presetFile(kClassId, chunk);
    constexpr size_t kHeader = 48;
    // Total size is the 48-byte header, the chunk, then the list: "List", count, "Comp" (4 bytes
    // each), an 8-byte offset and an 8-byte size. For this 16-byte chunk that is 48 + 16 + 28 =
    // 92.
    ASSERT_EQ(file.getSize(), kHeader + chunk.getSize() + 4 + 4 + 4 + 8 + 8);
    EXPECT_EQ(std::memcmp(file.getData(), "VST3", 4), 0);
    // A 4-byte value of 1 at offset 4, after the "VST3" tag.
    EXPECT_EQ(readLittleEndian(file, 4, 4), 1);
    EXPECT_EQ(juce::String::fromUTF8(static_cast<const char*>(file.getData()) + 8, 32), kClassId);
    // The 8-byte list offset at 40 must point just past the chunk: 48 + 16 = 64.
    const auto listAt = static_cast<size_t>(readLittleEndian(file, 40, 8));
    ASSERT_EQ(listAt, kHeader + chunk.getSize());
    EXPECT_EQ(std::memcmp(static_cast<const char*>(file.getData()) + listAt, "List", 4), 0);
    EXPECT_EQ(readLittleEndian(file, listAt + 4, 4), 1);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(file.getData()) + listAt + 8, "Comp", 4), 0);
    // The "Comp" entry points back to the chunk at offset 48, with the chunk's 16-byte size.
    EXPECT_EQ(readLittleEndian(file, listAt + 12, 8), static_cast<juce::int64>(kHeader));
    EXPECT_EQ(readLittleEndian(file, listAt + 20, 8), static_cast<juce::int64>(chunk.getSize()));
    EXPECT_EQ(std::memcmp(static_cast<const char*>(file.getData()) + kHeader, chunk.getData(), chunk.getSize()), 0);
}

TEST(FactoryPresetFiles, Vst3FilesHaveLegalUniqueNamesAndReplaceOldOnes)
{
    ScopedHome home;
    const auto folder = home.folder().getChildFile("presets");
    ASSERT_TRUE(folder.createDirectory());
    // A stale preset file that the writer must remove, next to a text file it must leave alone.
    ASSERT_TRUE(folder.getChildFile("Gone - Old.vstpreset").replaceWithText("old"));
    ASSERT_TRUE(folder.getChildFile("notes.txt").replaceWithText("kept"));

    // Two presets named "Twin" must get distinct files, the second with " 2". The third name holds
    // characters that are illegal in file names.
    const std::vector<Bank> banks { bankOf("Bank", { "Twin", "Twin", "Slash/Colon:" }) };
    EXPECT_EQ(qm::vst3::writeFactoryPresetFiles(banks, kClassId, folder), 3);
    EXPECT_TRUE(folder.getChildFile("Bank - Twin.vstpreset").existsAsFile());
    EXPECT_TRUE(folder.getChildFile("Bank - Twin 2.vstpreset").existsAsFile());
    EXPECT_FALSE(folder.getChildFile("Gone - Old.vstpreset").exists());
    EXPECT_TRUE(folder.getChildFile("notes.txt").existsAsFile());
    const auto files = folder.findChildFiles(juce::File::findFiles, false, "*.vstpreset");
    // Exactly three files: the stale one is gone and the renamed third is counted.
    EXPECT_EQ(files.size(), 3);
    for (const auto& file : files)
        EXPECT_FALSE(file.getFileName().containsAnyOf("/:")) << file.getFileName();
    folder.deleteRecursively();
}

} // namespace
} // namespace qm::test
