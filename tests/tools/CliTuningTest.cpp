// `quenmora render --scale FILE.scl --keymap FILE.kbm`, run as a process.
#include "CliRun.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

// Runs the CLI render command as a child process and compares the WAV bytes it writes with and
// without scale and keymap files. The fixture owns one temporary directory, which SetUp must
// create before write can put tuning text there. render reuses the same take.wav path on every
// call, deleting it first. The tests build scale text in code, then check that broken or missing
// tuning input exits with status 2, prints one line and writes no file.
class CliTuning : public ::testing::Test
{
protected:
    void SetUp() override { dir.getFile().createDirectory(); }

    juce::File write(const char* name, const char* text) const
    {
        const auto f = dir.getFile().getChildFile(name);
        f.replaceWithText(text);
        return f;
    }

    juce::MemoryBlock render(juce::StringArray tuningArgs)
    {
        const auto out = dir.getFile().getChildFile("take.wav");
        // Deleting first means a failed run cannot leave an earlier take behind, so its comparison
        // sees an empty block instead of old bytes.
        out.deleteFile();
        juce::StringArray args {
            "render", "--out", out.getFullPathName(), "--seconds", "0.5", "--note", "61:100:0:0.4"
        };
        args.addArray(tuningArgs);
        const auto run = runCli(args);
        // EXPECT rather than ASSERT, so the bytes are still loaded and compared after a failed
        // exit, with the tool's output printed.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        juce::MemoryBlock bytes;
        out.loadFileAsData(bytes);
        return bytes;
    }

    juce::TemporaryFile dir;
};

TEST_F(CliTuning, TwelveStepScaleRendersTheSameAndNineteenDoesNot)
{
    // The count line counts the listed degrees, including the closing 2/1: 11 cent values plus 2/1
    // make 12, and 18 plus 2/1 make 19.
    juce::String twelve = "Twelve\n12\n";
    juce::String nineteen = "Nineteen\n19\n";
    // Steps of 100.0 cents up to 1100 are equal temperament, so the render must match the untuned
    // one byte for byte.
    for (int step = 1; step <= 11; ++step)
        twelve << juce::String(step * 100) << ".0\n";
    // Each degree is 1200 * step / 19 cents with six decimals, e.g. step 1 gives 63.157895.
    for (int step = 1; step <= 18; ++step)
        nineteen << juce::String(step * 1200.0 / 19.0, 6) << "\n";
    const auto twelveFile = write("twelve.scl", (twelve + "2/1\n").toRawUTF8());
    const auto nineteenFile = write("nineteen.scl", (nineteen + "2/1\n").toRawUTF8());

    const auto plain = render({});
    // Guards against two empty outputs, which would make the equality below pass trivially.
    ASSERT_GT(plain.getSize(), 1000u);
    EXPECT_EQ(render({ "--scale", twelveFile.getFullPathName() }), plain);
    EXPECT_NE(render({ "--scale", nineteenFile.getFullPathName() }), plain);
}

TEST_F(CliTuning, BrokenFilesAreRefusedWithTheirLineAndNoFile)
{
    const auto good = write("good.scl", "Good\n2\n3/2\n2/1\n");
    const auto broken = write("broken.scl", "Broken\n2\n3/2\nfifth\n");
    // Keymap lines in order: map size, first and last note, middle note, reference note, reference
    // frequency, octave degree, then the mapping. Here the reference frequency is negative.
    const auto brokenMap = write("broken.kbm", "0\n0\n127\n60\n69\n-440.0\n0\n");
    // The single mapping entry, 5, points past the two degrees of the good scale.
    const auto pastScale = write("past.kbm", "1\n0\n127\n60\n60\n261.0\n0\n5\n");
    // Nothing deletes out between cases, so a file left by any case also fails every later one.
    const auto out = dir.getFile().getChildFile("bad.wav");
    const juce::StringArray cases[] = {
        { "--scale", broken.getFullPathName() },
        { "--scale", good.getFullPathName(), "--keymap", brokenMap.getFullPathName() },
        { "--scale", good.getFullPathName(), "--keymap", pastScale.getFullPathName() },
        { "--scale", dir.getFile().getChildFile("missing.scl").getFullPathName() },
    };
    for (const auto& tuningArgs : cases)
    {
        juce::StringArray args { "render", "--out", out.getFullPathName(), "--note", "60:100:0:0.2" };
        args.addArray(tuningArgs);
        const auto run = runCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.joinIntoString(" ");
        // The trailing newline is trimmed before splitting, so a one-line message counts as
        // exactly 1.
        EXPECT_EQ(juce::StringArray::fromLines(run.output.trimEnd()).size(), 1) << run.output;
        // A missing file has no line to point at, so only the other cases must name one.
        if (!tuningArgs[1].endsWith("missing.scl"))
        {
            EXPECT_TRUE(run.output.contains("Line ")) << run.output;
        }
        EXPECT_FALSE(out.exists()) << args.joinIntoString(" ");
    }
}

} // namespace

} // namespace qm::test
