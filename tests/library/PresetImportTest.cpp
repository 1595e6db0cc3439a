// The import's dispatch: which files are read how, its messages, our own
// bank and preset files, and transient references resolved from the
// imported file's folder.
#include "library/PresetImport.h"
#include "library/PresetText.h"
#include "library/TextFileWriter.h"
#include "tests/library/ImportFileBytes.h"
#include "tests/library/ImportedFile.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using namespace qm::test;

// Every helper writes its file into folder() and then hands it to importFile through importedFrom.
// Each test sees the result as count, presets, bank name and message.
class PresetImportTest : public ::testing::Test
{
protected:
    // Deep enough that searches from it (up to its grandparent) stay inside HOME.
    juce::File folder() const
    {
        return home.folder().getChildFile("music").getChildFile("sounds").getChildFile("imports");
    }

    static Imported import(const juce::File& file) { return importedFrom(file); }

    // writeBytes creates the parent directory, so the first call also builds the
    // music/sounds/imports tree.
    Imported importBytes(const std::string& name, const Bytes& bytes)
    {
        return import(writeBytes(folder().getChildFile(name), bytes));
    }

    Imported importText(const std::string& name, const juce::String& text)
    {
        const juce::File file = folder().getChildFile(name);
        // A failed write is reported but the import still runs, so its message shows what was read
        // instead.
        EXPECT_TRUE(replaceFileWithText(file, text));
        return import(file);
    }

    // The home is built before any test body runs and lasts for the whole test.
    ScopedHome home;
};

// A bank with its default name holding these presets, written as bank text. It is used where a
// test needs a bank file but not a chosen bank name.
juce::String bankText(const std::vector<Preset>& presets)
{
    Bank bank;
    bank.presets = presets;
    return writeBankText(bank);
}

TEST_F(PresetImportTest, ShortAndUnreadableFilesSayWhatIsWrong)
{
    // Seven bytes are rejected as too short to hold a preset, and the message carries the size.
    // Eight bytes pass that check and reach the System Exclusive reader, which finds nothing it
    // knows.
    const auto seven = importBytes("seven.syx", Bytes { 0xF0, 0x29, 0, 0, 1, 2, 0xF7 });
    EXPECT_EQ(seven.count, 0);
    EXPECT_EQ(seven.message, "The file is too short to hold a preset (7 bytes)");
    EXPECT_EQ(importText("empty.qmbank", {}).message, "The file is empty");
    EXPECT_EQ(import(folder().getChildFile("missing.syx")).message, "Cannot read file: it does not exist");
    // A directory with a .syx name shows the extension does not get it read: it is turned down as
    // not a regular file.
    folder().getChildFile("folder.syx").createDirectory();
    EXPECT_EQ(import(folder().getChildFile("folder.syx")).message, "Cannot read file: not a regular file");

    const auto eight = importBytes("eight.syx", Bytes { 0xF0, 0x29, 0, 0, 1, 2, 3, 0xF7 });
    EXPECT_EQ(eight.count, 0);
    EXPECT_EQ(eight.message, "No compatible System Exclusive data found");
    // The bank name is taken from the file name without its extension even when nothing was
    // imported.
    EXPECT_EQ(eight.bankName, "eight");
}

TEST_F(PresetImportTest, UnknownFormats)
{
    const auto r = importBytes("notes.txt", Bytes(200, 'x'));
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.message, "Unknown file format");
    EXPECT_EQ(r.bankName, "notes");
    EXPECT_EQ(importBytes("eight.bin", Bytes { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h' }).message,
              "Unknown file format");
}

TEST_F(PresetImportTest, ExtensionsAndHeadersChooseTheReader)
{
    const Bytes program = fxpParameters("Program", parameterValues({}));
    EXPECT_EQ(importBytes("prog.fxp", program).count, 1);
    // The CcnK header alone picks the program reader, whatever the extension.
    EXPECT_EQ(importBytes("prog.anything", program).count, 1); // the header is enough
    // A .syx name forces the System Exclusive reader, which finds no F0 dump in a program file.
    EXPECT_EQ(importBytes("prog.syx", program).message, "No compatible System Exclusive data found");

    // A bank file is read as text, whatever bytes it holds.
    EXPECT_EQ(importBytes("prog.qmbank", program).count, 0);
    EXPECT_EQ(importBytes("prog.qmbank", program).message, "No presets found in prog.qmbank");

    // A file starting with F0 is a dump whatever its name.
    Bytes dump = sysexBlocks({ blockWithSemitones({}, {}) });
    EXPECT_EQ(importBytes("dump.QMX", dump).count, 2);
}

TEST_F(PresetImportTest, KnownFormatsWithoutPresetsSaySo)
{
    // The CcnK header is known but the kind XXXX holds no presets, so the message names the file
    // instead of saying the format is unknown.
    const auto r = importBytes("other.fxp", chunk("XXXX", Bytes(60, 1)));
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.message, "No presets found in other.fxp");
    EXPECT_EQ(importText("bank only.qmbank", "QUENMORA 1\n[bank]\nname=x\n").message,
              "No presets found in bank only.qmbank");
}

