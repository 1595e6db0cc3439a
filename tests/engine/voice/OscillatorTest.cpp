#include "engine/voice/Oscillator.h"
#include "engine/voice/RateTables.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm::test {

namespace {

using qm::chooseLevel;
using qm::pitchToIncrement;

int64_t noteZeroAt(int internalRate)
{
    qm::RateTables t;
    t.build(internalRate / 2.0, internalRate);
    return static_cast<int64_t>(t.noteZeroIncrement);
}

double incrementToHz(uint32_t inc, int rate) { return inc / 4294967296.0 * rate; }

TEST(OscillatorPitch, TablesHoldTheirDefinitions)
{
    EXPECT_EQ(qm::expTable()[0], 65536u);
    EXPECT_EQ(qm::expTable()[512], 92682u);
    EXPECT_EQ(qm::expTable()[1024], 131072u);
    EXPECT_EQ(qm::log2Table()[0], 0);
    EXPECT_EQ(qm::log2Table()[128], 150);
    EXPECT_EQ(qm::log2Table()[256], 256);
    const int32_t detune[8] = { 0, 8, 15, 31, 61, 1792, 3072, 6144 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(qm::subDetuneTable[i], detune[i]);
}

TEST(OscillatorPitch, PitchZeroIsMidiNoteZero)
{
    const int64_t b = noteZeroAt(88200);
    const uint32_t inc = pitchToIncrement(0, b);
    EXPECT_NEAR(incrementToHz(inc, 88200), 8.1757989156, 1e-5 * 8.18);
}

// The exponential table steps in 3/256 semitone, so notes whose pitch is not
// a multiple of 3 units round down by up to 2 units: 0.78 cent flat at most.
TEST(OscillatorPitch, EverySemitoneIsWithinACentOfEqualTemperament)
{
    const int64_t b = noteZeroAt(88200);
    for (int note = 0; note <= 135; ++note)
    {
        const double hz = incrementToHz(pitchToIncrement(note * 256, b), 88200);
        const double expected = 440.0 * std::exp2((note - 69) / 12.0);
        const double cents = 1200.0 * std::log2(hz / expected);
        EXPECT_LE(cents, 0.01) << note;
        EXPECT_GE(cents, -0.8) << note;
    }
}

TEST(OscillatorPitch, FinePitchStepsOfThreeUnits)
{
    const int64_t b = noteZeroAt(88200);
    // The exponential table has 1024 steps per octave: pitches 3 units apart
    // differ, pitches within one step do not.
    EXPECT_EQ(pitchToIncrement(15360, b), pitchToIncrement(15362, b));
    EXPECT_LT(pitchToIncrement(15360, b), pitchToIncrement(15363, b));
}

TEST(OscillatorPitch, IncrementsAreClamped)
{
    const int64_t b = noteZeroAt(88200);
    EXPECT_EQ(pitchToIncrement(34560, b), pitchToIncrement(40000, b));
    EXPECT_EQ(pitchToIncrement(-500, b), pitchToIncrement(0, b));
    // At a low internal rate the top pitches pass half the rate: limited.
    const int64_t slow = noteZeroAt(16000);
    EXPECT_EQ(pitchToIncrement(34560, slow), 2147483647u);
    EXPECT_LE(pitchToIncrement(30000, slow), 2147483647u);
}

TEST(OscillatorLevels, LevelZeroUpToItsOctaveThenFadesIn)
{
    // Oversampled: level 0 holds up to an increment of 2^20 (f = fs / 4096).
    EXPECT_EQ(chooseLevel(0, true).level, 0);
    EXPECT_EQ(chooseLevel(3, true).level, 0);
    EXPECT_EQ(chooseLevel(1u << 20, true).level, 0);
    EXPECT_EQ(chooseLevel(1u << 20, true).fade, 0);
    const auto justAbove = chooseLevel((1u << 20) + (1u << 12), true);
    EXPECT_EQ(justAbove.level, 1);
    EXPECT_EQ(justAbove.fade, 255) << "at the boundary the richer level dominates";
    const auto octaveUp = chooseLevel(1u << 21, true);
    EXPECT_EQ(octaveUp.level, 1);
    EXPECT_EQ(octaveUp.fade, 0);
    const auto next = chooseLevel((1u << 21) + (1u << 13), true);
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(next.fade, 255);
    // Half way through the octave the fade is about half.
    const auto middle = chooseLevel(static_cast<uint32_t>(std::lround(std::exp2(21.5))), true);
    EXPECT_EQ(middle.level, 2);
    EXPECT_NEAR(middle.fade, 128, 1);
}

TEST(OscillatorLevels, TopLevelAndPlainRate)
{
    EXPECT_EQ(chooseLevel(1u << 29, true).level, 9);
    EXPECT_EQ(chooseLevel(1u << 29, true).fade, 0);
    EXPECT_EQ(chooseLevel(2147483647u, true).level, 9);
    // Without oversampling everything moves one octave: 2^21 is still level 0.
    EXPECT_EQ(chooseLevel(1u << 21, false).level, 0);
    EXPECT_EQ(chooseLevel((1u << 21) + (1u << 13), false).level, 1);
}

TEST(OscillatorLevels, HighestHarmonicStaysBelowAnEighthOfTheRate)
{
    // 8-bit sets: level k holds 512 >> k harmonics. Oversampled, the level in
    // use keeps them at or below fs / 8 and the faded-in richer level at or
    // below fs / 4 (the host's Nyquist).
    int limited = 0;
    int faded = 0;
    for (double e = 8.0; e < 31.0; e += 0.01)
    {
        const uint32_t inc = static_cast<uint32_t>(std::exp2(e));
        const auto c = chooseLevel(inc, true);
        const double top = (512 >> c.level) * static_cast<double>(inc);
        if (c.level < 9)
        {
            ++limited;
            EXPECT_LE(top, 4294967296.0 / 8 * 1.0001) << e;
        }
        if (c.fade > 0)
        {
            ++faded;
            EXPECT_LE(2 * top, 4294967296.0 / 4 * 1.0001) << e;
        }
    }
    // Both rules were exercised over a good part of the sweep.
    EXPECT_GT(limited, 500);
    EXPECT_GT(faded, 500);
}

// A set whose level k of wave w is the constant 100 * w + 10 * k, and whose
// level tables of wave 0 are ramps for the interpolation check.
std::shared_ptr<qm::WaveSet> constantSet(int offset = 0)
{
    return qm::test::makeTestWaveSet([offset](int w, int k, int i, int length) {
        if (w == 0 && k == 0)
            return static_cast<int16_t>(i * 4 - length * 2); // a ramp -1024..1020 over 512
        return static_cast<int16_t>(offset + 100 * w + 10 * k);
    });
}

TEST(OscillatorRead, InterpolatesBetweenSamplesAndDoubles)
{
    const auto set = constantSet();
    // Phase in the middle between samples 256 and 257 of the ramp.
    const uint32_t phase = (256u << 23) + (1u << 22);
    EXPECT_EQ(qm::readWave(*set, 0, 0, 0, phase), (0 + 2) * 2);
    EXPECT_EQ(qm::readWave(*set, 0, 0, 0, 0), -1024 * 2);
    // Past the last sample the guard (the first sample) closes the cycle.
    const uint32_t last = (511u << 23) + (1u << 22);
    EXPECT_EQ(qm::readWave(*set, 0, 0, 0, last), ((1020 + -1024) / 2) * 2);
}

TEST(OscillatorRead, FadesTowardTheRicherLevel)
{
    const auto set = constantSet();
    // Level 3 of wave 5 = 530, level 2 = 520; fade 128 of 256 toward level 2.
    EXPECT_EQ(qm::readWave(*set, 5, 3, 128, 12345), 1060 + (((1040 - 1060) * 128) >> 8));
    EXPECT_EQ(qm::readWave(*set, 5, 3, 0, 12345), 1060);
    EXPECT_EQ(qm::readWave(*set, 5, 0, 200, 12345), 1000) << "level 0 has nothing richer";
}

TEST(OscillatorRows, NeighbourBlendAndVintageSteps)
{
    const auto main = constantSet();
    const auto upper = constantSet(5000);
    auto rows = qm::selectWaveRows(10 * 256 + 64, *main, *upper, false, false);
    EXPECT_EQ(rows.wave[0], 10);
    EXPECT_EQ(rows.wave[1], 11);
    EXPECT_EQ(rows.blend, 64);
    rows = qm::selectWaveRows(10 * 256 + 64, *main, *upper, false, true);
    EXPECT_EQ(rows.blend, 0) << "vintage plays whole waves";
    rows = qm::selectWaveRows(63 * 256, *main, *upper, false, false);
    EXPECT_EQ(rows.wave[1], 63) << "the last wave is its own neighbour";
    EXPECT_EQ(rows.set[1], main.get());
}

TEST(OscillatorRows, UpperWavesContinueAfterWave63AndWrap)
{
    const auto main = constantSet();
    const auto upper = constantSet(5000);
    auto rows = qm::selectWaveRows(63 * 256 + 1, *main, *upper, true, false);
    EXPECT_EQ(rows.set[0], main.get());
    EXPECT_EQ(rows.wave[0], 63);
    EXPECT_EQ(rows.set[1], upper.get());
    EXPECT_EQ(rows.wave[1], 0);
    rows = qm::selectWaveRows(127 * 256 + 1, *main, *upper, true, false);
    EXPECT_EQ(rows.set[0], upper.get());
    EXPECT_EQ(rows.wave[0], 63);
    EXPECT_EQ(rows.set[1], main.get());
    EXPECT_EQ(rows.wave[1], 0);
    // Not in use: positions past wave 63 stay on wave 63.
    rows = qm::selectWaveRows(100 * 256, *main, *upper, false, false);
    EXPECT_EQ(rows.set[0], main.get());
    EXPECT_EQ(rows.wave[0], 63);
}

TEST(OscillatorRows, BlendsNeighbourWavesByTheFraction)
{
    const auto main = constantSet();
    const auto upper = constantSet(5000);
    const qm::LevelChoice level { 4, 0 };
    int64_t acc[1] = { 0 };
    uint32_t phase = 0;
    auto taps = qm::oscillatorTaps(qm::selectWaveRows(20 * 256 + 128, *main, *upper, false, false), level);
    qm::runOscillator(taps, phase, 0, 32767, acc, 1);
    // Wave 20 level 4 = 2040, wave 21 = 2140: doubled 4080 and 4280, half way.
    EXPECT_EQ(acc[0], 32767LL * (4080 + ((200 * 128) >> 8)));

    acc[0] = 0;
    taps = qm::oscillatorTaps(qm::selectWaveRows(20 * 256 + 128, *main, *upper, false, true), level);
    qm::runOscillator(taps, phase, 0, 32767, acc, 1);
    EXPECT_EQ(acc[0], 32767LL * 4080) << "vintage: whole wave 20";
}

TEST(OscillatorRows, SkippingTheNeighbourIsExactWhenTheBlendIsZero)
{
    const auto set = qm::test::makeTestWaveSet(
        [](int w, int k, int i, int length) {
            return static_cast<int16_t>(
                std::lround(20000 * std::sin(2 * 3.14159265358979323846 * i * (w + 1) / length) / (k + 1)));
        },
        [](int k) { return k < 3 ? 11 - k : 9; });
    const qm::LevelChoice level = chooseLevel(4000000, true);
    auto taps = qm::oscillatorTaps(qm::selectWaveRows(7 * 256, *set, *set, false, false), level);
    ASSERT_EQ(taps.blend, 0);
    int64_t a[64] = {}, b[64] = {};
    uint32_t pa = 12345, pb = 12345;
    ASSERT_NE(taps.plain[0].fracShift, taps.rich[0].fracShift);
    qm::runOscillator<true, false>(taps, pa, 4000000, 20000, a, 64);
    qm::runOscillator<false, false>(taps, pb, 4000000, 20000, b, 64);
    EXPECT_EQ(pa, pb);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(a[i], b[i]);
}

TEST(OscillatorRows, SpecialisedReadsMatchTheGeneralOne)
{
    // Levels 0..2 of different lengths, 3..9 of one; blends on and off; a
    // neighbour from a set of other lengths.
    const auto set = qm::test::makeTestWaveSet(
        [](int w, int k, int i, int length) {
            return static_cast<int16_t>(
                std::lround(20000 * std::sin(2 * 3.14159265358979323846 * i * (w + 1) / length) / (k + 1)));
        },
        [](int k) { return k < 3 ? 11 - k : 9; });
    const auto other = qm::test::makeTestWaveSet(
        [](int w, int, int i, int length) {
            return static_cast<int16_t>((i * 977 + w * 31) % 4000 - 2000 + length / 1024);
        },
        [](int k) { return k < 5 ? 13 - k : 9; });
    for (uint32_t inc : { 300000u, 4000000u, 90000000u })
        for (int32_t position : { 7 * 256, 7 * 256 + 99, 63 * 256 + 10 })
            for (bool mixedSets : { false, true })
            {
                const qm::LevelChoice level = chooseLevel(inc, true);
                const auto rows = qm::selectWaveRows(position, *set, mixedSets ? *other : *set, mixedSets, false);
                const auto taps = qm::oscillatorTaps(rows, level);
                int64_t fast[64] = {}, general[64] = {};
                uint32_t pf = 777, pg = 777;
                qm::runOscillator(taps, pf, inc, 12345, fast, 64);
                qm::runOscillatorAnyLengths(taps, pg, inc, 12345, general, 64);
                if (taps.blend == 0)
                {
                    // The general loop always blends; with a zero blend it must agree too.
                    ASSERT_EQ(pf, pg);
                }
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ(fast[i], general[i]) << inc << " " << position << " " << mixedSets << " " << i;
            }
}

TEST(OscillatorMix, WeightsFollowModelSubModeAndMix)
{
    auto w = qm::oscillatorWeights(2, 1, 50.0f);
    EXPECT_TRUE(w.subRuns);
    EXPECT_EQ(w.sub, 16383);
    EXPECT_EQ(w.wave, 16384);
    w = qm::oscillatorWeights(2, 0, 50.0f);
    EXPECT_FALSE(w.subRuns) << "\"Off\"";
    EXPECT_EQ(w.wave, 32767);
    w = qm::oscillatorWeights(0, 2, 100.0f);
    EXPECT_FALSE(w.subRuns) << "model \"2.0\" has no sub oscillator";
    EXPECT_EQ(w.wave, 32767);
    EXPECT_EQ(w.sub, 0);
    w = qm::oscillatorWeights(1, 3, 100.0f);
    EXPECT_EQ(w.sub, 32767);
    EXPECT_EQ(w.wave, 0);
}

TEST(OscillatorMix, Model20IgnoresTheSubControls)
{
    auto renderWith = [](float subMode, float mix) {
        qm::Engine e;
        e.params[qm::param::model] = 0;
        e.params[qm::param::submode] = subMode;
        e.params[qm::param::oscmix] = mix;
        e.params[qm::param::wavsub] = 40;
        e.prepare(44100.0, 256);
        e.noteOn(57, 100);
        return qm::test::render(e, 4096).left;
    };
    const auto off = renderWith(0, 50);
    const auto offset = renderWith(1, 100);
    const auto env3 = renderWith(3, 70);
    EXPECT_EQ(off, offset);
    EXPECT_EQ(off, env3);
    double energy = 0;
    for (float x : off)
        energy += x * x;
    EXPECT_GT(energy, 1.0);
}

TEST(OscillatorMix, OneSampleAtATimeMatchesTheChunk)
{
    const auto set = qm::test::makeTestWaveSet(
        [](int w, int k, int i, int length) {
            return static_cast<int16_t>(
                std::lround(15000 * std::sin(2 * 3.14159265358979323846 * i * (w % 5 + 1) / length) / (k + 1)));
        },
        [](int k) { return k < 3 ? 11 - k : 9; });
    qm::Voice a;
    a.oscInc = 3000000;
    a.subInc = 1500000;
    a.oscPhase = 99;
    a.subPhase = 12345;
    qm::VoiceOscillators o;
    o.wave =
        qm::oscillatorTaps(qm::selectWaveRows(12 * 256 + 77, *set, *set, false, false), chooseLevel(a.oscInc, true));
    o.sub = qm::oscillatorTaps(qm::selectWaveRows(40 * 256, *set, *set, false, false), chooseLevel(a.subInc, true));
    o.weights = qm::oscillatorWeights(2, 1, 30.0f);
    qm::Voice b = a;

    int64_t acc[64] = {};
    qm::runOscillator(o.wave, b.oscPhase, b.oscInc, o.weights.wave, acc, 64);
    qm::runOscillator(o.sub, b.subPhase, b.subInc, o.weights.sub, acc, 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(qm::oscillatorSample(a, o), static_cast<int32_t>(acc[i] >> 15)) << i;
    EXPECT_EQ(a.oscPhase, b.oscPhase);
    EXPECT_EQ(a.subPhase, b.subPhase);

    // Without a sub oscillator the wave plays at full weight and the sub
    // phase still moves on.
    o.weights = qm::oscillatorWeights(0, 1, 30.0f);
    const uint32_t subPhase = a.subPhase;
    qm::oscillatorSample(a, o);
    EXPECT_EQ(a.subPhase, subPhase + a.subInc);
}

} // namespace

} // namespace qm::test
