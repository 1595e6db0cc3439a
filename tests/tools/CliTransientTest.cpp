// quenmora transient, wtb, state-roundtrip and render --transient, run as
// separate processes with HOME in a temporary directory.
#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "params/ParamDefs.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/SineWav.h"
#include "tests/tools/CliRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qm::test {

namespace {

// Zero crossings upward per second over the second half of the left channel.
double measuredPitch(const juce::File& wavFile)
{
    // Returns 0 for an unreadable file, which the caller's log2 turns into a failing result.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(wavFile.createInputStream().release(), true));
    if (reader == nullptr)
        return 0.0;
    const int n = static_cast<int>(reader->lengthInSamples);
    juce::AudioBuffer<float> audio(2, n);
    reader->read(&audio, 0, n, 0, true, true);
    int crossings = 0;
    int first = -1, last = -1;
    // Only the second half is scanned, so the note's onset does not affect the count.
    for (int i = n / 2; i < n - 1; ++i)
        if (audio.getSample(0, i) <= 0.0f && audio.getSample(0, i + 1) > 0.0f)
        {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    // crossings - 1 whole periods lie between the first and last crossing; e.g. 100 crossings over
    // 9900 samples give 99 × 44100 / 9900 = 441 Hz. Fewer than two crossings give 0.
    return crossings > 1 ? (crossings - 1) * reader->sampleRate / (last - first) : 0.0;
}

juce::AudioBuffer<float> readWav(const juce::File& wavFile)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(wavFile.createInputStream().release(), true));
    // An empty buffer on failure makes largestDifference report a mismatch.
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio(2, static_cast<int>(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

// One note from the first sample, rendered in blocks as `quenmora render`
// does with its default rate, block size and tempo.
juce::AudioBuffer<float> renderNote(QuenmoraProcessor& processor, int key, int total)
{
    // The same 512-sample block the test's prepareToPlay uses.
    constexpr int kBlock = 512;
    juce::AudioBuffer<float> result(2, total);
    juce::AudioBuffer<float> block(2, kBlock);
    for (int start = 0; start < total; start += kBlock)
    {
        const int n = std::min(kBlock, total - start);
        juce::MidiBuffer midi;
        // Only the first block carries a note-on, at offset 0; no note-off follows, so the note
        // sounds for the whole length.
        if (start == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)), 0);
        // Resizing keeps the buffer's memory, so the last, shorter block needs no new allocation;
        // clear then gives the processor silence to write into.
        block.setSize(2, n, false, false, true);
        block.clear();
        processor.processBlock(block, midi);
        for (int ch = 0; ch < 2; ++ch)
            result.copyFrom(ch, start, block, ch, 0, n);
    }
    return result;
}

float largestDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // A shape mismatch returns 1e9, far above any tolerance, so it fails every comparison.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 1.0e9f;
    float largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max(largest, std::abs(a.getSample(ch, i) - b.getSample(ch, i)));
    return largest;
}

class CliTransient : public ::testing::Test
{
protected:
    // The work folder sits inside the temporary home the child process inherits.
    juce::File dir() const { return home.folder().getChildFile("work"); }
    qm::test::ScopedHome home; // the child process inherits HOME
};