TEST_F(PresetImportTest, AnImportTakesAtMostTenThousandPresets)
{
    // 10001 presets, one more than the limit. The first 10000 are kept, so the last one kept is
    // p9999.
    std::string many = "QUENMORA 1\n";
    for (int i = 0; i < 10001; ++i)
        many += "[preset]\nname=p" + std::to_string(i) + "\n";
    const auto text = importText("many.qmbank", juce::String(many));
    EXPECT_EQ(text.count, 10000);
    EXPECT_EQ(text.presets.back().name, "p9999");
    EXPECT_EQ(text.message, "Only the first 10000 presets of many.qmbank imported (an import takes at most that many)");

    // 5001 blocks of two sounds make 10002 presets, and the same cap cuts them to 10000.
    const auto dump = importBytes("many.syx", sysexBlocks(std::vector<BlockData>(5001, blockWithSemitones({}, {}))));
    EXPECT_EQ(dump.count, 10000);
    EXPECT_TRUE(dump.message.startsWith("Only the first 10000 presets of many.syx imported"));

    std::string exact = "QUENMORA 1\n";
    for (int i = 0; i < 10000; ++i)
        exact += "[preset]\n";
    // At exactly 10000 the plain message comes back, so the cap only applies above 10000.
    EXPECT_EQ(importText("exact.qmbank", juce::String(exact)).message, "10000 presets imported");
}

TEST_F(PresetImportTest, LineBreaksInNamesNeverBecomeBankLines)
{
    // A program named with a line break and a parameter: one sound, the name kept on its line.
    const auto r = importBytes("two.fxp", fxpParameters("Two\nwt=31", parameterValues({})));
    ASSERT_EQ(r.count, 1);
    // The line break became a space, so "wt=31" stays part of the name.
    EXPECT_EQ(r.presets[0].name, "Two wt=31");
    Bank bank;
    bank.presets = r.presets;
    std::vector<Preset> back;
    // Written out and read back, the bank still holds one preset with the same values, so the name
    // never produced a parameter line of its own.
    readBankText(writeBankText(bank), back);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].values, r.presets[0].values);
    EXPECT_EQ(back[0].name, "Two wt=31");
}

TEST_F(PresetImportTest, OwnExportedBanksReimportIdentically)
{
    Preset plain;
    plain.name = "Plain";
    plain.category = "Pad";
    Preset rich;
    rich.name = "Rich \xc3\xa9tude"; // UTF-8 survives
    rich.category = "Keys";
    rich.values[qm::param::cutoff] = 12.5f;
    rich.values[qm::param::keyvca] = -40.0f;
    rich.values[qm::param::tune] = 443.125f;
    rich.hasUserWave = true;
    // i * 13 is cast to int8_t, so the user wave holds a spread of byte values, negative ones
    // included once the product passes 127.
    for (size_t i = 0; i < rich.userWave.size(); ++i)
        rich.userWave[i] = static_cast<int8_t>(i * 13);
    rich.transientRef = "Nowhere/missing.wav"; // not found: stays as it is
    rich.transientRate = 32000;
    rich.transientRoot = 48;
    rich.loopStart = 10;
    rich.loopEnd = 400;
    rich.loopOn = true;

    Bank bank;
    bank.name = "Exported Sounds";
    // The rich preset sits between two plain ones, so any of its fields carried over by the reader
    // would show in the third preset.
    bank.presets = { plain, rich, plain };
    const auto r = importText("export.qmbank", writeBankText(bank));
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.message, "3 presets imported");
    EXPECT_EQ(r.bankName, "Exported Sounds");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(writePresetText(r.presets[i]), writePresetText(bank.presets[i]));
    EXPECT_EQ(r.presets[1].values, rich.values);
    EXPECT_EQ(r.presets[1].userWave, rich.userWave);

    // A single-preset file without a bank section keeps the file's name.
    const auto single = importText("One Sound.qmpreset", writePresetText(rich));
    ASSERT_EQ(single.count, 1);
    EXPECT_EQ(single.bankName, "One Sound");
    EXPECT_EQ(writePresetText(single.presets[0]), writePresetText(rich));
}

