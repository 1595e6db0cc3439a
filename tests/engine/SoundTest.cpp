// Properties of the rendered sound, measured from the audio: pitch, aliasing
// and silence after release.
#include "engine/Engine.h"
#include "tests/engine/SpectrumAnalysis.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

namespace param = qm::param;
using qm::test::setParam;

double noteHz(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

// A plain, bright voice: the saw of the fixed waves, no sub oscillator, the
// filter open, no velocity or drift.
void plainSaw(qm::Engine& e, int bits)
{
    setParam(e, param::bits, static_cast<float>(bits));
    setParam(e, param::wavosc, 63);
    setParam(e, param::submode, 0);
    setParam(e, param::cutoff, 63);
    setParam(e, param::e1vcf, 0);
    setParam(e, param::anafilt, 0);
    setParam(e, param::velvca, 0);
}

std::vector<float> tail(const qm::test::StereoRender& r, size_t from)
{
    return std::vector<float>(r.left.begin() + static_cast<long>(from), r.left.end());
}

class SoundPitch : public ::testing::TestWithParam<double>
{};

TEST_P(SoundPitch, FundamentalWithinACentAcrossTheKeyboard)
{
    const double rate = GetParam();
    qm::Engine e;
    plainSaw(e, 1);
    e.prepare(rate, 512);
    for (int note : { 24, 31, 36, 45, 52, 60, 69, 76, 84, 93, 100, 108 })
    {
        e.noteOn(note, 100);
        const auto r = qm::test::render(e, static_cast<int>(rate) + 4096);
        e.allNotesOff(true);
        const double hz = qm::test::fundamentalNear(tail(r, 4096), rate, noteHz(note));
        EXPECT_NEAR(1200 * std::log2(hz / noteHz(note)), 0.0, 1.0) << "note " << note << " at " << rate;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SoundPitch, ::testing::Values(44100.0, 48000.0, 96000.0));

TEST(SoundPitch, TransposeTuneAndSemitonesMoveThePitch)
{
    qm::Engine e;
    plainSaw(e, 2);
    setParam(e, param::tune, 466.16f); // one semitone up
    setParam(e, param::transp, -12);
    setParam(e, param::semi1, 31); // a fifth up
    e.prepare(44100.0, 512);
    e.noteOn(60, 100);
    const auto r = qm::test::render(e, 44100 + 4096);
    const double expected = noteHz(60 + 1 - 12 + 7);
    const double hz = qm::test::fundamentalNear(tail(r, 4096), 44100.0, expected);
    EXPECT_NEAR(1200 * std::log2(hz / expected), 0.0, 1.0);
}

struct SweepCase
{
    const char* name;
    int bits;
    int table;
    float wave;
};

class SoundAliasing : public ::testing::TestWithParam<SweepCase>
{};

// A slow staircase sweep of one held voice, half a semitone a step, up to the
// top of the keyboard at 44100 Hz: at every step the energy off the harmonic
// series stays 60 dB below the signal.
TEST_P(SoundAliasing, BrightSweepKeepsAliasesSixtyDecibelsDown)
{
    const auto& c = GetParam();
    qm::Engine e;
    plainSaw(e, c.bits);
    setParam(e, param::wt, static_cast<float>(c.table));
    setParam(e, param::wavosc, c.wave);
    setParam(e, param::poly, 1);
    e.prepare(44100.0, 512);
    double worst = -200.0;
    int worstStep = 0;
    for (int step = 2 * 36; step <= 2 * 127; ++step)
    {
        const int note = step / 2;
        const double cents = (step % 2) * 50.0;
        setParam(e, param::tune, static_cast<float>(440.0 * std::exp2(cents / 1200.0)));
        e.noteOn(note, 127);
        const auto r = qm::test::render(e, 4096 + 8192);
        const double db = qm::test::offHarmonicDb(tail(r, 4096), 44100.0, noteHz(note) * std::exp2(cents / 1200.0));
        if (db > worst)
        {
            worst = db;
            worstStep = step;
        }
        EXPECT_LT(db, -60.0) << c.name << ": note " << note << " + " << cents << " cents";
    }
    RecordProperty("worstOffHarmonicDb", std::to_string(worst) + " at step " + std::to_string(worstStep));
}

INSTANTIATE_TEST_SUITE_P(Waves, SoundAliasing,
                         ::testing::Values(SweepCase { "Saw8Bit", 0, 0, 63.0f }, SweepCase { "SawClean", 2, 0, 63.0f },
                                           SweepCase { "SquareSaw12Bit", 1, 15, 30.0f },
                                           SweepCase { "SawSweep12Bit", 1, 6, 0.0f }),
                         [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST(SoundRelease, ReleasingANoteReturnsTheOutputToExactZero)
{
    qm::Engine e;
    setParam(e, param::e2r, 10);
    e.prepare(44100.0, 512);
    e.noteOn(60, 100);
    qm::test::render(e, 22050);
    e.noteOff(60);
    qm::test::renderChunksUntilNoVoice(e, 16000);
    ASSERT_EQ(e.getActiveVoices(), 0);
    // The output stage's DC blocker lets go of the last offset within a
    // second; from then on every sample is exactly zero.
    qm::test::render(e, 44100);
    const auto silent = qm::test::render(e, 8192);
    for (size_t i = 0; i < silent.left.size(); ++i)
    {
        ASSERT_EQ(silent.left[i], 0.0f) << i;
        ASSERT_EQ(silent.right[i], 0.0f) << i;
    }
}

TEST(SoundDefault, MiddleCIsACleanC4)
{
    qm::Engine e;
    e.prepare(44100.0, 512);
    e.noteOn(60, 100);
    const auto r = qm::test::render(e, 44100);
    double peak = 0, energy = 0;
    for (size_t i = 0; i < r.left.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(r.left[i]));
        ASSERT_EQ(r.left[i], r.right[i]) << "a single centred voice";
        peak = std::max(peak, static_cast<double>(std::fabs(r.left[i])));
        energy += r.left[i] * r.left[i];
    }
    const double rms = std::sqrt(energy / r.left.size());
    EXPECT_LT(peak, 0.75) << "below the soft clip";
    EXPECT_GT(rms, 0.05);
    const double hz = qm::test::fundamentalNear(tail(r, 8192), 44100.0, noteHz(60));
    EXPECT_NEAR(1200 * std::log2(hz / noteHz(60)), 0.0, 1.0);
}

} // namespace

} // namespace qm::test
