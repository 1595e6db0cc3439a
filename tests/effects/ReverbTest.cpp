#include "effects/Reverb.h"
#include "tests/effects/EffectTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace qm::test {

namespace {

using qm::test::Stereo;

// No damping, no pre-delay, full wet level: the plain comb and all-pass network.
struct ReverbSettings : qm::ReverbSettings
{
    ReverbSettings()
    {
        damp = 0.0f;
        preDelay = 0.0f;
        mix = 100.0f;
    }
};

void runReverb(qm::Reverb& reverb, Stereo& s, const qm::ReverbSettings& r)
{
    qm::test::runInBlocks(s, 0, s.size(), 512, [&](int32_t* l, int32_t* rr, int n) { reverb.process(l, rr, n, r); });
}

Stereo renderReverb(const Stereo& input, const ReverbSettings& r, double rate = 44100.0)
{
    qm::Reverb reverb;
    reverb.prepare(rate);
    Stereo s = input;
    runReverb(reverb, s, r);
    return s;
}

int firstNonZero(const std::vector<int32_t>& x, int from)
{
    for (int i = from; i < static_cast<int>(x.size()); ++i)
        if (x[static_cast<size_t>(i)] != 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------

struct LengthCase
{
    double rate;
    int preDelay;
    std::array<int, 8> combsLeft;
    std::array<int, 8> combsRight;
    std::array<int, 4> allpassesLeft;
    std::array<int, 4> allpassesRight;
};

class ReverbLengths : public ::testing::TestWithParam<LengthCase>
{};

TEST_P(ReverbLengths, BuffersScaleWithTheRateAndTheRightSideIsLonger)
{
    const LengthCase c = GetParam();
    qm::Reverb reverb;
    reverb.prepare(c.rate);
    EXPECT_EQ(reverb.preDelayLength(), c.preDelay);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(reverb.combLength(0, k), c.combsLeft[static_cast<size_t>(k)]) << "left comb " << k;
        EXPECT_EQ(reverb.combLength(1, k), c.combsRight[static_cast<size_t>(k)]) << "right comb " << k;
    }
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(reverb.allpassLength(0, k), c.allpassesLeft[static_cast<size_t>(k)]) << "left all-pass " << k;
        EXPECT_EQ(reverb.allpassLength(1, k), c.allpassesRight[static_cast<size_t>(k)]) << "right all-pass " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ReverbLengths,
                         ::testing::Values(LengthCase { 44100.0,
                                                        16384,
                                                        { 1117, 1189, 1278, 1357, 1423, 1492, 1558, 1618 },
                                                        { 1140, 1212, 1301, 1380, 1446, 1515, 1581, 1641 },
                                                        { 557, 442, 342, 226 },
                                                        { 580, 465, 365, 249 } },
                                           LengthCase { 48000.0,
                                                        16384,
                                                        { 1215, 1294, 1390, 1476, 1548, 1623, 1695, 1761 },
                                                        { 1240, 1319, 1415, 1501, 1573, 1648, 1720, 1786 },
                                                        { 606, 481, 372, 245 },
                                                        { 631, 506, 397, 270 } },
                                           LengthCase { 96000.0,
                                                        32768,
                                                        { 2430, 2587, 2780, 2952, 3096, 3246, 3390, 3521 },
                                                        { 2480, 2637, 2830, 3002, 3146, 3296, 3440, 3571 },
                                                        { 1211, 961, 743, 490 },
                                                        { 1261, 1011, 793, 540 } }));

// ---------------------------------------------------------------------------
// The all-passes pass their input straight through (with four sign flips), so
// the first output of an impulse is the shortest comb's first pass, after the
// pre-delay.

struct ArrivalCase
{
    float preMs;
    double rate;
    int firstLeft;
    int firstRight;
};

class ReverbArrival : public ::testing::TestWithParam<ArrivalCase>
{};

TEST_P(ReverbArrival, FirstReflectionComesAfterPreDelayAndShortestComb)
{
    const ArrivalCase c = GetParam();
    ReverbSettings r;
    r.preDelay = c.preMs;
    const int length = c.firstRight + 100;
    const Stereo out = renderReverb(qm::test::impulse(length, 1 << 20, 0), r, c.rate);
    EXPECT_EQ(firstNonZero(out.left, 1), c.firstLeft);
    EXPECT_EQ(firstNonZero(out.right, 1), c.firstRight);
    EXPECT_GT(out.left[static_cast<size_t>(c.firstLeft)], 0);
}

INSTANTIATE_TEST_SUITE_P(PreDelays, ReverbArrival,
                         ::testing::Values(ArrivalCase { 0.0f, 44100.0, 1117, 1140 },
                                           ArrivalCase { 20.0f, 44100.0, 882 + 1117, 882 + 1140 },
                                           ArrivalCase { 200.0f, 44100.0, 8820 + 1117, 8820 + 1140 },
                                           ArrivalCase { 200.0f, 48000.0, 9600 + 1215, 9600 + 1240 },
                                           ArrivalCase { 100.0f, 96000.0, 9600 + 2430, 9600 + 2480 }));

// ---------------------------------------------------------------------------
// Comb feedback: the shortest left comb (1117 samples at 44.1 kHz) returns its
// impulse at 1117 and again, scaled by the feedback and damping, at 2234;
// nothing else in the network lands on either sample.

struct FeedbackCase
{
    float size;
    float damp;
    double ratio;
};

class ReverbCombFeedback : public ::testing::TestWithParam<FeedbackCase>
{};

TEST_P(ReverbCombFeedback, SecondPassIsScaledByFeedbackAndDamping)
{
    const FeedbackCase c = GetParam();
    ReverbSettings r;
    r.size = c.size;
    r.damp = c.damp;
    const Stereo out = renderReverb(qm::test::impulse(3000, 1 << 24, 0), r);
    const double first = out.left[1117];
    const double second = out.left[2234];
    ASSERT_GT(first, 100000.0);
    EXPECT_NEAR(second / first, c.ratio, 2e-4);
}

// Size 0 and 100 give feedback 0.7 and 0.98 (22937 and 32112 / 32768); damping
// 100 keeps 1 - 13107 / 32768 of a first pass; damping 0 keeps all of it.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ReverbCombFeedback,
    ::testing::Values(FeedbackCase { 0.0f, 0.0f, 22937.0 / 32768.0 }, FeedbackCase { 100.0f, 0.0f, 32112.0 / 32768.0 },
                      FeedbackCase { 50.0f, 0.0f, 27525.0 / 32768.0 },
                      FeedbackCase { 100.0f, 100.0f, 32112.0 / 32768.0 * (1.0 - 13107.0 / 32768.0) },
                      FeedbackCase { 0.0f, 50.0f, 22937.0 / 32768.0 * (1.0 - 6553.0 / 32768.0) }));

// ---------------------------------------------------------------------------

TEST(Reverb, ImpulseOnOneChannelReachesBoth)
{
    // Width 100 sends nothing across, so the other side can only hear the
    // impulse through the mono input.
    for (bool fromLeft : { true, false })
    {
        const int length = 44100;
        const Stereo out =
            renderReverb(qm::test::impulse(length, fromLeft ? 1 << 20 : 0, fromLeft ? 0 : 1 << 20), ReverbSettings {});
        const double left = qm::test::energy(out.left, 1, length);
        const double right = qm::test::energy(out.right, 1, length);
        EXPECT_GT(left, 0.0);
        EXPECT_GT(right, 0.0);
        EXPECT_NEAR(std::log(left / right), 0.0, std::log(1.5)) << (fromLeft ? "from left" : "from right");
    }
}

TEST(Reverb, WidthZeroGivesEqualOutputsAndWidthHundredDoesNot)
{
    const int length = 20000;
    ReverbSettings r;
    r.width = 0.0f;
    const Stereo narrow = renderReverb(qm::test::impulse(length, 1 << 20, 0), r);
    EXPECT_TRUE(std::equal(narrow.left.begin() + 1, narrow.left.end(), narrow.right.begin() + 1));
    EXPECT_GT(qm::test::energy(narrow.left, 1, length), 0.0);

    r.width = 100.0f;
    const Stereo wide = renderReverb(qm::test::impulse(length, 1 << 20, 0), r);
    EXPECT_FALSE(std::equal(wide.left.begin() + 1, wide.left.end(), wide.right.begin() + 1));
}

TEST(Reverb, FullMixKeepsHalfTheDrySignal)
{
    const int32_t amplitude = 1 << 20;
    const Stereo out = renderReverb(qm::test::impulse(100, amplitude, -amplitude), ReverbSettings {});
    EXPECT_EQ(out.left[0], amplitude - ((int64_t { amplitude } * 32767) >> 16));
    EXPECT_EQ(out.right[0], -amplitude - ((int64_t { -amplitude } * 32767) >> 16));
}

// A steady input of +-64.0 would drive the eight combs of a side toward a sum
// of about +-400.0; it stops at +-256.0, which the all-passes pass on
// unchanged at steady state, so the output settles at dry / 2 + 3 x 256.0.
TEST(Reverb, CombSumSaturatesAtTwoHundredFiftySix)
{
    for (int32_t level : { 64 << 20, -(64 << 20) })
    {
        ReverbSettings r;
        r.size = 100.0f;
        const int length = 300000;
        Stereo s(length);
        std::fill(s.left.begin(), s.left.end(), level);
        std::fill(s.right.begin(), s.right.end(), level);
        const Stereo out = renderReverb(s, r);

        const int64_t wet = (int64_t { 3 } * 268435456 * (level > 0 ? 1 : -1) * 32767) >> 15;
        const int64_t expected = level + wet - ((int64_t { level } * 32767) >> 16);
        // Each all-pass settles one LSB short of unity gain (its halving
        // rounds toward zero), hence a few LSB of slack.
        for (int i = length - 2000; i < length; ++i)
        {
            ASSERT_NEAR(out.left[static_cast<size_t>(i)], expected, 16) << "sample " << i;
            ASSERT_NEAR(out.right[static_cast<size_t>(i)], expected, 16) << "sample " << i;
        }
    }
}

// ---------------------------------------------------------------------------
// After the input stops, the tail must die away: below -90 dBFS no later than
// an exact (unrounded) network would take, and then to exact silence, with no
// residue left circulating in the integer network. The low end of the tail
// loses the comb feedback g once per pass of the longest comb (1641 samples
// on the right at 44.1 kHz); rounding may only shorten that.

struct TailCase
{
    float size;
    float damp;
    float mix;
    double feedback; // g of this size
};

class ReverbTail : public ::testing::TestWithParam<TailCase>
{};

TEST_P(ReverbTail, DecaysToSilence)
{
    const TailCase c = GetParam();
    ReverbSettings r;
    r.size = c.size;
    r.damp = c.damp;
    r.mix = c.mix;
    r.preDelay = 20.0f;
    const double fs = 44100.0;
    const int burst = 4410;
    const int length = static_cast<int>(fs * 30.0);
    Stereo input = qm::test::noise(length, 99, qm::test::fullScale);
    std::fill(input.left.begin() + burst, input.left.end(), 0);
    std::fill(input.right.begin() + burst, input.right.end(), 0);
    const Stereo out = renderReverb(input, r);

    const double loudest = std::max(qm::test::peak(out.left, 0, length), qm::test::peak(out.right, 0, length));
    const double rangeDb = 20.0 * std::log10(loudest / qm::test::fullScale) + 90.0;
    const double passes = rangeDb / (-20.0 * std::log10(c.feedback));
    const double bound = passes * 1641.0 / fs + 0.2; // + pre-delay and all-passes

    const int32_t minus90 = static_cast<int32_t>(qm::test::fullScale * std::pow(10.0, -90.0 / 20.0));
    int lastLoud = 0;
    int lastNonZero = 0;
    for (int i = burst; i < length; ++i)
        for (int32_t v : { out.left[static_cast<size_t>(i)], out.right[static_cast<size_t>(i)] })
        {
            if (std::abs(v) >= minus90)
                lastLoud = i;
            if (v != 0)
                lastNonZero = i;
        }
    const double loudFor = (lastLoud - burst) / fs;
    ASSERT_LT(bound, 28.0) << "test too short for this case";
    EXPECT_GT(loudFor, 0.25 * bound) << "the tail should ring for a while";
    EXPECT_LT(loudFor, bound);
    EXPECT_LT(lastNonZero - lastLoud, static_cast<int>(fs))
        << "not silent " << (lastNonZero - burst) / fs << " s after the input stopped";
}

INSTANTIATE_TEST_SUITE_P(Settings, ReverbTail,
                         ::testing::Values(TailCase { 100.0f, 0.0f, 100.0f, 32112.0 / 32768.0 },
                                           TailCase { 100.0f, 45.0f, 100.0f, 32112.0 / 32768.0 },
                                           TailCase { 60.0f, 45.0f, 25.0f, 28442.0 / 32768.0 },
                                           TailCase { 0.0f, 0.0f, 100.0f, 22937.0 / 32768.0 }));

} // namespace

} // namespace qm::test
