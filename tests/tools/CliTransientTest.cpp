// quenmora transient, wtb, state-roundtrip and render --transient, run as
// separate processes with HOME in a temporary directory.
#include "tests/support/ScopedHome.h"
#include "tests/support/SineWav.h"
#include "tests/tools/CliRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Zero crossings upward per second over the second half of the left channel.
double measuredPitch(const juce::File& wavFile)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(wavFile.createInputStream().release(), true));
    if (reader == nullptr)
        return 0.0;
    const int n = static_cast<int>(reader->lengthInSamples);
    juce::AudioBuffer<float> audio(2, n);
    reader->read(&audio, 0, n, 0, true, true);
    int crossings = 0;
    int first = -1, last = -1;
    for (int i = n / 2; i < n - 1; ++i)
        if (audio.getSample(0, i) <= 0.0f && audio.getSample(0, i + 1) > 0.0f)
        {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * reader->sampleRate / (last - first) : 0.0;
}

class CliTransient : public ::testing::Test
{
protected:
    juce::File dir() const { return home.folder().getChildFile("work"); }
    qmtest::ScopedHome home; // the child process inherits HOME
};

TEST_F(CliTransient, PrintsTheFieldsOfALoadedSample)
{
    const auto file = qmtest::writeSineWav(dir().getChildFile("Tone.wav"), 1000, 440.0, 69);
    const auto run = qmtest::runCli({ "transient", "Tone.wav", "--folder", dir().getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = juce::StringArray::fromLines(run.output.trimEnd());
    ASSERT_EQ(lines.size(), 8) << run.output;
    EXPECT_EQ(lines[0], "name=Tone");
    EXPECT_EQ(lines[1], "ref=" + file.getFullPathName());
    EXPECT_EQ(lines[2], "rate=44100");
    EXPECT_EQ(lines[3], "root=69");
    EXPECT_EQ(lines[4], "loop=0,0,0");
    EXPECT_EQ(lines[5], "samples=1000");
    EXPECT_EQ(lines[6], "levels=1000,500,250,125");
    EXPECT_TRUE(lines[7].startsWith("crc32=") && lines[7].length() == 14) << lines[7];

    const auto missing = qmtest::runCli({ "transient", "nothing.wav" });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output.trimEnd(), "Transient not found: nothing.wav");
}

TEST_F(CliTransient, RendersASampleAtItsRecordedPitch)
{
    const auto file = qmtest::writeSineWav(dir().getChildFile("A440.wav"), 44100, 440.0, 69);
    const auto out = dir().getChildFile("a.wav");
    for (int key : { 69, 76 })
    {
        out.deleteFile();
        const auto run = qmtest::runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.8", "--note",
                                          juce::String(key) + ":100:0:0.8", "--set", "oscmix=0", "--set",
                                          "cutoff=63", "--transient", file.getFullPathName() });
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const double expected = 440.0 * std::exp2((key - 69) / 12.0);
        EXPECT_NEAR(1200.0 * std::log2(measuredPitch(out) / expected), 0.0, 5.0) << "key " << key;
    }

    const auto bad = qmtest::runCli({ "render", "--out", out.getFullPathName(), "--transient", "gone.wav" });
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.output.contains("Transient not found: gone.wav")) << bad.output;
}

TEST_F(CliTransient, StateRoundTripReportsEveryPart)
{
    const auto run = qmtest::runCli({ "state-roundtrip", "--preset", "0:2", "--set", "cutoff=40.12345", "--set",
                                      "wt=32" });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : { "parameters: same", "user wavetable: same", "names: same", "bank and index: same",
                              "transient: same", "state restored" })
        EXPECT_TRUE(run.output.contains(line)) << line << "\n" << run.output;

    EXPECT_EQ(qmtest::runCli({ "state-roundtrip", "--preset", "99:0" }).exitCode, 2);
}

TEST_F(CliTransient, WtbListsTheSampleEntries)
{
    juce::MemoryBlock disk(20000, true);
    const char entry[] = "\x01\x00T01     ";
    std::memcpy(static_cast<char*>(disk.getData()) + 192, entry, 10);
    const char description[] = "Glass C3";
    std::memcpy(static_cast<char*>(disk.getData()) + 192 + 36, description, sizeof description - 1);
    const auto file = dir().getChildFile("Disk.wtb");
    dir().createDirectory();
    file.replaceWithData(disk.getData(), disk.getSize());
    const auto run = qmtest::runCli({ "wtb", file.getFullPathName() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "T01  Glass C3\n");
}

TEST_F(CliTransient, WtbSaysWhenAFileIsNoDiskImage)
{
    dir().createDirectory();
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* problem;
    } cases[] = {
        { "short.wtb", juce::MemoryBlock(100, true), "it holds 100 bytes, a disk image at least 16384" },
        { "zeros.wtb", juce::MemoryBlock(20000, true), "it has no directory of samples" },
        { "text.wtb", juce::MemoryBlock(std::string(20000, '\x01').data(), 20000), "it has no directory of samples" },
    };
    for (const auto& c : cases)
    {
        const auto file = dir().getChildFile(c.name);
        file.replaceWithData(c.bytes.getData(), c.bytes.getSize());
        const auto run = qmtest::runCli({ "wtb", file.getFullPathName() });
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.output.trimEnd(), "quenmora wtb: " + file.getFullPathName() + " is not a WTB disk image ("
                                             + c.problem + ")");
    }
}

TEST_F(CliTransient, RelativeReferencesFollowOneRuleInEveryCommand)
{
    // A sample beside the current folder and one in the transients folder.
    qmtest::writeSineWav(dir().getChildFile("Here.wav"), 2000, 440.0, 69);
    qmtest::writeSineWav(home.folder().getChildFile("Documents/Quenmora/Transients/Kit/Stored.wav"), 2000, 220.0, 57);
    const juce::File previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE(dir().setAsCurrentWorkingDirectory());
    const juce::File out = dir().getChildFile("r.wav");
    for (const char* ref : { "Here.wav", "./Here.wav", "Kit/Stored.wav", "Stored.wav", "Gone.wav" })
    {
        const auto shown = qmtest::runCli({ "transient", ref });
        const auto rendered = qmtest::runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.1",
                                               "--transient", ref });
        const bool found = juce::String(ref) != "Gone.wav";
        EXPECT_EQ(shown.exitCode, found ? 0 : 1) << ref << "\n" << shown.output;
        EXPECT_EQ(rendered.exitCode, found ? 0 : 2) << ref << "\n" << rendered.output;
        if (!found)
            EXPECT_TRUE(rendered.output.contains(shown.output.trimEnd())) << rendered.output;
    }
    previous.setAsCurrentWorkingDirectory();
}

} // namespace
