// quenmora import, run as a separate process with HOME pointing at a
// temporary directory: standard output and error are caught apart.
#include "library/PresetImport.h"
#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "tests/library/ImportFileBytes.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using namespace qm::test;

// exitCode stays -1 when the shell cannot be started.
struct ImportRun
{
    int exitCode = -1;
    juce::String out;
    juce::String err;
};

class CliImport : public ::testing::Test
{
protected:
    // Runs the command through /bin/sh with every argument quoted. Standard output and error go to
    // separate files in the temporary home, and both are read once the process ends. The child
    // inherits HOME from ScopedHome, so it sees the same user folder as the test.
    ImportRun run(const juce::StringArray& args) const
    {
        const juce::File outFile = home.folder().getChildFile("stdout.txt");
        const juce::File errFile = home.folder().getChildFile("stderr.txt");
        juce::String command = juce::String(QUENMORA_CLI_PATH).quoted();
        for (const auto& a : args)
            command << " " << a.quoted();
        command << " >" << outFile.getFullPathName().quoted() << " 2>" << errFile.getFullPathName().quoted();
        juce::ChildProcess process;
        ImportRun r;
        if (!process.start(juce::StringArray { "/bin/sh", "-c", command }))
            return r;
        // Waits at most 60 seconds before reading the exit code.
        process.waitForProcessToFinish(60000);
        r.exitCode = static_cast<int>(process.getExitCode());
        r.out = outFile.loadFileAsString();
        r.err = errFile.loadFileAsString();
        return r;
    }

    // A SysEx dump of one block with two semitone lists. The tests expect two presets from it and
    // a bank named after the file, Old Dump.
    juce::File dump() const
    {
        return writeBytes(home.folder().getChildFile("in").getChildFile("Old Dump.syx"),
                          sysexBlocks({ blockWithSemitones({ 1, 2, 3, 4, 5, 6, 7, 8 }, { 9, 9, 9, 9, 9, 9, 9, 9 }) }));
    }

    ScopedHome home;
};

// The expected bank comes from importing the same file in-process. Standard output must equal its
// bank text exactly, while the count goes to standard error alone.
TEST_F(CliImport, PrintsTheImportAsOneBank)
{
    const juce::File file = dump();
    Bank expected;
    juce::String message;
    importFile(file, expected.presets, expected.name, message);
    ASSERT_EQ(expected.presets.size(), 2u);

    const auto r = run({ "import", file.getFullPathName() });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, writeBankText(expected));
    EXPECT_TRUE(r.out.contains("name=Old Dump\n"));
    EXPECT_EQ(r.err, "2 presets imported\n");
}

// Each refusal exits with 1, leaves standard output empty and prints one message naming the cause,
// using the file's name without its folder.
TEST_F(CliImport, NothingImportedPrintsOnlyTheMessage)
{
    const juce::File text = writeBytes(home.folder().getChildFile("notes.txt"), Bytes(300, 'n'));
    auto r = run({ "import", text.getFullPathName() });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Unknown file format\n");

    const juce::File program = writeBytes(home.folder().getChildFile("empty.fxp"), chunk("XXXX", Bytes(60, 1)));
    r = run({ "import", program.getFullPathName() });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "No presets found in empty.fxp\n");

    r = run({ "import", home.folder().getChildFile("absent.syx").getFullPathName() });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot read file: it does not exist\n");
}

TEST_F(CliImport, AppendsToAUserBankAndSavesIt)
{
    int userBank = -1;
    juce::File bankFile;
    {
        // The library is destroyed at the end of this block, before the command runs, so the
        // command and the later reload see only what is on disk.
        const SoundLibrary library; // creates "User Bank" with its "Init"
        userBank = static_cast<int>(library.banks.size()) - 1;
        bankFile = library.banks.back().bankFile;
        ASSERT_FALSE(library.banks.back().isFactory);
    }
    // Imports are appended after the bank's Init, and the saved file keeps CRLF line endings.
    const auto r = run({ "import", dump().getFullPathName(), "--into", juce::String(userBank) });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "2 presets imported\n");

    const SoundLibrary after;
    const auto& presets = after.banks[static_cast<size_t>(userBank)].presets;
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].name, "Init");
    EXPECT_EQ(presets[1].name, "SysEx 001 A");
    EXPECT_EQ(presets[2].name, "SysEx 001 B");
    EXPECT_EQ(presets[1].values[qm::param::semi8], 8.0f);
    EXPECT_TRUE(bankFile.loadFileAsString().contains("\r\n"));
}

// Index 0, one past the last bank, a negative index and a non-number each exit with 2 and one
// error line. Afterwards the bank file is unchanged and its folder still holds only that file, so
// nothing was written beside it either.
TEST_F(CliImport, RefusesFactoryBanksAndBadIndicesWithoutWriting)
{
    const SoundLibrary library;
    const juce::File bankFile = library.banks.back().bankFile;
    const juce::String before = bankFile.loadFileAsString();
    const juce::String file = dump().getFullPathName();
    for (const juce::String& into : { juce::String("0"), juce::String(static_cast<int>(library.banks.size())),
                                      juce::String("-1"), juce::String("x") })
    {
        const auto r = run({ "import", file, "--into", into });
        EXPECT_EQ(r.exitCode, 2) << into;
        EXPECT_EQ(r.out, "") << into;
        EXPECT_EQ(juce::StringArray::fromLines(r.err.trimEnd()).size(), 1) << r.err;
        EXPECT_TRUE(r.err.startsWith("quenmora import: ")) << r.err;
    }
    EXPECT_EQ(bankFile.loadFileAsString(), before);
    EXPECT_EQ(bankFile.getParentDirectory().findChildFiles(juce::File::findFiles, false).size(), 1);
}

// A missing file, two files, or --into without a value are argument errors: exit code 2 and a
// usage message on standard error.
TEST_F(CliImport, BadArguments)
{
    for (const juce::StringArray& args :
         { juce::StringArray { "import" }, juce::StringArray { "import", "--into", "3" },
           juce::StringArray { "import", "a.syx", "b.syx" }, juce::StringArray { "import", "a.syx", "--into" } })
    {
        const auto r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.joinIntoString(" ");
        EXPECT_TRUE(r.err.startsWith("quenmora import: expected")) << r.err;
    }
}

} // namespace

} // namespace qm::test
