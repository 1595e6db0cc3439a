// The library commands of the quenmora tool, run as a separate process with
// HOME pointing at a temporary directory (the child inherits it).
#include "library/FactoryBanks.h"
#include "library/PresetText.h"
#include "tests/support/ScopedHome.h"
#include "tests/tools/CliRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace qm::test {

namespace {

class CliLibrary : public ::testing::Test
{
protected:
    // Each call spawns the tool as a new process through runCli, which reads all of its output,
    // waits up to 60 s, and leaves exitCode at -1 if the process could not start.
    static qm::test::CliRun run(const juce::StringArray& args) { return qm::test::runCli(args); }

    // Splits the tool's combined output into lines and drops empty ones, so the trailing newline
    // never counts as a line; the row counts below, such as 13 banks, depend on this.
    static juce::StringArray lines(const juce::String& text)
    {
        auto list = juce::StringArray::fromLines(text);
        // Passing false removes only zero-length lines; lines holding just spaces are kept and
        // would still be counted.
        list.removeEmptyStrings(false);
        return list;
    }

    // Scratch files live inside the temporary home, away from the banks folder the tool scans.
    juce::File file(const char* name) const { return home.folder().getChildFile(name); }

    // The user banks folder the tool reads under HOME; tests create it before writing a bank into
    // it.
    juce::File bankFolder() const { return home.folder().getChildFile("Documents/Quenmora/Banks"); }

    // Peak of the left channel of a rendered file.
    static float peakOf(const juce::File& wavFile)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader(
            wav.createReaderFor(wavFile.createInputStream().release(), true));
        // A missing or non-WAV file gives -1, which fails every positive-peak expectation instead
        // of crashing.
        if (reader == nullptr)
            return -1.0f;
        // Two channels are always allocated; the two true flags let a mono file fill both channels
        // from its left one.
        juce::AudioBuffer<float> audio(2, static_cast<int>(reader->lengthInSamples));
        reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
        // getMagnitude returns the largest absolute sample of channel 0 over the whole file.
        return audio.getMagnitude(0, 0, audio.getNumSamples());
    }

    // Base arguments stay fixed, a half-second render of one note, so peaks from different sound
    // arguments can be compared directly.
    float renderPeak(const juce::StringArray& soundArgs)
    {
        // Every call overwrites the same peak.wav, so each peak is read before the next render
        // starts.
        const auto out = file("peak.wav");
        juce::StringArray args {
            "render", "--out", out.getFullPathName(), "--seconds", "0.5", "--note", "60:100:0:0.4"
        };
        args.addArray(soundArgs);
        const auto result = run(args);
        // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning
        // float; the message carries the full command line and the tool's output.
        EXPECT_EQ(result.exitCode, 0) << args.joinIntoString(" ") << "\n" << result.output;
        return peakOf(out);
    }

    qm::test::ScopedHome home; // the child process inherits HOME
};

TEST_F(CliLibrary, BanksListsFactoryAndUserBanks)
{
    // One user bank with two presets: it lists as index 12 with count 2, after the twelve factory
    // banks at 0 to 11.
    bankFolder().createDirectory();
    bankFolder()
        .getChildFile("Mine.qmbank")
        .replaceWithText("QUENMORA 1\n[bank]\nname=x\n[preset]\nname=a\n[preset]\nname=b\n");
    const auto result = run({ "banks" });
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto list = lines(result.output);
    // 12 factory banks plus the one user bank gives 13 lines.
    ASSERT_EQ(list.size(), 13);
    EXPECT_EQ(list[0], "0\tfactory\t128\tFactory 1984");
    EXPECT_EQ(list[9], "9\tfactory\t340\tQuenmora Extra");
    EXPECT_EQ(list[11], "11\tfactory\t64\tQuenmora Waves");
    EXPECT_EQ(list[12], "12\tuser\t2\tMine");
    // Once a user bank exists, listing does not create the default User Bank file.
    EXPECT_FALSE(bankFolder().getChildFile("User Bank.qmbank").exists());
}

