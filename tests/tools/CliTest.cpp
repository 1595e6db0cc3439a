// The quenmora command-line tool, run as a separate process.
#include "CliRun.h"
#include "tests/support/PeriodEstimate.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

using Run = qm::test::CliRun;

// Each call starts the tool as a separate process and waits for it to finish.
Run runTool(const juce::StringArray& args) { return qm::test::runCli(args); }

// Fixture whose TemporaryFile names a folder; SetUp creates it so tests can write files into it.
class Cli : public ::testing::Test
{
protected:
    void SetUp() override { dir.getFile().createDirectory(); }
    juce::File file(const char* name) const { return dir.getFile().getChildFile(name); }

    // Renders with the given arguments (plus --out) and returns the left channel.
    std::vector<float> renderLeft(juce::StringArray args)
    {
        // Deleting first keeps an older take.wav from being read as this render's output when a
        // render fails.
        const auto out = file("take.wav");
        out.deleteFile();
        // "render" goes first as the command and --out last; callers pass only the sound and note
        // arguments.
        args.insert(0, "render");
        args.addArray({ "--out", out.getFullPathName() });
        const auto run = runTool(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Returns an empty vector if no file was written, so callers ASSERT it is non-empty.
        return qm::test::readLeftChannel(out);
    }

    juce::TemporaryFile dir;
};

// First sample at or after `from` whose level exceeds `threshold`; -1 if none.
int onsetAfter(const std::vector<float>& x, int from, float threshold)
{
    // from must be non-negative: a negative value would convert to a huge size_t and the loop
    // would find nothing.
    for (size_t i = static_cast<size_t>(from); i < x.size(); ++i)
        if (std::abs(x[i]) > threshold)
            return static_cast<int>(i);
    return -1;
}

TEST_F(Cli, ParamsListsEveryRow)
{
    const auto run = runTool({ "params" });
    ASSERT_EQ(run.exitCode, 0);
    auto lines = juce::StringArray::fromLines(run.output);
    // Without this the trailing newline would add a 120th empty row.
    lines.removeEmptyStrings(false); // the text ends with a newline
    // 119 rows, indexes 0 to 118, one per parameter.
    ASSERT_EQ(lines.size(), 119);
    // Rows are tab-separated, starting with the index and the id that --set takes.
    EXPECT_EQ(lines[0], "0\tmodel\tModel\tchoice\t0\t2\t2\t2.0|2.2|2.3");
    EXPECT_EQ(lines[77], "77\tvolume\tVolume\tfloat\t-40\t18\t0\tdB");
    EXPECT_EQ(lines[105], "105\tdltime\tDelay Time\tfloat\t10\t1500\t375\tms");
    EXPECT_EQ(lines[118], "118\tlegacy\tLegacy ROM\tswitch\t0\t1\t0\t");
}

TEST_F(Cli, HelpDocumentsEveryCommand)
{
    const auto run = runTool({ "--help" });
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word : { "params", "render", "screenshot", "--out", "--rate", "--block", "--seconds", "--tempo",
                              "--note", "--midi", "--channel", "--set" })
        EXPECT_TRUE(run.output.contains(word)) << word;
}

TEST_F(Cli, RenderWritesA24BitStereoWav)
{
    const auto out = file("c4.wav");
    const auto run =
        runTool({ "render", "--out", out.getFullPathName(), "--rate", "48000", "--block", "333", "--seconds", "0.5",
                  "--note", "60:100:0:0.25", "--set", "cutoff=50.5", "--set", "model=1" });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(out.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->numChannels, 2u);
    EXPECT_EQ(reader->bitsPerSample, 24u);
    EXPECT_EQ(reader->sampleRate, 48000.0);
    // 0.5 × 48000 = 24000 frames.
    EXPECT_EQ(reader->lengthInSamples, 24000);
}