TEST_F(PresetImportTest, PresetsAlreadyInTheListStay)
{
    // The list starts with two presets of its own, to show the import appends rather than
    // replacing them.
    Imported r;
    r.presets.resize(2);
    r.presets[0].name = "Mine";
    const juce::File file = folder().getChildFile("a.qmbank");
    Preset p;
    p.name = "New";
    replaceFileWithText(file, bankText({ p }));
    // The return value counts only the presets this file added: one, though the list now holds
    // three.
    EXPECT_EQ(importFile(file, r.presets, r.bankName, r.message), 1);
    ASSERT_EQ(r.presets.size(), 3u);
    EXPECT_EQ(r.presets[0].name, "Mine");
    EXPECT_EQ(r.presets[2].name, "New");
    EXPECT_EQ(r.message, "1 presets imported");
}

TEST_F(PresetImportTest, TransientReferencesFoundNextToTheImportedFileGetTheirFullPath)
{
    // The files hold only zeros, because what is tested is finding them by name next to the
    // imported file.
    const juce::File disk = writeBytes(folder().getChildFile("Piano Disk.wtb"), Bytes(100, 0));
    const juce::File wav = writeBytes(folder().getChildFile("Samples").getChildFile("kick.wav"), Bytes(100, 0));

    Preset onDisk;
    onDisk.name = "On disk";
    onDisk.transientRef = "Piano Disk.wtb/T01 Grand Piano C3";
    Preset asWav;
    asWav.name = "Wav";
    asWav.transientRef = "Samples/kick.wav";
    Preset missing;
    missing.name = "Missing";
    missing.transientRef = "Other Disk.wtb#T05";
    const auto r = importText("refs.qmbank", bankText({ onDisk, asWav, missing }));
    ASSERT_EQ(r.count, 3);
    // The reference's text after "Piano Disk.wtb/" is reduced to its T number, giving the full
    // path followed by "#T01".
    EXPECT_EQ(r.presets[0].transientRef, disk.getFullPathName() + "#T01");
    EXPECT_EQ(r.presets[1].transientRef, wav.getFullPathName());
    // A disk not found next to the imported file keeps its reference exactly as written.
    EXPECT_EQ(r.presets[2].transientRef, "Other Disk.wtb#T05");
}

TEST_F(PresetImportTest, AChunksTransientReferenceIsFoundNextToTheImportedFile)
{
    const juce::File disk = writeBytes(folder().getChildFile("Drums.wtb"), Bytes(100, 0));
    // The reference uses a full Windows path. Only its file name, Drums.wtb, is found in the
    // import folder.
    ChunkTransient t { "C:\\Samples\\Drums.wtb/T07 Snare A2", { 0, 0.5f, 0, 0, 0, 0 } };
    const auto r = importBytes("snare.fxp", fxpOpaque("Snare", chunkValues({}), &t));
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.presets[0].transientRef, disk.getFullPathName() + "#T07");
    EXPECT_EQ(r.presets[0].category, "Transient");
}

TEST_F(PresetImportTest, NothingIsWrittenToDisk)
{
    const juce::File file = writeBytes(folder().getChildFile("dump.syx"), sysexBlocks({ blockWithSemitones({}, {}) }));
    // Files and folders under the home are counted recursively before and after the import. An
    // equal count shows the import created nothing.
    const auto before = home.folder().findChildFiles(juce::File::findFilesAndDirectories, true).size();
    EXPECT_EQ(import(file).count, 2);
    EXPECT_EQ(home.folder().findChildFiles(juce::File::findFilesAndDirectories, true).size(), before);
}

} // namespace

} // namespace qm::test
