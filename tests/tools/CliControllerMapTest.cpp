// `quenmora render --cc-map`: a MIDI file's controllers move the parameters
// they are mapped to, from the controller's sample on; bad maps are refused
// before anything is written.
#include "CliRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

constexpr int kRate = 44100;
constexpr int kControllerSample = kRate / 2; // 120 bpm, 480 ticks: tick 480 is 0.5 s

class CliControllerMap : public ::testing::Test
{
protected:
    void SetUp() override { dir.getFile().createDirectory(); }
    juce::File file(const char* name) const { return dir.getFile().getChildFile(name); }

    // A held note, and controller 7 down to 0 half a second in.
    juce::File writeSong()
    {
        juce::MidiMessageSequence track;
        track.addEvent(juce::MidiMessage::noteOn(1, 57, static_cast<juce::uint8>(100)), 0.0);
        track.addEvent(juce::MidiMessage::controllerEvent(1, 7, 0), 480.0);
        track.addEvent(juce::MidiMessage::noteOff(1, 57), 960.0);
        const auto path = file("song.mid");
        EXPECT_TRUE(qm::test::writeMidiFile(track, path));
        return path;
    }

    std::vector<float> renderLeft(const juce::StringArray& extra)
    {
        const auto out = file("take.wav");
        out.deleteFile();
        juce::StringArray args { "render", "--out",  out.getFullPathName(),         "--seconds",
                                 "0.9",    "--midi", writeSong().getFullPathName(), "--set",
                                 "e2s=63" };
        args.addArray(extra);
        const auto run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return readLeftChannel(out);
    }

    juce::TemporaryFile dir;
};

double rms(const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += static_cast<double>(x[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
    return std::sqrt(sum / std::max(1, to - from));
}

// Controller 7 mapped to Volume turns the note down to the bottom of the
// range (-40 dB) at the controller's sample; before it the render is the same
// as one without the map, to the bit.
TEST_F(CliControllerMap, AMappedControllerMovesItsParameterAtItsPosition)
{
    const auto plain = renderLeft({});
    const auto mapped = renderLeft({ "--cc-map", "7:volume" });
    ASSERT_EQ(plain.size(), mapped.size());
    ASSERT_GT(plain.size(), static_cast<size_t>(kControllerSample + kRate / 4));

    size_t firstDifference = 0;
    while (firstDifference < plain.size() && plain[firstDifference] == mapped[firstDifference])
        ++firstDifference;
    EXPECT_GE(firstDifference, static_cast<size_t>(kControllerSample));
    EXPECT_LE(firstDifference, static_cast<size_t>(kControllerSample + 64));

    const int from = kControllerSample + kRate / 20;
    const int to = kControllerSample + kRate / 4;
    const double before = rms(plain, from, to);
    ASSERT_GT(before, 0.01);
    EXPECT_NEAR(20.0 * std::log10(rms(mapped, from, to) / before), -40.0, 1.0);
}

TEST_F(CliControllerMap, BadMapsAreRefusedWithoutAFile)
{
    const struct
    {
        const char* map;
        const char* message;
    } cases[] = {
        { "7", "--cc-map needs CC:PARAMID" },         { "128:volume", "bad controller '128'" },
        { "123:volume", "bad controller '123'" }, // all notes off is a host's stop, never mapped
        { "-1:volume", "bad controller '-1'" },       { "x:volume", "bad controller 'x'" },
        { "7:nosuch", "unknown parameter 'nosuch'" }, { "7:", "unknown parameter ''" },
    };
    const auto out = file("refused.wav");
    for (const auto& c : cases)
    {
        const auto run = runCli({ "render", "--out", out.getFullPathName(), "--seconds", "0.1", "--cc-map", c.map });
        EXPECT_NE(run.exitCode, 0) << c.map;
        EXPECT_TRUE(run.output.contains(c.message)) << c.map << ": " << run.output;
        EXPECT_FALSE(out.exists()) << c.map;
    }
}

} // namespace

} // namespace qm::test