TEST_F(Cli, BadInputFailsWithOneLineAndNoFile)
{
    const auto out = file("bad.wav");
    const auto missingMidi = file("missing.mid");
    const auto notMidi = file("not.mid");
    notMidi.replaceWithText("this is not a MIDI file");

    // Each case is one bad input: unknown id, value out of range, non-numeric, fractional choice,
    // velocity 0, non-numeric rate, channels outside 1 to 16, missing or non-MIDI file, no --out,
    // unknown option and unknown command.
    const juce::StringArray cases[] = {
        { "render", "--out", out.getFullPathName(), "--set", "nosuch=1" },
        { "render", "--out", out.getFullPathName(), "--set", "cutoff=99" },
        { "render", "--out", out.getFullPathName(), "--set", "cutoff=abc" },
        { "render", "--out", out.getFullPathName(), "--set", "model=1.5" },
        { "render", "--out", out.getFullPathName(), "--note", "60:0:0:1" },
        { "render", "--out", out.getFullPathName(), "--rate", "fast" },
        { "render", "--out", out.getFullPathName(), "--channel", "17" },
        { "render", "--out", out.getFullPathName(), "--channel", "0" },
        { "render", "--out", out.getFullPathName(), "--midi", missingMidi.getFullPathName() },
        { "render", "--out", out.getFullPathName(), "--midi", notMidi.getFullPathName() },
        { "render", "--seconds", "1" },
        { "render", "--out", out.getFullPathName(), "--bogus", "1" },
        { "frobnicate" },
    };
    for (const auto& args : cases)
    {
        const auto run = runTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.joinIntoString(" ");
        // trimEnd drops the trailing newline so a single message counts as exactly one line.
        EXPECT_EQ(juce::StringArray::fromLines(run.output.trimEnd()).size(), 1) << run.output;
        EXPECT_FALSE(out.exists()) << args.joinIntoString(" ");
        // No bad.wav.part may be left beside the output either.
        EXPECT_FALSE(out.getSiblingFile("bad.wav.part").exists());
    }
}

// --tempo is the host tempo the render reports: a synced delay's echo and a
// synced arpeggiator's steps follow it. A quarter note lasts 0.6 s at 100 bpm
// and 0.4 s at 150 bpm.
TEST_F(Cli, TempoReachesTheSyncedDelayAndArpeggiator)
{
    // A 0.05 s note (2205 samples) ends long before the echo or second step, so the first loud
    // sample after it marks the echo or step.
    const juce::StringArray shortNote { "--seconds", "1.2",   "--note", "60:127:0:0.05",
                                        "--set",     "e2r=0", "--set",  "e2a=0" };
    for (const double bpm : { 100.0, 150.0 })
    {
        // One quarter note in samples: 44100 × 60 / 100 = 26460 at 100 bpm, 44100 × 60 / 150 =
        // 17640 at 150 bpm.
        const int quarter = static_cast<int>(std::lround(44100.0 * 60.0 / bpm));

        auto delayArgs = shortNote;
        // With feedback 0 only one echo follows, expected one quarter note after the note.
        delayArgs.addArray({ "--tempo", juce::String(bpm), "--set", "dlon=1", "--set", "dlsync=1", "--set", "dldiv=8",
                             "--set", "dlfeed=0", "--set", "dlmix=100" });
        const auto echo = renderLeft(delayArgs);
        ASSERT_FALSE(echo.empty());
        // The search starts at 11025 samples (0.25 s), past the dry note; the tolerance of 441
        // samples is 10 ms.
        const int echoOnset = onsetAfter(echo, 44100 / 4, 0.01f);
        EXPECT_NEAR(echoOnset, quarter, 441) << bpm << " bpm: echo";

        const auto arp =
            renderLeft({ "--tempo", juce::String(bpm), "--seconds", "1.2", "--note", "60:127:0:1.2", "--set", "e2r=0",
                         "--set", "arpon=1", "--set", "arpsync=1", "--set", "arpdiv=0" });
        ASSERT_FALSE(arp.empty());
        // The first step sounds from the start for half a step; the second
        // step starts one quarter note in.
        const int secondStep = onsetAfter(arp, quarter * 3 / 4, 0.01f);
        EXPECT_NEAR(secondStep, quarter, 441) << bpm << " bpm: arpeggio";
    }
}

TEST_F(Cli, RenderPlaysAMidiFile)
{
    juce::MidiMessageSequence track;
    // 480 ticks is one quarter note, 0.5 s at writeMidiFile's 120 bpm; the 0.2 s render ends
    // before the note-off.
    track.addEvent(juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(90)), 0.0);
    track.addEvent(juce::MidiMessage::noteOff(1, 64), 480.0);
    const auto midiPath = file("song.mid");
    ASSERT_TRUE(qm::test::writeMidiFile(track, midiPath));
    const auto out = file("song.wav");
    const auto run =
        runTool({ "render", "--out", out.getFullPathName(), "--seconds", "0.2", "--midi", midiPath.getFullPathName() });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(out.existsAsFile());
}

