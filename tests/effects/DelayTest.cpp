/*
 * Checks qm::Delay by running impulses, steady levels and silence through process in blocks, then
 * measuring the output with the shared helpers' centroid, sum and peak. A Delay object keeps its
 * line, smoothed time and filter state from one runDelay call to the next, so some tests run a
 * signal in pieces and change settings in between; prepare resets that state. Expected values are
 * worked out here in Q20 arithmetic: wet gain 32767/32768 at full mix, feedback trunc(f * 327.67)
 * / 32768, and the tone filter's lag from toneLag.
 */
#include "effects/Delay.h"
#include "tests/effects/EffectTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace qm::test {

namespace {

using qm::test::Stereo;

// A plain echo: one repeat, full wet level, tone filter open, no ping-pong.
struct DelaySettings : qm::DelaySettings
{
    // Only the fields that no test varies are set here; time, sync and division keep the
    // qm::DelaySettings defaults unless a test sets them. Feedback 0 gives exactly one echo, so a
    // single centre of mass or area can be measured.
    DelaySettings()
    {
        feedback = 0.0f;
        pingPong = false;
        tone = 100.0f;
        mix = 100.0f;
    }
};

// A `to` of -1 means up to the end of s. State lives in the Delay, so a test can change settings
// at sample k by running [0, k) and then [k, end).
void runDelay(qm::Delay& delay, Stereo& s, const qm::DelaySettings& d, double tempo, int from = 0, int to = -1)
{
    if (to < 0)
        to = s.size();
    qm::test::runInBlocks(s, from, to, 512, [&](int32_t* l, int32_t* r, int n) { delay.process(l, r, n, d, tempo); });
}

// Centre of mass of a one-pole tone filter's impulse response with
// coefficient c / 32768: (1 - a) / a samples after its input.
double toneLag(float tone)
{
    // For tone 100 the coefficient is trunc(29000 + 3000) = 32000, so a = 0.9765625 and the lag is
    // 0.0234375 / 0.9765625 = 0.024 samples. The echo-time tests add this lag because the centroid
    // is taken after the filter.
    const double a = std::trunc(tone * 290.0 + 3000.0) / 32768.0;
    return (1.0 - a) / a;
}

// ---------------------------------------------------------------------------

struct LineLengthCase
{
    double rate;
    int length;
};

class DelayLineLength : public ::testing::TestWithParam<LineLengthCase>
{};

// The line must hold 2.2 s. At 44.1 kHz that is 97020 samples, which gives 2^17 = 131072; 96 kHz
// needs 211200 and gets 262144; 22.05 kHz needs 48510 and gets 65536.
TEST_P(DelayLineLength, IsTheSmallestPowerOfTwoHoldingTwoPointTwoSeconds)
{
    qm::Delay delay;
    delay.prepare(GetParam().rate);
    EXPECT_EQ(delay.lineLength(), GetParam().length);
}

// At 48 kHz the line needs 105600 samples, which still fits in 131072. A rate of 0 is expected to
// size the line as 44.1 kHz does.
INSTANTIATE_TEST_SUITE_P(Rates, DelayLineLength,
                         ::testing::Values(LineLengthCase { 44100.0, 131072 }, LineLengthCase { 48000.0, 131072 },
                                           LineLengthCase { 96000.0, 262144 }, LineLengthCase { 192000.0, 524288 },
                                           LineLengthCase { 22050.0, 65536 },
                                           LineLengthCase { 0.0, 131072 })); // falls back to 44.1 kHz

// ---------------------------------------------------------------------------
// Echo time: one impulse, no feedback; the echo's centre of mass is the delay.

struct EchoTimeCase
{
    const char* name;
    bool sync;
    int division;
    double tempo;
    float timeMs;
    double rate;
    double expectedSamples;
};

class DelayEchoTime : public ::testing::TestWithParam<EchoTimeCase>
{};

TEST_P(DelayEchoTime, EchoArrivesAtTheExpectedTime)
{
    const EchoTimeCase c = GetParam();
    DelaySettings d;
    d.sync = c.sync;
    d.division = c.division;
    d.time = c.timeMs;
    const int length = static_cast<int>(c.expectedSamples) + 2000;

    qm::Delay delay;
    delay.prepare(c.rate);
    Stereo s = qm::test::impulse(length, 1 << 22, 0);
    runDelay(delay, s, d, c.tempo);

    // Only the left channel gets the impulse and ping-pong is off, so the right channel must stay
    // exactly zero.
    EXPECT_NEAR(qm::test::centroid(s.left, 1, length), c.expectedSamples + toneLag(d.tone), 0.02);
    EXPECT_EQ(qm::test::peak(s.right, 0, length), 0);
}

// A quarter at 120 bpm is 0.5 s, or 22050 samples. Tempi below 30, including 0, are taken as 30,
// so an eighth at 20 bpm becomes 1 s. A dotted quarter at 30 bpm asks for 3 s (132300 samples),
// which is more than the 131072-sample line, so it is expected at 131072 - 5. Free times come from
// time in ms and ignore tempo; 375 ms gives a fractional 16537.5 samples.
INSTANTIATE_TEST_SUITE_P(
    Times, DelayEchoTime,
    ::testing::Values(
        EchoTimeCase { "quarterAt120", true, 8, 120.0, 0, 44100.0, 22050.0 },
        EchoTimeCase { "eighthAt120", true, 5, 120.0, 0, 44100.0, 11025.0 },
        EchoTimeCase { "eighthTripletAt90", true, 4, 90.0, 0, 44100.0, 44100.0 * 60.0 / 90.0 / 3.0 },
        EchoTimeCase { "dottedSixteenthAt140", true, 3, 140.0, 0, 44100.0, 44100.0 * 0.375 * 60.0 / 140.0 },
        EchoTimeCase { "thirtySecondAt200", true, 0, 200.0, 0, 48000.0, 1800.0 },
        EchoTimeCase { "sixteenthTripletAt100", true, 1, 100.0, 0, 44100.0, 44100.0 * 60.0 / 100.0 / 6.0 },
        EchoTimeCase { "eighthBelow30IsAt30", true, 5, 20.0, 0, 44100.0, 44100.0 },
        EchoTimeCase { "quarterTripletAtZeroIsAt30", true, 7, 0.0, 0, 44100.0, 44100.0 * 4.0 / 3.0 },
        EchoTimeCase { "dottedQuarterAt30HitsTheLineLimit", true, 9, 30.0, 0, 44100.0, 131072.0 - 5.0 },
        EchoTimeCase { "dottedQuarterAt60At96k", true, 9, 60.0, 0, 96000.0, 144000.0 },
        EchoTimeCase { "free375", false, 8, 120.0, 375.0f, 44100.0, 16537.5 },
        EchoTimeCase { "free1500At48k", false, 8, 120.0, 1500.0f, 48000.0, 72000.0 },
        EchoTimeCase { "free10", false, 8, 120.0, 10.0f, 44100.0, 441.0 },
        EchoTimeCase { "freeIgnoresTempo", false, 8, 31.0, 250.0f, 44100.0, 11025.0 }),
    [](const ::testing::TestParamInfo<EchoTimeCase>& caseInfo) { return std::string(caseInfo.param.name); });

// ---------------------------------------------------------------------------

TEST(Delay, SmoothedTimeMovesA4096thOfTheRemainingDistancePerSample)
{
    qm::Delay delay;
    delay.prepare(44100.0);
    EXPECT_EQ(delay.smoothedDelay(), 0);

    DelaySettings d;
    d.time = 250.0f;
    Stereo s(50000);
    const int64_t near = 2822400; // 250 ms at 44.1 kHz in 1/256 samples
    const int64_t far = 5644800;  // 500 ms

    // The first call starts at the target, without a glide from zero.
    runDelay(delay, s, d, 120.0, 0, 1);
    EXPECT_EQ(delay.smoothedDelay(), near);

    // Then every sample moves (target - current) >> 12, in both directions,
    // whatever the block size.
    auto follow = [&](int64_t target, int64_t expected, int steps) -> int64_t {
        d.time = target == near ? 250.0f : 500.0f;
        const qm::DelaySettings p = d;
        int done = 0;
        int block = 1;
        while (done < steps)
        {
            const int n = std::min(block, steps - done);
            runDelay(delay, s, p, 120.0, 1, 1 + n);
            for (int i = 0; i < n; ++i)
                expected += (target - expected) >> 12;
            done += n;
            // Block sizes go 1, 4, 13, 40, 121 and so on, up to 20000, so the glide crosses many
            // block boundaries of many lengths.
            block = std::min(block * 3 + 1, 20000);
            if (delay.smoothedDelay() != expected)
            {
                ADD_FAILURE() << "after " << done << " samples: " << delay.smoothedDelay() << " != " << expected;
                break;
            }
        }
        return expected;
    };

    // One sample from near towards far moves (5644800 - 2822400) >> 12 = 689 units, to 2823089.
    EXPECT_EQ(follow(far, near, 1), near + ((far - near) >> 12));
    const int64_t up = follow(far, near + ((far - near) >> 12), 4095);
    // After 4096 samples about 1/e of the step remains (a 4096-sample time constant).
    EXPECT_NEAR(static_cast<double>(far - up) / (far - near), std::exp(-1.0), 0.001);

    const int64_t down = follow(near, up, 4096);
    EXPECT_NEAR(static_cast<double>(down - near) / (up - near), std::exp(-1.0), 0.001);
    // Going down, the difference is negative and >> rounds it towards minus infinity, so even a
    // one-unit gap still moves a step and the value reaches near exactly. Going up, any gap under
    // 4096 gives a step of 0.
    EXPECT_EQ(follow(near, down, 200000), near); // settles exactly from above

    // Prepare sets the smoothed time back to 0, so the next first call jumps straight to its
    // target again.
    delay.prepare(44100.0);
    EXPECT_EQ(delay.smoothedDelay(), 0);
}

// ---------------------------------------------------------------------------
// Routing: which channel each of the first three echoes comes back on.

struct RoutingCase
{
    const char* name;
    bool ping;
    bool inputLeft;
    const char* channels; // 'L' or 'R' per echo
    double inputGain;     // share of the impulse that enters the line
};

class DelayRouting : public ::testing::TestWithParam<RoutingCase>
{};

TEST_P(DelayRouting, EchoesAlternateOnlyInPingPong)
{
    const RoutingCase c = GetParam();
    DelaySettings d;
    d.time = 100.0f; // 4410 samples
    d.feedback = 60.0f;
    d.pingPong = c.ping;
    const int echo = 4410;
    const int length = 4 * echo;
    const int32_t amplitude = 1 << 22;

    qm::Delay delay;
    delay.prepare(44100.0);
    Stereo s = qm::test::impulse(length, c.inputLeft ? amplitude : 0, c.inputLeft ? 0 : amplitude);
    runDelay(delay, s, d, 120.0);

    // Each further echo is scaled by the feedback coefficient trunc(60 * 327.67) / 32768 = 19660 /
    // 32768.
    const double w = 32767.0 / 32768.0;
    const double f = std::trunc(60.0 * 327.67) / 32768.0;
    double expectedArea = amplitude * c.inputGain * w;
    for (int k = 1; k <= 3; ++k)
    {
        // The window opens 10 samples before the k-th echo and runs 400 past it to take in the
        // tone filter's spread.
        const int from = k * echo - 10;
        const int to = k * echo + 400;
        const bool onLeft = c.channels[k - 1] == 'L';
        const std::vector<int32_t>& hot = onLeft ? s.left : s.right;
        const std::vector<int32_t>& cold = onLeft ? s.right : s.left;
        EXPECT_NEAR(qm::test::sum(hot, from, to), expectedArea, expectedArea * 1e-3) << "echo " << k;
        EXPECT_EQ(qm::test::peak(cold, from, to), 0) << "echo " << k;
        expectedArea *= f;
    }
    // Nothing between the echoes.
    EXPECT_EQ(qm::test::peak(s.left, 1, echo - 10), 0);
    EXPECT_EQ(qm::test::peak(s.right, 1, echo - 10), 0);
}

// In ping-pong only half of the impulse enters the line, and the first echo comes back on the left
// whichever side the impulse came from. Without ping-pong each side echoes on its own channel at
// full level.
INSTANTIATE_TEST_SUITE_P(Routes, DelayRouting,
                         ::testing::Values(RoutingCase { "pingFromLeft", true, true, "LRL", 0.5 },
                                           RoutingCase { "pingFromRightStartsLeft", true, false, "LRL", 0.5 },
                                           RoutingCase { "straightLeft", false, true, "LLL", 1.0 },
                                           RoutingCase { "straightRight", false, false, "RRR", 1.0 }),
                         [](const ::testing::TestParamInfo<RoutingCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

// ---------------------------------------------------------------------------
// What enters a line is limited to +-64.0.

struct FeedLimitCase
{
    const char* name;
    int32_t input;
    bool ping;
};

class DelayFeedLimit : public ::testing::TestWithParam<FeedLimitCase>
{};

// 64.0 in Q20 is 67108864. The inputs are 512.0, or 1024.0 in ping-pong where only half enters;
// both are far above the limit, so the echo area is the limit times 32767/32768, with the input's
// sign.
TEST_P(DelayFeedLimit, LineInputIsLimitedToSixtyFour)
{
    const FeedLimitCase c = GetParam();
    DelaySettings d;
    d.time = 10.0f; // 441 samples
    d.pingPong = c.ping;
    const int length = 2000;

    qm::Delay delay;
    delay.prepare(44100.0);
    Stereo s = qm::test::impulse(length, c.input, c.input);
    runDelay(delay, s, d, 120.0);

    // The echo (tone 100 spreads it over a few samples) carries what entered
    // the line. A negative echo leaves the tone filter a few LSB below zero.
    const double limited = (c.input > 0 ? 1.0 : -1.0) * 67108864.0 * 32767.0 / 32768.0;
    EXPECT_EQ(qm::test::peak(s.left, 1, 441), 0);
    EXPECT_NEAR(qm::test::sum(s.left, 441, 481), limited, 64.0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DelayFeedLimit,
                         ::testing::Values(FeedLimitCase { "positive", 1 << 29, false },
                                           FeedLimitCase { "negative", -(1 << 29), false },
                                           FeedLimitCase { "positivePingPong", 1 << 30, true },
                                           FeedLimitCase { "negativePingPong", -(1 << 30), true }),
                         [](const ::testing::TestParamInfo<FeedLimitCase>& caseInfo) {
                             return std::string(caseInfo.param.name);
                         });

TEST(Delay, FeedbackBuildUpStopsAtTheLineLimit)
{
    // A steady input of 8.0 with 95% feedback would build up to 160.0.
    DelaySettings d;
    d.time = 10.0f;
    d.feedback = 95.0f;
    const int length = 44100;
    qm::Delay delay;
    // The same Delay is reused for the negative level; the prepare at the top of each pass clears
    // the line that built up before.
    for (int32_t level : { 8 << 20, -(8 << 20) })
    {
        delay.prepare(44100.0);
        Stereo s(length);
        std::fill(s.left.begin(), s.left.end(), level);
        std::fill(s.right.begin(), s.right.end(), level);
        runDelay(delay, s, d, 120.0);
        // With the line held at the limit, the output is the dry level plus 64.0 * 32767/32768 =
        // 67106816, signed like the input. The check waits until the last 1000 of 44100 samples,
        // about a hundred 10 ms round trips.
        const int64_t echo = (level > 0 ? 1 : -1) * ((int64_t { 67108864 } * 32767) >> 15);
        for (int i = length - 1000; i < length; ++i)
        {
            ASSERT_NEAR(s.left[static_cast<size_t>(i)], level + echo, 2) << "sample " << i;
            ASSERT_NEAR(s.right[static_cast<size_t>(i)], level + echo, 2) << "sample " << i;
        }
    }
}

// The impulse at sample 0 enters the line while the mix is 0 and the output equals the input. The
// mix then rises to 100 at sample 2000, and the echo still arrives at 4410 with its full area.
TEST(Delay, ZeroMixKeepsTheLinesRunning)
{
    DelaySettings d;
    d.time = 100.0f;
    d.mix = 0.0f;
    const int length = 3 * 4410;
    qm::Delay delay;
    delay.prepare(44100.0);

    Stereo s = qm::test::impulse(length, 1 << 22, 0);
    const Stereo input = s;
    runDelay(delay, s, d, 120.0, 0, 2000);
    EXPECT_TRUE(std::equal(s.left.begin(), s.left.begin() + 2000, input.left.begin()));

    d.mix = 100.0f;
    runDelay(delay, s, d, 120.0, 2000, length);
    EXPECT_NEAR(qm::test::centroid(s.left, 1, length), 4410.0 + toneLag(d.tone), 0.02);
    EXPECT_NEAR(qm::test::sum(s.left, 1, length), (1 << 22) * 32767.0 / 32768.0, 16.0);
}

} // namespace

} // namespace qm::test