TEST_F(CliLibrary, UnreadableBanksAreMarkedAndNeverWritten)
{
    bankFolder().createDirectory();
    const juce::File damaged = bankFolder().getChildFile("Damaged.qmbank");
    const char bytes[] = "QUENMORA 1\n[preset]\nname=a\n\0[preset]\nname=b\n";
    ASSERT_TRUE(damaged.replaceWithData(bytes, sizeof bytes - 1));
    // A symbolic link to /dev/zero is not a regular file and has no end, so the tool must mark it
    // rather than read it.
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(bankFolder().getChildFile("Endless.qmbank"), true));

    const auto result = run({ "banks" });
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto list = lines(result.output);
    // 12 factory banks plus the two unreadable user banks gives 14 lines.
    ASSERT_EQ(list.size(), 14);
    EXPECT_EQ(list[12], "12\tuser\t0\tDamaged\tunreadable: a zero byte on line 4");
    EXPECT_EQ(list[13], "13\tuser\t0\tEndless\tunreadable: not a regular file");

    const juce::File dump = file("one.qmbank");
    ASSERT_TRUE(dump.replaceWithText("QUENMORA 1\n[preset]\nname=new\n"));
    // Bank 12 is Damaged; importing into it must be refused with exit code 1 and a one-line
    // message.
    const auto refused = run({ "import", dump.getFullPathName(), "--into", "12" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output.trimEnd(),
              "quenmora import: Bank \"Damaged\" is unreadable (a zero byte on line 4) and is never written");
    // A byte-for-byte comparison shows the refused import left the damaged file untouched, zero
    // byte included.
    juce::MemoryBlock after;
    ASSERT_TRUE(damaged.loadFileAsData(after));
    EXPECT_EQ(after, juce::MemoryBlock(bytes, sizeof bytes - 1));
}

TEST_F(CliLibrary, PresetsListsEveryPresetOrOneBank)
{
    const auto all = run({ "presets" });
    ASSERT_EQ(all.exitCode, 0);
    // With no user bank in this home the tool adds a User Bank holding one Init preset, listed as
    // bank 12, preset 0.
    EXPECT_EQ(lines(all.output).size(), 1474 + 1); // and the new "User Bank" with "Init"
    EXPECT_TRUE(lines(all.output).contains("12\t0\tSynth\tInit"));

    const auto one = run({ "presets", "--bank", "11" });
    ASSERT_EQ(one.exitCode, 0);
    const auto list = lines(one.output);
    ASSERT_EQ(list.size(), 64);
    // The expected row is built from the compiled-in factory data, so the test follows the library
    // rather than a fixed name.
    const Preset& first = factoryBanks()[11].presets[0];
    EXPECT_EQ(list[0], "11\t0\t" + first.category + "\t" + first.name);

    // A bank one past the last, a negative bank, a missing value and a stray argument must each
    // fail with exit code 2 and one line.
    for (const juce::StringArray& bad :
         { juce::StringArray { "presets", "--bank", "13" }, juce::StringArray { "presets", "--bank", "-1" },
           juce::StringArray { "presets", "--bank" }, juce::StringArray { "presets", "extra" } })
    {
        const auto result = run(bad);
        EXPECT_EQ(result.exitCode, 2) << bad.joinIntoString(" ");
        EXPECT_EQ(lines(result.output).size(), 1) << result.output;
    }
}

TEST_F(CliLibrary, BankTextIsTheWriterOutputExactly)
{
    const auto factory = run({ "bank-text", "3" });
    ASSERT_EQ(factory.exitCode, 0);
    // The factory bank's text must match writeBankText of the same bank exactly.
    EXPECT_TRUE(factory.output == writeBankText(factoryBanks()[3]));

    const auto user = run({ "bank-text", "12" });
    ASSERT_EQ(user.exitCode, 0);
    // Bank 12 here is the default User Bank: one Init preset of category Synth.
    EXPECT_EQ(user.output, "QUENMORA 1\n[bank]\nname=User Bank\n[preset]\nname=Init\ncat=Synth\n");
    EXPECT_EQ(run({ "bank-text", "99" }).exitCode, 2);
    EXPECT_EQ(run({ "bank-text" }).exitCode, 2);
}

