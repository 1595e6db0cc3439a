#include "effects/Chorus.h"
#include "tests/effects/EffectTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm::test {

namespace {

using qm::test::Stereo;

qm::ChorusSettings chorusSettings(int mode, float depth, float rate = 40.0f, float mix = 100.0f)
{
    qm::ChorusSettings c;
    c.mode = static_cast<qm::ChorusMode>(mode);
    c.depth = depth;
    c.rate = rate;
    c.mix = mix;
    return c;
}

Stereo runChorus(const Stereo& input, const qm::ChorusSettings& c, double rate = 44100.0)
{
    qm::Chorus chorus;
    chorus.prepare(rate);
    Stereo s = input;
    qm::test::runInBlocks(s, 0, s.size(), 512, [&](int32_t* l, int32_t* r, int n) { chorus.process(l, r, n, c); });
    return s;
}

// ---------------------------------------------------------------------------
// With no depth the taps sit still at the centre delay.

struct FixedDelayCase
{
    int mode;
    double rate;
    double milliseconds;
};

class ChorusFixedDelay : public ::testing::TestWithParam<FixedDelayCase>
{};

TEST_P(ChorusFixedDelay, ZeroDepthDelaysAnImpulseByTheCentreTime)
{
    const FixedDelayCase c = GetParam();
    const double expected = c.milliseconds * 0.001 * c.rate;
    const int gap = static_cast<int>(c.rate * 0.4); // the LFOs move on in between
    const int length = 2 * gap;
    const int32_t amplitude = 1 << 18;

    Stereo input(length);
    for (int at : { 0, gap })
    {
        input.left[static_cast<size_t>(at)] = amplitude;
        input.right[static_cast<size_t>(at)] = amplitude;
    }
    const Stereo out = runChorus(input, chorusSettings(c.mode, 0.0f, 100.0f), c.rate);

    for (const std::vector<int32_t>* ch : { &out.left, &out.right })
    {
        // Both echoes land at the centre delay, interpolated between two samples.
        EXPECT_NEAR(qm::test::centroid(*ch, 1, gap), expected, 0.01);
        EXPECT_NEAR(qm::test::centroid(*ch, gap + 1, length), gap + expected, 0.01);
        const int whole = static_cast<int>(expected);
        for (int i = 1; i < gap; ++i)
        {
            if (i == whole || i == whole + 1)
                continue;
            ASSERT_EQ((*ch)[static_cast<size_t>(i)], 0) << "sample " << i;
        }
        // No movement: the second echo is an exact copy of the first.
        for (int i = 1; i < gap; ++i)
            ASSERT_EQ((*ch)[static_cast<size_t>(i)], (*ch)[static_cast<size_t>(gap + i)]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ChorusFixedDelay,
                         ::testing::Values(FixedDelayCase { 0, 44100.0, 3.5 }, FixedDelayCase { 1, 44100.0, 3.5 },
                                           FixedDelayCase { 2, 44100.0, 3.5 }, FixedDelayCase { 3, 44100.0, 6.0 },
                                           FixedDelayCase { 0, 48000.0, 3.5 }, FixedDelayCase { 3, 96000.0, 6.0 }));

// At full mix the dry part keeps 3/4 of its level; the wet tap adds at unity.
TEST(Chorus, FullMixKeepsThreeQuartersOfTheDrySignal)
{
    const int32_t amplitude = 1 << 20;
    const Stereo out = runChorus(qm::test::impulse(1000, amplitude, amplitude / 2), chorusSettings(0, 0.0f));
    const int32_t w = 32767; // trunc(100 * 327.67)
    EXPECT_EQ(out.left[0], amplitude - ((int64_t { w } * amplitude) >> 17));
    EXPECT_EQ(out.right[0], amplitude / 2 - ((int64_t { w } * (amplitude / 2)) >> 17));
    // The wet tap carries the mono sum (left + right) / 2 at the delay.
    const double wet = qm::test::sum(out.left, 1, 1000);
    EXPECT_NEAR(wet, 0.75 * amplitude * w / 32768.0, 4.0);
    EXPECT_NEAR(qm::test::sum(out.right, 1, 1000), wet, 4.0);
}

// ---------------------------------------------------------------------------
// Moving taps, measured with a ramp: a linearly interpolated read of a ramp
// returns exactly the ramp value at the delayed time, so the instantaneous
// delay of each channel can be read back from the output.

constexpr int32_t kSlope = 256; // ramp step per sample

struct DelayTrack
{
    std::vector<double> left; // delay in samples, per output sample
    std::vector<double> right;
};

DelayTrack trackDelays(const qm::ChorusSettings& p, int length, double rate = 44100.0)
{
    Stereo input(length);
    for (int i = 0; i < length; ++i)
        input.left[static_cast<size_t>(i)] = input.right[static_cast<size_t>(i)] = kSlope * i;
    const Stereo out = runChorus(input, p, rate);
    const int64_t w = static_cast<int64_t>(p.mix * 327.67);

    DelayTrack t;
    for (int i = 0; i < length; ++i)
    {
        const int64_t x = input.left[static_cast<size_t>(i)];
        for (int ch = 0; ch < 2; ++ch)
        {
            const int64_t y = ch == 0 ? out.left[static_cast<size_t>(i)] : out.right[static_cast<size_t>(i)];
            const double wet = static_cast<double>(y - x + ((w * x) >> 17)) * 32768.0 / static_cast<double>(w);
            (ch == 0 ? t.left : t.right).push_back(i - wet / kSlope);
        }
    }
    return t;
}

struct SweepCase
{
    int mode;
    float depth;
    float rate;
    double swingMs; // largest distance of a tap from the centre
    double lfoHz;   // rate of the first LFO
};

class ChorusSweep : public ::testing::TestWithParam<SweepCase>
{};

TEST_P(ChorusSweep, TapsSwingAroundTheCentreInOppositeDirections)
{
    const SweepCase c = GetParam();
    const double fs = 44100.0;
    const int length = static_cast<int>(fs * 2.5 / c.lfoHz) + 1000;
    const DelayTrack t = trackDelays(chorusSettings(c.mode, c.depth, c.rate), length);
    const double centre = 3.5 * 0.001 * fs;
    const double swing = c.swingMs * 0.001 * fs;

    const int settle = 1000; // the line must first hold enough of the ramp
    double lo = 1e9;
    double hi = -1e9;
    for (int i = settle; i < length; ++i)
    {
        const double dl = t.left[static_cast<size_t>(i)];
        const double dr = t.right[static_cast<size_t>(i)];
        ASSERT_NEAR(dl + dr, 2.0 * centre, 0.05) << "sample " << i;
        lo = std::min(lo, dl);
        hi = std::max(hi, dl);
    }
    EXPECT_NEAR(hi, centre + swing, 0.3);
    EXPECT_NEAR(lo, centre - swing, 0.3);

    // One LFO period: the left delay is back at its minimum after 1 / lfoHz
    // seconds. Find the minima in the first and second period.
    const int period = static_cast<int>(fs / c.lfoHz);
    auto argmin = [&](int from, int to) {
        return static_cast<int>(std::min_element(t.left.begin() + from, t.left.begin() + to) - t.left.begin());
    };
    const int firstMin = argmin(settle, settle + period);
    const int secondMin = argmin(firstMin + period / 2, firstMin + period + period / 2);
    EXPECT_NEAR(secondMin - firstMin, period, period * 0.01);
}

// Depth 50 is one times the nominal depth; rate 40 is the nominal rate, each
// 30 above doubles it. "I+II" uses half of the first LFO's depth plus the
// faster second LFO, so its swing is 1.85 / 2 + 0.35 ms and the slow minimum
// is spoiled by the fast LFO; only the extremes are checked there.
INSTANTIATE_TEST_SUITE_P(Modes, ChorusSweep,
                         ::testing::Values(SweepCase { 0, 50.0f, 40.0f, 1.85, 0.513 },
                                           SweepCase { 1, 50.0f, 40.0f, 1.85, 0.863 },
                                           SweepCase { 0, 25.0f, 70.0f, 0.925, 1.026 },
                                           SweepCase { 1, 90.0f, 10.0f, 3.33, 0.4315 }));

TEST(Chorus, DualModeHalvesTheSlowDepthAndAddsAFastLfo)
{
    const double fs = 44100.0;
    const int length = static_cast<int>(fs * 2.5);
    const DelayTrack t = trackDelays(chorusSettings(2, 50.0f), length);
    const double centre = 3.5 * 0.001 * fs;
    double lo = 1e9;
    double hi = -1e9;
    int turns = 0; // direction changes of the left delay: the 9.75 Hz LFO shows
    for (int i = 1000; i < length; ++i)
    {
        const double dl = t.left[static_cast<size_t>(i)];
        ASSERT_NEAR(dl + t.right[static_cast<size_t>(i)], 2.0 * centre, 0.05);
        lo = std::min(lo, dl);
        hi = std::max(hi, dl);
        if (i % 64 == 0 && i >= 1128)
        {
            const double before = t.left[static_cast<size_t>(i - 64)] - t.left[static_cast<size_t>(i - 128)];
            const double now = dl - t.left[static_cast<size_t>(i - 64)];
            turns += (before > 0) != (now > 0);
        }
    }
    const double swing = (1.85 / 2 + 0.35) * 0.001 * fs;
    EXPECT_NEAR(hi, centre + swing, 0.5);
    EXPECT_NEAR(lo, centre - swing, 0.5);
    // About 2 * 9.75 turns per second over 2.5 s (a slow LFO alone gives ~2).
    EXPECT_GT(turns, 35);
    EXPECT_LT(turns, 60);
}

// At the top of the depth range the first LFO of "I" and "II" swings farther
// (3.7 ms) than the centre delay (3.5 ms). The tap then stops at the newest
// sample instead of wrapping round to the far end of the line.
TEST(Chorus, DeepestSweepNeverReadsAheadOfTheNewestSample)
{
    const double fs = 44100.0;
    const int length = static_cast<int>(fs * 2.2);
    const DelayTrack t = trackDelays(chorusSettings(0, 100.0f), length);
    const double centre = 3.5 * 0.001 * fs;
    const double swing = 3.7 * 0.001 * fs;
    double lo = 1e9;
    double hi = -1e9;
    for (int i = 1000; i < length; ++i)
        for (double d : { t.left[static_cast<size_t>(i)], t.right[static_cast<size_t>(i)] })
        {
            ASSERT_GE(d, -0.01) << "sample " << i;
            ASSERT_LE(d, centre + swing + 0.1) << "sample " << i;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    EXPECT_NEAR(lo, 0.0, 0.01);
    EXPECT_NEAR(hi, centre + swing, 0.3);
}

// ---------------------------------------------------------------------------
// Ensemble: three taps of one line, a third of an LFO cycle apart; left takes
// tap 0, right tap 2, both share half of tap 1, and each subtracts a quarter
// of the other side's tap.

TEST(Chorus, EnsembleAtZeroDepthSumsThreeEqualTaps)
{
    const int32_t amplitude = 1 << 20;
    const Stereo out = runChorus(qm::test::impulse(2000, amplitude, amplitude), chorusSettings(3, 0.0f));
    // The three taps coincide: 1 + 1/2 - 1/4 = 1.25 times the line on both sides.
    EXPECT_NEAR(qm::test::sum(out.left, 1, 2000), 1.25 * amplitude * 32767.0 / 32768.0, 8.0);
    EXPECT_EQ(out.left, out.right);
}

TEST(Chorus, EnsembleSpreadsThreeTapsAcrossTheChannels)
{
    // With a ramp, each tap reads ramp(n - D_j), so
    //   wetL = ramp * 1.25 - slope * (D0 + D1 / 2 - D2 / 4)
    //   wetR = ramp * 1.25 - slope * (D2 + D1 / 2 - D0 / 4).
    // Their difference is 1.25 * slope * (D2 - D0): the outer taps move apart
    // and together, so the channels differ, while at zero depth they match.
    const double fs = 44100.0;
    const int length = static_cast<int>(fs * 2.0);
    Stereo input(length);
    for (int i = 0; i < length; ++i)
        input.left[static_cast<size_t>(i)] = input.right[static_cast<size_t>(i)] = kSlope * i;

    const Stereo out = runChorus(input, chorusSettings(3, 100.0f));
    const double maxOuterGap = 2.0 * (2.4 + 0.36) * 0.001 * fs; // both taps at opposite extremes
    double largest = 0.0;
    for (int i = 1000; i < length; ++i)
    {
        const double diff = static_cast<double>(out.right[static_cast<size_t>(i)] - out.left[static_cast<size_t>(i)]);
        const double gap = diff * 32768.0 / 32767.0 / (1.25 * kSlope); // D2 - D0 in samples
        ASSERT_LE(std::abs(gap), maxOuterGap + 0.1) << "sample " << i;
        largest = std::max(largest, std::abs(gap));
    }
    // Taps a third of a triangle cycle apart are at most 2/3 of the peak-to-peak
    // swing apart on the slow LFO; the fast one adds its own share.
    EXPECT_GT(largest, 0.5 * maxOuterGap);
}

} // namespace

} // namespace qm::test