TEST_F(CliTransient, PrintsTheFieldsOfALoadedSample)
{
    const auto file = qm::test::writeSineWav(dir().getChildFile("Tone.wav"), 1000, 440.0, 69);
    const auto run = qm::test::runCli({ "transient", "Tone.wav", "--folder", dir().getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = juce::StringArray::fromLines(run.output.trimEnd());
    ASSERT_EQ(lines.size(), 8) << run.output;
    EXPECT_EQ(lines[0], "name=Tone");
    EXPECT_EQ(lines[1], "ref=" + file.getFullPathName());
    EXPECT_EQ(lines[2], "rate=44100");
    EXPECT_EQ(lines[3], "root=69");
    EXPECT_EQ(lines[4], "loop=0,0,0");
    EXPECT_EQ(lines[5], "samples=1000");
    // Each level holds half the samples of the one before: 1000, 500, 250, 125.
    EXPECT_EQ(lines[6], "levels=1000,500,250,125");
    // "crc32=" is six characters, so 14 leaves eight for the value.
    EXPECT_TRUE(lines[7].startsWith("crc32=") && lines[7].length() == 14) << lines[7];

    const auto missing = qm::test::runCli({ "transient", "nothing.wav" });
    EXPECT_EQ(missing.exitCode, 1);
    // An unknown sample is exit code 1, with a message naming the reference as given.
    EXPECT_EQ(missing.output.trimEnd(), "Transient not found: nothing.wav");
}

TEST_F(CliTransient, RendersASampleAtItsRecordedPitch)
{
    const auto file = qm::test::writeSineWav(dir().getChildFile("A440.wav"), 44100, 440.0, 69);
    const auto out = dir().getChildFile("a.wav");
    for (int key : { 69, 76 })
    {
        out.deleteFile();
        const auto run = qm::test::runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.8", "--note",
                                            juce::String(key) + ":100:0:0.8", "--set", "oscmix=0", "--set", "cutoff=63",
                                            "--transient", file.getFullPathName() });
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Key 76 is seven semitones above the root 69: 440 × 2^(7/12) ≈ 659.3 Hz.
        const double expected = 440.0 * std::exp2((key - 69) / 12.0);
        // The error in cents, 1200 × log2 of the ratio, must stay within 5 cents.
        EXPECT_NEAR(1200.0 * std::log2(measuredPitch(out) / expected), 0.0, 5.0) << "key " << key;
    }

    const auto bad = qm::test::runCli({ "render", "--out", out.getFullPathName(), "--transient", "gone.wav" });
    // For render a missing transient is an argument error, exit code 2, unlike the transient
    // command's 1.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.output.contains("Transient not found: gone.wav")) << bad.output;
}

// render --transient and the editor's LOAD button both call the processor's
// loadTransientFile: over a preset with transient settings of its own, the
// command line renders what the processor plays after that call (to the
// 24 bits of the file), and not what it plays with the preset's settings.
TEST_F(CliTransient, RenderLoadsATransientAsTheLoadButtonDoes)
{
    constexpr int kKey = 69;
    constexpr double kRate = 44100.0;
    constexpr int kTotal = 13230; // 0.3 s
    const auto sample = qm::test::writeSineWav(dir().getChildFile("Bell.wav"), 20000, 440.0, 64, 32000.0);
    // The preset's own sample, root, rate and loop all differ from Bell.wav, so keeping any of
    // them would change the sound.
    const auto earlier = qm::test::writeSineWav(dir().getChildFile("Earlier.wav"), 3000, 220.0, 40);

    Preset withTransient;
    withTransient.name = "Earlier Sample";
    // Preset values are indexed by the position paramIndex gives for an id.
    withTransient.values[static_cast<size_t>(qm::paramIndex("oscmix"))] = 0.0f;
    withTransient.values[static_cast<size_t>(qm::paramIndex("cutoff"))] = 63.0f;
    withTransient.transientRef = earlier.getFullPathName();
    withTransient.transientRoot = 52;
    withTransient.transientRate = 22050;
    withTransient.loopStart = 100;
    withTransient.loopEnd = 15000;
    withTransient.loopOn = true;
    const auto presetFile = dir().getChildFile("earlier.qmpreset");
    ASSERT_TRUE(presetFile.replaceWithText(writePresetText(withTransient)));

    const auto out = dir().getChildFile("cli.wav");
    const auto run = qm::test::runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.3", "--note",
                                        juce::String(kKey) + ":100:0:0.3", "--preset-file",
                                        presetFile.getFullPathName(), "--transient", sample.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto cli = readWav(out);

    std::vector<Preset> stored; // with the three decimals the file keeps
    ASSERT_TRUE(readBankText(presetFile.loadFileAsString(), stored));
    ASSERT_EQ(stored.size(), 1u);
    // A fresh processor for each call, so nothing carries over between the two renders.
    const auto renderAfter = [&](bool loadButton) {
        QuenmoraProcessor processor;
        // No inputs and two outputs at 44100 with 512-sample blocks, as renderNote feeds them.
        processor.setPlayConfigDetails(0, 2, kRate, 512);
        processor.prepareToPlay(kRate, 512);
        Preset preset = stored.front();
        if (!loadButton)
            preset.transientRef = sample.getFullPathName(); // the sample, but with the preset's settings
        processor.loadPreset(preset);
        if (loadButton)
        {
            // An empty string means the file loaded without an error.
            EXPECT_EQ(processor.loadTransientFile(sample.getFullPathName()), "");
        }
        return renderNote(processor, kKey, kTotal);
    };
    const auto loaded = renderAfter(true);
    ASSERT_GT(loaded.getMagnitude(0, kTotal), 0.01f) << "the sample sounds";
    // 1e-6 is about eight steps of 24-bit quantisation (2^-23 ≈ 1.2e-7), which the CLI's file
    // adds.
    EXPECT_LT(largestDifference(cli, loaded), 1.0e-6f);
    // The control must differ clearly, so the match above cannot come from the preset's settings
    // alone.
    EXPECT_GT(largestDifference(cli, renderAfter(false)), 0.01f);
}