// Two parts in one MIDI file, on channels 1 and 2: --channel picks one.
TEST_F(Cli, ChannelPicksOnePartOfAMidiFile)
{
    juce::MidiMessageSequence track;
    track.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0.0);
    // At writeMidiFile's 960 ticks a second, 240 ticks is 0.25 s and 960 is 1 s.
    track.addEvent(juce::MidiMessage::noteOff(1, 60), 240.0);
    track.addEvent(juce::MidiMessage::noteOn(2, 72, static_cast<juce::uint8>(100)), 960.0); // at 1 s
    track.addEvent(juce::MidiMessage::noteOff(2, 72), 1200.0);
    const auto midiPath = file("parts.mid");
    ASSERT_TRUE(qm::test::writeMidiFile(track, midiPath));
    const juce::StringArray common { "--seconds", "1.5", "--midi", midiPath.getFullPathName(), "--set", "e2r=0" };
    auto first = common, second = common;
    first.addArray({ "--channel", "1" });
    second.addArray({ "--channel", "2" });
    const auto one = renderLeft(first);
    const auto two = renderLeft(second);
    // 1.5 s × 44100 = 66150 frames, the default rate being 44100.
    ASSERT_EQ(one.size(), 66150u);
    ASSERT_EQ(two.size(), one.size());
    // Channel 2's note starts at 1 s, sample 44100.
    const int secondPart = 44100;
    EXPECT_GE(onsetAfter(one, 0, 0.01f), 0);
    EXPECT_LT(onsetAfter(one, 0, 0.01f), 441);
    // Nothing loud from 1 s on in channel 1's render shows channel 2's note was left out.
    EXPECT_EQ(onsetAfter(one, secondPart, 0.01f), -1);
    EXPECT_GE(onsetAfter(two, 0, 0.01f), secondPart);
    // The note on channel 2 must start within 10 ms (441 samples) of 1 s.
    EXPECT_LT(onsetAfter(two, 0, 0.01f), secondPart + 441);
}

// A note on member channel 2 bent by +12 semitones (a quarter of the
// members' 48): with --mpe it sounds an octave up, without it the bend is the
// sound's own half semitone.
TEST_F(Cli, MpeRendersEachNoteWithItsChannelsBend)
{
    juce::MidiMessageSequence track;
    // 8192 is the centre of the 14-bit wheel; adding 2048, a quarter of the upward range, gives
    // +12 of the 48 semitones.
    track.addEvent(juce::MidiMessage::pitchWheel(2, 8192 + 2048), 0.0);
    track.addEvent(juce::MidiMessage::noteOn(2, 57, static_cast<juce::uint8>(100)), 0.0);
    track.addEvent(juce::MidiMessage::noteOff(2, 57), 960.0);
    const auto midiPath = file("mpe.mid");
    ASSERT_TRUE(qm::test::writeMidiFile(track, midiPath));
    const juce::StringArray common { "--seconds", "0.6", "--midi", midiPath.getFullPathName() };
    auto zone = common;
    zone.add("--mpe");
    const auto bent = renderLeft(zone);
    const auto plain = renderLeft(common);
    // 0.6 s × 44100 = 26460 frames.
    ASSERT_EQ(bent.size(), 26460u);
    // A3 is 220 Hz: 200.5 samples a period; A4 100.2.
    EXPECT_NEAR(periodOf(bent, 8192, 4096, 60, 150), 100, 2);
    // Half a semitone above A3: 200.5 / 2^(0.5/12) ≈ 194.8 samples a period.
    EXPECT_NEAR(periodOf(plain, 8192, 4096, 150, 260), 195, 2); // half a semitone up
}

} // namespace

namespace {

TEST_F(Cli, WavetablePrintsSixtyFourWavesOf128Samples)
{
    // --tsv prints one line of samples per wave.
    const auto run = runTool({ "wavetable", "--model", "2", "--table", "32", "--bits", "2", "--tsv" });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto lines = juce::StringArray::fromLines(run.output);
    lines.removeEmptyStrings();
    // 64 waves, one line each.
    ASSERT_EQ(lines.size(), 64);
    for (const auto& line : lines)
        ASSERT_EQ(juce::StringArray::fromTokens(line, " ", "").size(), 128);
    // The default user table starts with a falling ramp from 127.
    EXPECT_TRUE(lines[0].startsWith("32512 32000 "));
}

TEST_F(Cli, WavetableDrawsAPicture)
{
    const auto png = file("table.png");
    const auto run = runTool({ "wavetable", "--model", "0", "--table", "3", "--png", png.getFullPathName() });
    ASSERT_EQ(run.exitCode, 0) << run.output;
    juce::MemoryBlock data;
    ASSERT_TRUE(png.loadFileAsData(data));
    ASSERT_GT(data.getSize(), 8u);
    // The file must start with the eight-byte PNG signature.
    EXPECT_EQ(std::memcmp(data.getData(), "\x89PNG\r\n\x1a\n", 8), 0);

    // Without --model, or with model 7, the command fails with exit code 2.
    EXPECT_EQ(runTool({ "wavetable", "--table", "3", "--tsv" }).exitCode, 2); // no model
    EXPECT_EQ(runTool({ "wavetable", "--model", "7", "--table", "3", "--tsv" }).exitCode, 2);
}

} // namespace

} // namespace qm::test