TEST_F(CliLibrary, RenderLoadsTheWholeSoundBeforeSettings)
{
    const auto quiet = file("quiet.qmbank");
    quiet.replaceWithText(
        "QUENMORA 1\n[bank]\nname=q\n[preset]\nname=Quiet\ncat=Pad\nvolume=-40\n[preset]\nname=Second\n");
    const auto silentUser = file("silent.qmpreset");
    // wt=32 with a user= table of all-equal values: the file's table is expected to render near
    // silence.
    silentUser.replaceWithText("[preset]\nname=Flat\ncat=FX\nwt=32\nuser=" + juce::String::repeatedString("00", 512)
                               + "\n");

    const float plain = renderPeak({});
    const float soft = renderPeak({ "--preset-file", quiet.getFullPathName() });
    const float restored = renderPeak({ "--preset-file", quiet.getFullPathName(), "--set", "volume=0" });
    ASSERT_GT(plain, 0.01f);
    // Tolerance of ±0.003 around the 0.01 ratio.
    EXPECT_NEAR(soft / plain, 0.01f, 0.003f);   // -40 dB from the file
    EXPECT_NEAR(restored / plain, 1.0f, 0.05f); // --set applies after the preset

    // Against the same wt=32 without a file, this shows the silence comes from the file's table,
    // not from selecting table 32.
    EXPECT_GT(renderPeak({ "--set", "wt=32" }), 0.01f);                                // the default user table sounds
    EXPECT_LT(renderPeak({ "--preset-file", silentUser.getFullPathName() }), 1.0e-4f); // the file's flat one does not

    // BANK:PRESET form; 0:0 is the first preset of factory bank 0.
    EXPECT_GT(renderPeak({ "--preset", "0:0" }), 0.001f);
}

TEST_F(CliLibrary, HelpDocumentsTheLibraryCommands)
{
    const auto result = run({ "--help" });
    for (const char* word : { "banks", "presets [--bank N]", "bank-text N", "--preset BANK:PRESET", "--preset-file" })
        EXPECT_TRUE(result.output.contains(word)) << word;
}