// The fields `quenmora transient` prints, by name.
juce::StringPairArray transientFields(const juce::String& output)
{
    juce::StringPairArray fields;
    for (const auto& line : juce::StringArray::fromLines(output.trimEnd()))
        fields.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
    return fields;
}

TEST_F(CliTransient, TheFactorySamplePackIsFoundOnAFreshHome)
{
    struct Case
    {
        const char* ref;
        const char* file;
        const char* root;
        const char* loop;
    };
    const Case cases[] = {
        { "WTB Library/Wood Block.wav", "WTB Library/Wood Block.wav", "72", "0,0,0" },
        { "WTB Library/Vowel Ah.wav", "WTB Library/Vowel Ah.wav", "57", "8704,14336,1" },
        { "wtb library/tower bell.WAV", "WTB Library/Tower Bell.wav", "55", "0,0,0" }, // by its bare name
    };
    for (const auto& c : cases)
    {
        const auto run = qm::test::runCli({ "transient", c.ref });
        ASSERT_EQ(run.exitCode, 0) << c.ref << "\n" << run.output;
        const auto fields = transientFields(run.output);
        EXPECT_TRUE(fields["ref"].endsWith(juce::String("share/quenmora/Samples/") + c.file)) << run.output;
        EXPECT_EQ(fields["root"], c.root) << c.ref;
        EXPECT_EQ(fields["loop"], c.loop) << c.ref;
        // The rate must be at least 22050.
        EXPECT_EQ(fields["rate"].getIntValue() >= 22050, true) << c.ref;
    }
}

TEST_F(CliTransient, TheUsersOwnSampleWinsOverThePack)
{
    // A file at the same relative path in the user's transients folder must be chosen over the
    // pack's.
    const auto own = SoundLibrary::transientsFolder().getChildFile("WTB Library/Wood Block.wav");
    own.getParentDirectory().createDirectory();
    qm::test::writeSineWav(own, 1000, 440.0, 69);
    const auto run = qm::test::runCli({ "transient", "WTB Library/Wood Block.wav" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(transientFields(run.output)["ref"], own.getFullPathName());
}

TEST_F(CliTransient, RenderWarnsOfAMissingSampleAndStillRenders)
{
    dir().createDirectory();
    const auto preset = dir().getChildFile("Lost.qmbank");
    // The preset names a sample that neither the user folder nor the pack holds.
    preset.replaceWithText("QUENMORA 1\n[bank]\nname=Lost\n[preset]\nname=Lost Hit\ncat=Percussion\n"
                           "tr=Nowhere/Lost Hit.wav\ntrp=0,60,0,0,0\n");
    const auto out = dir().getChildFile("lost.wav");
    const auto run = qm::test::runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.3", "--note",
                                        "60:100:0:0.2", "--preset-file", preset.getFullPathName() });
    // A missing sample is a warning, not a failure: exit code 0 and a WAV is still written.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(out.existsAsFile());
    EXPECT_TRUE(run.output.contains("warning: transient sample not found or unreadable, rendering without it: "
                                    "Nowhere/Lost Hit.wav"))
        << run.output;

    // A sample the pack has: no warning.
    const auto found = qm::test::runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.3", "--note",
                                          "60:100:0:0.2", "--preset", "10:0" }); // WTB Transients
    EXPECT_EQ(found.exitCode, 0) << found.output;
    EXPECT_FALSE(found.output.contains("warning")) << found.output;
}

