#include "engine/voice/RateTables.h"
#include "engine/voice/CutoffScale.h"
#include "engine/voice/TanhTable.h"
#include "params/ParamValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm::test {

namespace {

qm::RateTables tablesAt(double rate, int oversampling)
{
    qm::RateTables t;
    t.build(rate, static_cast<int>(std::lround(rate)) * oversampling);
    return t;
}

TEST(RateTables, LfoRatesSpanPointZeroNineToTwentyFourHertz)
{
    const auto t = tablesAt(44100.0, 2);
    // increment = Hz / rate * 2^32
    EXPECT_EQ(t.lfoRateTable[0], 8765u);      // 0.09 Hz
    EXPECT_EQ(t.lfoRateTable[252], 2337397u); // 24 Hz at control 63
    EXPECT_GT(t.lfoRateTable[128], t.lfoRateTable[127]);
}

TEST(RateTables, ArpRatesDoublePerTwentyFourEntries)
{
    const auto t = tablesAt(44100.0, 2);
    EXPECT_EQ(t.arpRateTable[0], 97391u);   // 1 Hz
    EXPECT_EQ(t.arpRateTable[24], 194783u); // 2 Hz
    EXPECT_EQ(t.arpRateTable[128], static_cast<uint32_t>(std::exp2(128.0 / 24.0) / 44100.0 * 4294967296.0));
}

TEST(RateTables, GlideTakesUpToThreeSecondsOfChunks)
{
    const auto t = tablesAt(44100.0, 2);
    EXPECT_EQ(t.glideChunkTable[0], 1);
    EXPECT_EQ(t.glideChunkTable[100], 4134); // 3 s of 32-sample chunks
    EXPECT_EQ(t.glideChunkTable[50], 1033);  // a quarter of that
}

TEST(RateTables, VcaCurveRunsFromSilenceToUnity)
{
    const auto t = tablesAt(44100.0, 2);
    EXPECT_EQ(t.vcaCurve[0], 0);
    EXPECT_EQ(t.vcaCurve[1], 0);        // -109.6 dB
    EXPECT_EQ(t.vcaCurve[1024], 32767); // 0 dB
    EXPECT_EQ(t.vcaCurve[520], 4783);   // x = 0.5078: -16.72 dB
    for (int j = 1; j < qm::kVcaCurveSize; ++j)
        EXPECT_GE(t.vcaCurve[static_cast<size_t>(j)], t.vcaCurve[static_cast<size_t>(j) - 1]) << j;
}

TEST(RateTables, LfoDelayIsImmediateAtZero)
{
    const auto t = tablesAt(44100.0, 2);
    EXPECT_EQ(t.lfoDelayTable[0], 32768);
    // Control 63: 5.05 s to fade in, in steps of one 32-sample chunk.
    EXPECT_EQ(t.lfoDelayTable[252], static_cast<int32_t>(32.0 / 44100.0 * 32768.0 / 5.05));
}

TEST(RateTables, EnvelopeRatesFollowTheTimeTables)
{
    const auto t = tablesAt(44100.0, 2);
    // The shortest attack finishes within one chunk: the rate is clamped.
    EXPECT_EQ(t.attackRateTable[0], (1 << 30) - 1);
    // Attack 63: 352768 samples at 88200 Hz, times 1.65.
    const double seconds = 1.65 * 352768.0 / 88200.0;
    EXPECT_NEAR(t.attackRateTable[252], std::ldexp(32.0 / 44100.0 / seconds, 30), 1.0);
    EXPECT_EQ(t.attackRateTable[256], t.attackRateTable[252]);
    // Release 63: 4521984 samples at 88200 Hz, a time constant of 51.27 s.
    EXPECT_NEAR(t.releaseFactorTable[256], std::ldexp(std::exp(-(32.0 / 44100.0) / (4521984.0 / 88200.0)), 30), 1.0);
    // Envelope 2's decay runs 2.6 times faster than the others'.
    EXPECT_LT(t.decayFactorTable[100], t.releaseFactorTable[100]);
}

TEST(RateTables, TimesInterpolateLogarithmicallyBetweenEntries)
{
    EXPECT_DOUBLE_EQ(qm::attackTimeSamples(0.0), 4.0);
    EXPECT_NEAR(qm::attackTimeSamples(0.5), std::sqrt(4.0 * 8.0), 1e-9);
    EXPECT_NEAR(qm::decayTimeSamples(63.5), 4521984.0, 1e-6); // above 62 both ends are the last entry
    EXPECT_NEAR(qm::decayTimeSamples(62.5), std::sqrt(3612672.0 * 4521984.0), 1e-6);
}

TEST(RateTables, FilterCoefficientsRiseAndStopAtThreeTenthsOfTheRate)
{
    const auto t = tablesAt(44100.0, 2);
    // Entry 256 is cutoff step 0: 11 Hz * 0.97 at 88200 Hz.
    const double hz = 11.0 * 0.97;
    EXPECT_EQ(t.filterCoefTable[256], static_cast<int32_t>((1.0 - std::exp(-2.0 * M_PI * hz / 88200.0)) * 16777216.0));
    for (int k = 1; k < qm::kFilterCoefTableSize; ++k)
        EXPECT_GE(t.filterCoefTable[static_cast<size_t>(k)], t.filterCoefTable[static_cast<size_t>(k) - 1]);
    const auto top = static_cast<int32_t>((1.0 - std::exp(-2.0 * M_PI * 0.3)) * 16777216.0);
    EXPECT_EQ(t.filterCoefTable[qm::kFilterCoefTableSize - 1], top);
}

TEST(RateTables, NoteZeroIncrementIsMidiNoteZeroTimes256)
{
    const auto t = tablesAt(48000.0, 2);
    EXPECT_NEAR(t.noteZeroIncrement, 8.1757989156 / 96000.0 * 4294967296.0 * 256.0, 1e-3);
}

TEST(CutoffScale, PassesThroughItsBreakPoints)
{
    const struct
    {
        double step, hz;
    } cases[] = { { 0, 11 }, { 24, 133 }, { 31, 278 }, { 38, 724 }, { 45, 2047 }, { 63, 10000 } };
    for (const auto& c : cases)
        EXPECT_NEAR(qm::cutoffHz(c.step), c.hz * 0.97, 1e-9 * c.hz) << c.step;
    // Between break points the octave is linear in the step.
    EXPECT_NEAR(qm::cutoffHz(54), std::sqrt(2047.0 * 10000.0) * 0.97, 1e-6);
    // Beyond the range: 0.15 octave per step below, 0.127 above.
    EXPECT_NEAR(qm::cutoffHz(-10), 11.0 * 0.97 * std::exp2(-1.5), 1e-9);
    EXPECT_NEAR(qm::cutoffHz(73), 10000.0 * 0.97 * std::exp2(1.27), 1e-6);
}

TEST(TanhTable, IsAnOddTanhCurveEndingAtFullScale)
{
    const int16_t* t = qm::tanhTable();
    EXPECT_EQ(t[2048], 0);
    EXPECT_EQ(t[2048 + 256], 24955); // 32767 tanh(1)
    EXPECT_EQ(t[2048 - 256], -24955);
    EXPECT_EQ(t[0], -32767);
    EXPECT_EQ(t[4096], 32767);
}

// Control values index the rate tables in quarter steps, halves rounding up,
// and nothing a host sends reads outside 0..252.
TEST(ControlIndex, RoundsToQuarterStepsWithinTheTable)
{
    struct Case
    {
        double value;
        int index;
    };
    const Case cases[] = {
        { 0.0, 0 },     { 10.375, 42 }, // 41.5 rounds up
        { 40.13, 161 },                 // 160.52
        { 40.5, 162 },  { 62.87, 251 }, { 62.875, 252 }, { 63.0, 252 },       { 70.0, 252 },
        { 1e30, 252 },  { -3.0, 0 },    { -0.1, 0 },     { std::nan(""), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::controlIndex(c.value), c.index) << c.value;
}

} // namespace

} // namespace qm::test