TEST_F(CliLibrary, QaAppliesEveryRuleToABank)
{
    bankFolder().createDirectory();
    // Ten presets, the first two expected to pass and each of the rest built to trip one rule: 10
    // checked, 8 failed.
    bankFolder()
        .getChildFile("Checks.qmbank")
        .replaceWithText("QUENMORA 1\n[bank]\nname=Checks\n"
                         "[preset]\nname=Plain\ncat=Synth\nvolume=-6\n"
                         "[preset]\nname=Held Organ\ncat=Organ\nwavosc=45\ncutoff=55\ne2r=10\nvolume=-9\n"
                         "[preset]\nname=Mute\ncat=Synth\ne2vca=0\n"
                         "[preset]\nname=Too Hot\ncat=Lead\nvolume=18\nkeymode=3\ncutoff=63\ncutoff=63\nbits=2\n"
                         "[preset]\nname=Whisper\ncat=Keys\nvolume=-30\nwavosc=9\n"
                         "[preset]\nname=No Steps\ncat=Arp\nwavosc=20\ne2s=40\nvolume=-6\n"
                         "[preset]\nname=Quick Pad\ncat=Pad\ne2s=40\ne2r=4\nwavosc=30\nvolume=-6\n"
                         "[preset]\nname=Still Pluck\ncat=Pluck\ne2s=63\nwavosc=40\ncutoff=45\nvolume=-6\n"
                         "[preset]\nname=Plain Again\ncat=Synth\ncutoff=40.5\nvolume=-6\n"
                         "[preset]\nname=Endless\ncat=Pad\ne2a=30\ne2s=63\ne2r=63\nvolume=-6\n");
    const auto result = run({ "qa", "--bank", "12" });
    // Exit code 1 means the check found failures, unlike 2 for bad arguments.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    juce::StringArray list;
    // Lines starting with # are summaries; only the per-preset rows are kept.
    for (const auto& line : lines(result.output))
        if (!line.startsWith("#"))
            list.add(line);
    ASSERT_EQ(list.size(), 10) << result.output;
    // The verdict is the last tab-separated field of a row.
    const auto verdict = [&](int index) { return list[index].fromLastOccurrenceOf("\t", false, false); };
    const auto fields = juce::StringArray::fromTokens(list[0], "\t", "");
    // Each row has 14 tab-separated fields: the bank index first and the preset name fourth.
    ASSERT_EQ(fields.size(), 14);
    EXPECT_EQ(fields[0], "12");
    EXPECT_EQ(fields[3], "Plain");
    EXPECT_EQ(verdict(0), "ok");
    EXPECT_EQ(verdict(1), "ok");
    EXPECT_TRUE(verdict(2).contains("silent")) << verdict(2);
    EXPECT_TRUE(verdict(3).contains("peaks above 0.99") && verdict(3).contains("chord peaks at")) << verdict(3);
    EXPECT_TRUE(verdict(4).contains("LU from the median")) << verdict(4);
    EXPECT_TRUE(verdict(5).contains("Arp without the arpeggiator")) << verdict(5);
    EXPECT_TRUE(verdict(6).contains("neither slow to rise nor long to fade")) << verdict(6);
    EXPECT_TRUE(verdict(7).contains("Pluck not decaying")) << verdict(7);
    // Plain Again differs from Plain only in cutoff (40.5 against the default), so its verdict
    // names preset 0 Plain.
    EXPECT_TRUE(verdict(8).startsWith("FAIL: parameters nearly equal") && verdict(8).endsWith("to 0 Plain"))
        << verdict(8);
    EXPECT_TRUE(verdict(9).contains("tail at") && verdict(9).contains("after the chord's release")) << verdict(9);
    EXPECT_TRUE(result.output.contains("# bank 12 Checks: 10 checked, 8 failed")) << result.output;
    EXPECT_TRUE(result.output.contains("# chord loudness: median")) << result.output;

    EXPECT_EQ(run({ "qa", "--bank", "99" }).exitCode, 2);
    // Both a bank past the last and --sample 0 are argument errors with exit code 2.
    EXPECT_EQ(run({ "qa", "--sample", "0" }).exitCode, 2);
}

TEST_F(CliLibrary, RenderRejectsMissingPresets)
{
    const auto out = file("bad.wav");
    const auto empty = file("empty.qmbank");
    empty.replaceWithText("QUENMORA 1\n[bank]\nname=empty\n");
    // Bank 99 does not exist, 0:128 is one past bank 0's 128 presets, "0" has no colon, "a:b" is
    // not numeric, -1 is negative, a missing file, a bank with no presets, and both --preset and
    // --preset-file at once.
    const juce::StringArray cases[] = {
        { "render", "--out", out.getFullPathName(), "--preset", "99:0" },
        { "render", "--out", out.getFullPathName(), "--preset", "0:128" },
        { "render", "--out", out.getFullPathName(), "--preset", "0" },
        { "render", "--out", out.getFullPathName(), "--preset", "a:b" },
        { "render", "--out", out.getFullPathName(), "--preset", "-1:0" },
        { "render", "--out", out.getFullPathName(), "--preset-file", file("missing.qmbank").getFullPathName() },
        { "render", "--out", out.getFullPathName(), "--preset-file", empty.getFullPathName() },
        { "render", "--out", out.getFullPathName(), "--preset", "0:0", "--preset-file", empty.getFullPathName() },
    };
    for (const auto& args : cases)
    {
        const auto result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.joinIntoString(" ");
        EXPECT_EQ(lines(result.output).size(), 1) << result.output;
        // No WAV is created on any of these failures.
        EXPECT_FALSE(out.exists()) << args.joinIntoString(" ");
    }
}

} // namespace

} // namespace qm::test
