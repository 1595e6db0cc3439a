// Per-note expression: each note started from a channel follows that
// channel's bend, pressure and slide alone, whatever the keyboard mode, and
// a note whose channel is neutral plays exactly as a plain note does.
#include "engine/Engine.h"
#include "tests/engine/SpectrumAnalysis.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm::test {

namespace {

namespace param = qm::param;
using qm::test::renderChunks;
using qm::test::setParam;

constexpr int32_t kSemitone = 256; // pitch units

double noteHz(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

const qm::Voice* voiceOf(const qm::Engine& e, int key)
{
    for (int i = 0; i < qm::kMaxVoices; ++i)
    {
        const qm::Voice& v = qm::EngineProbe(e).voice(i);
        if (v.active && !v.released && v.note == key)
            return &v;
    }
    return nullptr;
}

class NoteExpressionEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setParam(e, param::drift, 0);
        e.prepare(44100.0, 512);
    }

    qm::Engine e;
};

struct ModeCase
{
    const char* name;
    int keyMode;
    int unisonVoices;
};

class NeutralExpression : public ::testing::TestWithParam<ModeCase>
{};

// Notes from channels that carry no expression render bit for bit what
// plain notes render, in every keyboard mode.
TEST_P(NeutralExpression, RendersExactlyAsPlainNotes)
{
    auto play = [](bool fromChannels) {
        qm::Engine e;
        setParam(e, param::keymode, static_cast<float>(GetParam().keyMode));
        setParam(e, param::univ, static_cast<float>(GetParam().unisonVoices));
        setParam(e, param::atvca, 60);
        setParam(e, param::whlvcf, 60);
        e.prepare(44100.0, 512);
        e.setAftertouch(40);
        e.setModWheel(70);
        const int keys[] = { 48, 55, 60 };
        for (int i = 0; i < 3; ++i)
        {
            if (fromChannels)
                e.noteOnFromChannel(keys[i], 100, 2 + i);
            else
                e.noteOn(keys[i], 100);
        }
        auto r = qm::test::render(e, 8192);
        e.noteOff(55);
        const auto after = qm::test::render(e, 4096);
        r.left.insert(r.left.end(), after.left.begin(), after.left.end());
        return r.left;
    };
    const std::vector<float> plain = play(false);
    EXPECT_GT(*std::max_element(plain.begin(), plain.end()), 0.01f) << "the notes sound";
    EXPECT_EQ(play(true), plain);
}