TEST_F(CliTransient, StateRoundTripReportsEveryPart)
{
    const auto run =
        qm::test::runCli({ "state-roundtrip", "--preset", "0:2", "--set", "cutoff=40.12345", "--set", "wt=32" });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* line : { "parameters: same", "user wavetable: same", "names: same", "bank and index: same",
                              "transient: same", "state restored" })
        EXPECT_TRUE(run.output.contains(line)) << line << "\n" << run.output;

    // An unknown bank is an argument error with exit code 2.
    EXPECT_EQ(qm::test::runCli({ "state-roundtrip", "--preset", "99:0" }).exitCode, 2);
}

TEST_F(CliTransient, WtbListsTheSampleEntries)
{
    juce::MemoryBlock disk(20000, true);
    const char entry[] = "\x01\x00T01     ";
    // One directory entry of ten bytes at offset 192 in an otherwise zero 20000-byte image.
    std::memcpy(static_cast<char*>(disk.getData()) + 192, entry, 10);
    const char description[] = "Glass C3";
    // The description goes 36 bytes after the entry; sizeof - 1 leaves out the terminating null.
    std::memcpy(static_cast<char*>(disk.getData()) + 192 + 36, description, sizeof description - 1);
    const auto file = dir().getChildFile("Disk.wtb");
    // The folder must exist before the file can be written.
    dir().createDirectory();
    file.replaceWithData(disk.getData(), disk.getSize());
    const auto run = qm::test::runCli({ "wtb", file.getFullPathName() });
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
        const auto run = qm::test::runCli({ "wtb", file.getFullPathName() });
        // Exit code 1, with a message naming the full path and the reason.
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.output.trimEnd(),
                  "quenmora wtb: " + file.getFullPathName() + " is not a WTB disk image (" + c.problem + ")");
    }
}

TEST_F(CliTransient, RelativeReferencesFollowOneRuleInEveryCommand)
{
    // A sample beside the current folder and one in the transients folder.
    qm::test::writeSineWav(dir().getChildFile("Here.wav"), 2000, 440.0, 69);
    qm::test::writeSineWav(home.folder().getChildFile("Documents/Quenmora/Transients/Kit/Stored.wav"), 2000, 220.0, 57);
    // The working folder is shared by the whole test process and inherited by the child, so it is
    // saved and restored.
    const juce::File previous = juce::File::getCurrentWorkingDirectory();
    // The child resolves Here.wav and ./Here.wav against this folder.
    ASSERT_TRUE(dir().setAsCurrentWorkingDirectory());
    const juce::File out = dir().getChildFile("r.wav");
    for (const char* ref : { "Here.wav", "./Here.wav", "Kit/Stored.wav", "Stored.wav", "Gone.wav" })
    {
        const auto shown = qm::test::runCli({ "transient", ref });
        const auto rendered =
            qm::test::runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.1", "--transient", ref });
        // Every reference but Gone.wav resolves: Stored.wav by its bare name inside Kit.
        const bool found = juce::String(ref) != "Gone.wav";
        EXPECT_EQ(shown.exitCode, found ? 0 : 1) << ref << "\n" << shown.output;
        // The same missing reference is exit code 1 for transient and 2 for render.
        EXPECT_EQ(rendered.exitCode, found ? 0 : 2) << ref << "\n" << rendered.output;
        if (!found)
        {
            // render must report the same message transient printed for the missing reference.
            EXPECT_TRUE(rendered.output.contains(shown.output.trimEnd())) << rendered.output;
        }
    }
    // Reached on every path once the folder is changed, since only EXPECTs follow the ASSERT
    // above.
    previous.setAsCurrentWorkingDirectory();
}

} // namespace

} // namespace qm::test