INSTANTIATE_TEST_SUITE_P(Modes, NeutralExpression,
                         ::testing::Values(ModeCase { "poly", 0, 2 }, ModeCase { "dual", 1, 2 },
                                           ModeCase { "mono", 3, 2 }, ModeCase { "unison", 4, 4 }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoteExpressionEngine, EachNoteBendsByItsOwnChannel)
{
    e.noteOnFromChannel(60, 100, 2);
    e.noteOnFromChannel(64, 100, 3);
    e.noteOn(67, 100);
    renderChunks(e, 1);
    const int32_t pitch60 = voiceOf(e, 60)->oscPitch;
    const int32_t pitch64 = voiceOf(e, 64)->oscPitch;
    const int32_t pitch67 = voiceOf(e, 67)->oscPitch;

    e.setChannelPitch(2, 2 * kSemitone);
    e.setChannelPitch(3, -kSemitone);
    renderChunks(e, 1);
    EXPECT_EQ(voiceOf(e, 60)->oscPitch, pitch60 + 2 * kSemitone);
    EXPECT_EQ(voiceOf(e, 64)->oscPitch, pitch64 - kSemitone);
    EXPECT_EQ(voiceOf(e, 67)->oscPitch, pitch67) << "a plain note follows no channel";
}

// The bend reaches the sound: a fifth up from C4 sounds G4, band-limited
// for the pitch it plays.
TEST_F(NoteExpressionEngine, BentNoteSoundsAtItsNewPitch)
{
    setParam(e, param::cutoff, 63);
    setParam(e, param::e1vcf, 0);
    e.setChannelPitch(5, 7 * kSemitone);
    e.noteOnFromChannel(60, 100, 5);
    const auto r = qm::test::render(e, 44100 + 4096);
    const std::vector<float> tail(r.left.begin() + 4096, r.left.end());
    const double hz = qm::test::fundamentalNear(tail, 44100.0, noteHz(67));
    EXPECT_NEAR(1200 * std::log2(hz / noteHz(67)), 0.0, 1.0);
}

TEST_F(NoteExpressionEngine, PressureAndSlideMoveOnlyTheirOwnNote)
{
    setParam(e, param::atvca, -100); // pressure makes the note quieter
    setParam(e, param::whlvcf, 100); // slide opens the filter
    setParam(e, param::cutoff, 20);
    e.noteOnFromChannel(60, 100, 2);
    e.noteOnFromChannel(64, 100, 3);
    renderChunks(e, 400); // past the attack
    const int32_t level64 = voiceOf(e, 64)->ampLevel;
    const int32_t cutoff64 = voiceOf(e, 64)->cutoffValue;
    const int32_t level60 = voiceOf(e, 60)->ampLevel;

    e.setChannelPressure(2, 127);
    renderChunks(e, 1);
    EXPECT_LT(voiceOf(e, 60)->ampLevel, level60 * 3 / 4);
    EXPECT_EQ(voiceOf(e, 64)->ampLevel, level64);

    e.setChannelSlide(3, 127);
    renderChunks(e, 1);
    EXPECT_GT(voiceOf(e, 64)->cutoffValue, cutoff64 + 1000);
    EXPECT_EQ(voiceOf(e, 64)->ampLevel, level64) << "slide is not pressure";
}

// Two fingers in a one-voice mode: C4 on channel 2 bent a semitone, then E4
// on channel 3 bent three. Returns the pitch C4 played alone.
int32_t playTwoFingers(qm::Engine& e)
{
    e.setChannelPitch(2, kSemitone);
    e.setChannelPitch(3, 3 * kSemitone);
    e.noteOnFromChannel(60, 100, 2);
    renderChunks(e, 1);
    const int32_t first = voiceOf(e, 60)->oscPitch;
    e.noteOnFromChannel(64, 100, 3);
    renderChunks(e, 1);
    return first;
}

// One voice plays the newest key and carries the expression of the finger
// on it.
TEST_F(NoteExpressionEngine, MonoVoiceFollowsTheNewestKey)
{
    setParam(e, param::keymode, 3); // mono
    const int32_t first = playTwoFingers(e);
    EXPECT_EQ(voiceOf(e, 64)->oscPitch, first + (4 + 2) * kSemitone);
}

// A monophonic unison stack returns to the older key still held, and takes
// the expression of that key's finger again.
TEST_F(NoteExpressionEngine, UnisonStackReturnsWithTheOlderFingersBend)
{
    setParam(e, param::keymode, 4); // unison
    setParam(e, param::poly, 1);
    const int32_t first = playTwoFingers(e);
    e.noteOff(64);
    renderChunks(e, 1);
    ASSERT_NE(voiceOf(e, 60), nullptr);
    EXPECT_EQ(voiceOf(e, 60)->oscPitch, first);
}

TEST_F(NoteExpressionEngine, EveryUnisonVoiceOfANoteBendsTogether)
{
    setParam(e, param::keymode, 4); // unison
    setParam(e, param::univ, 4);
    e.noteOnFromChannel(60, 100, 9);
    renderChunks(e, 1);
    std::vector<int32_t> before;
    for (int i = 0; i < qm::kMaxVoices; ++i)
        if (qm::EngineProbe(e).voice(i).active)
            before.push_back(qm::EngineProbe(e).voice(i).oscPitch);
    ASSERT_EQ(before.size(), 4u);

    e.setChannelPitch(9, -12 * kSemitone);
    renderChunks(e, 1);
    size_t n = 0;
    for (int i = 0; i < qm::kMaxVoices; ++i)
    {
        if (qm::EngineProbe(e).voice(i).active)
        {
            EXPECT_EQ(qm::EngineProbe(e).voice(i).oscPitch, before[n] - 12 * kSemitone);
            ++n;
        }
    }
}

// A releasing note follows its finger's bend until the controller gives the
// channel to a new note; then it keeps the bend it had.
TEST_F(NoteExpressionEngine, ReleasedNoteKeepsItsBendWhenItsChannelMovesOn)
{
    setParam(e, param::e2r, 50); // a long release
    e.noteOnFromChannel(60, 100, 2);
    renderChunks(e, 1);
    const qm::Voice* released = voiceOf(e, 60);
    const int32_t plain = released->oscPitch;
    e.noteOff(60);
    e.setChannelPitch(2, 2 * kSemitone);
    renderChunks(e, 1);
    ASSERT_TRUE(released->active && released->released);
    EXPECT_EQ(released->oscPitch, plain + 2 * kSemitone);

    e.noteOnFromChannel(62, 100, 2);
    e.setChannelPitch(2, -5 * kSemitone); // the new note's finger slides
    renderChunks(e, 1);
    EXPECT_EQ(released->oscPitch, plain + 2 * kSemitone);
    EXPECT_EQ(voiceOf(e, 62)->oscPitch, plain + (2 - 5) * kSemitone);
}

TEST_F(NoteExpressionEngine, ResetReturnsEveryNoteToTheSharedControls)
{
    e.noteOnFromChannel(60, 100, 2);
    renderChunks(e, 1);
    const int32_t plain = voiceOf(e, 60)->oscPitch;
    e.setChannelPitch(2, 5 * kSemitone);
    renderChunks(e, 1);
    e.resetExpression();
    renderChunks(e, 1);
    EXPECT_EQ(voiceOf(e, 60)->oscPitch, plain);
}

} // namespace

} // namespace qm::test
