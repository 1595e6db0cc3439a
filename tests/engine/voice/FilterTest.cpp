/*
 * Tests the fixed-point four-stage filter: constants chosen per model, emphasis, drive, slope and
 * analog flag; a feedback amount that fades out at high coefficients; the per-sample update in all
 * four template variants; the tanh saturator; the cutoff scale; and the frequency response curve.
 * Signals are Q20, with an input sample x entering as x * 32, and coefficients are Q24 fractions.
 * FilterStages holds the four stage values between calls, so each case builds its own state and
 * feeds it sample by sample through run.
 */
#include "engine/voice/Filter.h"
#include "engine/voice/CutoffScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qm::test {

namespace {

using qm::FilterConstants;
using qm::FilterStages;

// Model codes passed to filterConstants; the tests call 0 the "2.0" filter and 2 the "2.3" filter.
constexpr int kModel20 = 0;
constexpr int kModel23 = 2;
// Slope 0 selects the 24 dB output, 1 the 12 dB output.
constexpr int kSlope24 = 0;
constexpr int kSlope12 = 1;
// One in Q20; an input of 32768 settles to this at unity gain, since 32768 * 32 = 2^20.
constexpr int32_t kOne = 1 << 20; // Q20

// Picks the filterSample instance from the constants' analog and slope flags at run time, so one
// FilterStages can be fed with different constants between samples, as the slope case does.
int32_t run(FilterStages& st, const FilterConstants& k, int32_t x, int32_t coef, int32_t feedback)
{
    if (k.analog)
        return k.slope24 ? qm::filterSample<true, true>(st, x, coef, feedback, k.inputGain, k.drive, qm::tanhTable())
                         : qm::filterSample<true, false>(st, x, coef, feedback, k.inputGain, k.drive, qm::tanhTable());
    return k.slope24 ? qm::filterSample<false, true>(st, x, coef, feedback, k.inputGain, k.drive, qm::tanhTable())
                     : qm::filterSample<false, false>(st, x, coef, feedback, k.inputGain, k.drive, qm::tanhTable());
}

// Q24 coefficient: 0.05 becomes 838860 after truncation.
int32_t coefFor(double value) { return static_cast<int32_t>(value * 16777216.0); }

TEST(FilterConstants, ResonanceGainAndDriveByModel)
{
    // Model 2 at emphasis 63 gives resonance 262140, 4 * 65535 (4.0 in Q16), and an input gain of
    // 1 + resonance / 8 over the unity 65536; drive 0 leaves the drive at 256.
    auto k = qm::filterConstants(kModel23, 63.0f, 0.0f, kSlope24, true);
    EXPECT_EQ(k.resonance, 262140);
    EXPECT_EQ(k.inputGain, 65536 + (262140 >> 3));
    EXPECT_EQ(k.drive, 256);
    EXPECT_TRUE(k.slope24);
    // Model 0 scales 65535 by 285000 >> 16, about 4.35, and adds 40 drive units per step; model 1
    // at emphasis 0 has no resonance and adds 28 per drive step.
    k = qm::filterConstants(kModel20, 63.0f, 63.0f, kSlope12, false);
    EXPECT_EQ(k.resonance, static_cast<int32_t>((65535LL * 285000) >> 16)); // about 4.35
    EXPECT_EQ(k.drive, 63 * 40 + 256);
    EXPECT_FALSE(k.slope24);
    EXPECT_FALSE(k.analog);
    k = qm::filterConstants(1, 0.0f, 63.0f, kSlope24, true);
    EXPECT_EQ(k.resonance, 0);
    EXPECT_EQ(k.inputGain, 65536);
    EXPECT_EQ(k.drive, 63 * 28 + 256);
}

TEST(FilterFeedback, FadesOutBetweenPointFourFiveAndPointEightFive)
{
    // Coefficients up to 7549747 (0.45 * 2^24, truncated) keep the full amount. Above it the
    // amount falls linearly to zero at 14260633 (0.85 * 2^24), over a span of 6710886 (0.4 *
    // 2^24).
    const int32_t b = 262140;
    EXPECT_EQ(qm::feedbackAmount(b, 0), b);
    EXPECT_EQ(qm::feedbackAmount(b, 7549747), b);
    EXPECT_EQ(qm::feedbackAmount(b, 7549748),
              static_cast<int32_t>(static_cast<int64_t>(b) * (14260633 - 7549748) / 6710886));
    EXPECT_NEAR(qm::feedbackAmount(b, coefFor(0.65)), b / 2, b / 100);
    // One unit below the end, the product b * 1 / 6710886 truncates to 0, the same as at the end
    // itself.
    EXPECT_EQ(qm::feedbackAmount(b, 14260632), static_cast<int32_t>(static_cast<int64_t>(b) / 6710886));
    EXPECT_EQ(qm::feedbackAmount(b, 14260633), 0);
    int32_t previous = b;
    // Steps 0.01 at a time through the fade and checks that the amount never rises.
    for (double c = 0.45; c < 0.86; c += 0.01)
    {
        const int32_t u = qm::feedbackAmount(b, coefFor(c));
        EXPECT_LE(u, previous);
        previous = u;
    }
}

TEST(FilterPassband, EmphasisZeroPassesDcAtUnityGain)
{
    for (int slope : { kSlope24, kSlope12 })
    {
        // Emphasis 0 and drive 0 at a coefficient of 0.05; 20000 samples are far beyond settling.
        const auto k = qm::filterConstants(kModel23, 0.0f, 0.0f, slope, false);
        FilterStages st;
        int32_t y = 0;
        for (int n = 0; n < 20000; ++n)
            y = run(st, k, 32768, coefFor(0.05), 0); // 0.5 of a full-scale wave
        // x * 32 in Q20: a full-scale wave is 2.0. Each stage settles a few
        // units short (its update truncates).
        EXPECT_NEAR(y, kOne, 128);
    }
}

TEST(FilterPassband, AnalogSmallSignalsPassNearlyUnchanged)
{
    // An input of 512 stays where tanh is nearly linear, so the analog path passes it within 1%.
    const auto k = qm::filterConstants(kModel23, 0.0f, 0.0f, kSlope24, true);
    FilterStages st;
    int32_t y = 0;
    for (int n = 0; n < 20000; ++n)
        y = run(st, k, 512, coefFor(0.05), 0); // 1/64 of full scale
    EXPECT_NEAR(y, 512 * 32, 512 * 32 / 100);
}

// Each stage is a one-pole low pass whose gain at four times its corner is 1 / sqrt(1 + 16). So 24
// dB (four stages) should sit near -49.2 dB and 12 dB (two stages) near -24.6 dB.
TEST(FilterPassband, LowPassAttenuatesFourTimesFasterInTwentyFourDb)
{
    // A tone two octaves above the corner: about -12.3 dB per stage.
    auto gainAt = [](int slope, double cycles) {
        const auto k = qm::filterConstants(kModel23, 0.0f, 0.0f, slope, false);
        FilterStages st;
        double peak = 0;
        // Peaks are taken only after 20000 samples, once the start-up transient is gone, and
        // compared in dB with the input level 32767 * 32.
        for (int n = 0; n < 40000; ++n)
        {
            const int32_t x = static_cast<int32_t>(32767 * std::sin(2 * 3.14159265358979 * cycles * n));
            const int32_t y = run(st, k, x, coefFor(0.005), 0);
            if (n > 20000)
                peak = std::max(peak, std::fabs(static_cast<double>(y)));
        }
        return 20 * std::log10(peak / (32767.0 * 32));
    };
    // The corner in cycles per sample for coefficient c is -ln(1 - c) / (2 pi): for 0.005, about
    // 0.000798.
    const double corner = -std::log(1 - 0.005) / (2 * 3.14159265358979);
    const double stage = 20 * std::log10(1 / std::sqrt(17.0));
    EXPECT_NEAR(gainAt(kSlope24, corner * 4), 4 * stage, 1.0);
    EXPECT_NEAR(gainAt(kSlope12, corner * 4), 2 * stage, 0.5);
    // A tenth of the corner lies in the passband, within 0.5 dB of unity.
    EXPECT_NEAR(gainAt(kSlope24, corner / 10), 0.0, 0.5);
}

// Rings the filter with a short kick and returns the output's peak in each
// quarter of a second at 88200 Hz.
std::array<double, 4> ring(int model, float emphasis, bool analog, double coef)
{
    const auto k = qm::filterConstants(model, emphasis, 0.0f, kSlope24, analog);
    const int32_t c = coefFor(coef);
    // The feedback is taken once from the fixed coefficient, before the loop.
    const int32_t u = qm::feedbackAmount(k.resonance, c);
    FilterStages st;
    std::array<double, 4> peaks {};
    // A kick of eight samples at 8192, then silence; n / 22050 files each sample's peak into one
    // of four quarter-second slots.
    for (int n = 0; n < 88200; ++n)
    {
        const int32_t y = run(st, k, n < 8 ? 8192 : 0, c, u);
        peaks[static_cast<size_t>(n) / 22050] =
            std::max(peaks[static_cast<size_t>(n) / 22050], std::fabs(static_cast<double>(y)));
    }
    return peaks;
}

TEST(FilterResonance, FullEmphasisSitsAtTheSelfOscillationThreshold)
{
    // At a low cutoff the "2.2"/"2.3" filter at full emphasis (4.0, against a
    // threshold of about 4.02 for this cascade) rings for seconds; at
    // emphasis 50 it is gone within a quarter second.
    const auto full = ring(kModel23, 63.0f, true, 0.005);
    // Full emphasis rings on: the last quarter keeps over 40% of the first peak yet stays below
    // it, so the ring neither dies nor grows.
    EXPECT_GT(full[3], 0.4 * full[0]);
    EXPECT_LT(full[3], full[0]);
    const auto less = ring(kModel23, 50.0f, true, 0.005);
    // At emphasis 50 the second quarter is already below 2% of the first.
    EXPECT_LT(less[1], 0.02 * less[0]);
}

TEST(FilterResonance, Model20ResonatesAboveTheThreshold)
{
    // At about 4.35 the "2.0" filter oscillates on, held by the saturator.
    for (double coef : { 0.005, 0.02, 0.05 })
    {
        const auto peaks = ring(kModel20, 63.0f, true, coef);
        // Above the threshold the ring grows or holds: at each cutoff the last quarter is at least
        // the first and above 0.05 of full scale.
        EXPECT_GE(peaks[3], peaks[0]) << coef;
        EXPECT_GT(peaks[3], 0.05 * kOne) << coef;
    }
    // Digital: the growth stops only at the clipping limits.
    const auto digital = ring(kModel20, 63.0f, false, 0.02);
    // The digital path has no saturator, so the last quarter climbs past 4.0.
    EXPECT_GT(digital[3], 4.0 * kOne);
}

TEST(FilterResonance, HighCutoffsNeverSelfOscillate)
{
    const auto high = ring(kModel20, 63.0f, true, 0.9); // above 0.85: no feedback
    // With no feedback the kick has died before the second quarter, below one unit.
    EXPECT_LT(high[1], 1.0);
    EXPECT_EQ(qm::feedbackAmount(285000, coefFor(0.9)), 0);
}

TEST(FilterSaturation, AnalogBendsSmoothlyDigitalClipsHard)
{
    const auto analog = qm::filterConstants(kModel23, 0.0f, 63.0f, kSlope24, true);
    const auto digital = qm::filterConstants(kModel23, 0.0f, 63.0f, kSlope24, false);
    FilterStages a, d;
    int32_t ya = 0, yd = 0;
    // Input 262144 is 8 * 32768, which enters as 2^23, 8.0 in Q20; the drive pushes it deep into
    // saturation.
    for (int n = 0; n < 20000; ++n)
    {
        ya = run(a, analog, 262144, coefFor(0.1), 0); // input 8.0, drive 7.9
        yd = run(d, digital, 262144, coefFor(0.1), 0);
    }
    // The analog output is capped at the saturator's limit 1048544, just under one, and lands
    // close to it.
    EXPECT_LE(ya, 1048544);
    EXPECT_GT(ya, 1048000) << "tanh saturates at 1.0";
    EXPECT_NEAR(yd, 16 * kOne, 64) << "digital input clips at 16.0";

    // The saturator: tanh(0.5) for 0.5, odd symmetry, limits beyond +-8.
    EXPECT_NEAR(qm::saturate(kOne / 2, qm::tanhTable()), std::tanh(0.5) * kOne, 64);
    EXPECT_NEAR(qm::saturate(-kOne / 2, qm::tanhTable()), -qm::saturate(kOne / 2, qm::tanhTable()), 32);
    EXPECT_EQ(qm::saturate(9 * kOne, qm::tanhTable()), 1048544);
    EXPECT_EQ(qm::saturate(-9 * kOne, qm::tanhTable()), -1048544);
    // Zero maps to exactly zero.
    EXPECT_EQ(qm::saturate(0, qm::tanhTable()), 0);
}

TEST(FilterSaturation, DigitalStagesAreLimitedToThirtyTwo)
{
    // Full resonance in the digital "2.0" filter runs away until the limits.
    const auto k = qm::filterConstants(kModel20, 63.0f, 63.0f, kSlope24, false);
    FilterStages st;
    int64_t peak = 0, stagePeak = 0;
    const int32_t c = coefFor(0.2);
    const int32_t u = qm::feedbackAmount(k.resonance, c);
    // A 100-sample kick at 60000 starts the run-away; every sample checks that all four stages
    // stay within 32.0.
    for (int n = 0; n < 20000; ++n)
    {
        const int32_t y = run(st, k, n < 100 ? 60000 : 0, c, u);
        peak = std::max<int64_t>(peak, std::abs(y));
        stagePeak = std::max(stagePeak, std::abs(st.s1));
        EXPECT_LE(std::abs(st.s1), 32 * kOne);
        EXPECT_LE(std::abs(st.s2), 32 * kOne);
        EXPECT_LE(std::abs(st.s3), 32 * kOne);
        EXPECT_LE(std::abs(st.s4), 32 * kOne);
    }
    // The peaks show the limits are actually reached: the output passes 4.0 and stage 1 passes
    // 8.0.
    EXPECT_GT(peak, 4 * kOne);
    EXPECT_GT(stagePeak, 8 * kOne);
}

TEST(FilterSlope, SwitchingToTwelveDbKeepsStagesThreeAndFour)
{
    const auto k24 = qm::filterConstants(kModel23, 30.0f, 0.0f, kSlope24, true);
    const auto k12 = qm::filterConstants(kModel23, 30.0f, 0.0f, kSlope12, true);
    FilterStages st;
    // 500 samples of a square wave (period 100 samples, +-20000) through 24 dB load all four
    // stages; the ASSERT_NE guards against stage 3 having stayed empty.
    for (int n = 0; n < 500; ++n)
        run(st, k24, (n / 50) % 2 ? 20000 : -20000, coefFor(0.05), k24.resonance);
    const int64_t s3 = st.s3, s4 = st.s4;
    ASSERT_NE(s3, 0);
    int32_t y = 0;
    for (int n = 0; n < 500; ++n)
        y = run(st, k12, 10000, coefFor(0.05), k12.resonance);
    EXPECT_EQ(st.s3, s3);
    EXPECT_EQ(st.s4, s4);
    EXPECT_EQ(y, st.s2) << "12 dB taps stage 2";
    // Back to 24 dB: the first sample moves stage 4 on from its old value.
    FilterStages copy = st;
    y = run(st, k24, 10000, coefFor(0.05), k24.resonance);
    // Stage 3 takes one one-pole step from its held value toward this same sample's stage 2 value:
    // (s2 - s3) * coef >> 24.
    const int64_t s3next = copy.s3 + (((st.s2 - copy.s3) * coefFor(0.05)) >> 24);
    EXPECT_EQ(st.s3, s3next);
    EXPECT_EQ(y, st.s4);
}

TEST(FilterCutoff, BreakPointsOfTheScale)
{
    // Break points at steps 0, 24, 45 and 63 give 11, 133, 2047 and 10000 Hz, each times 0.97.
    EXPECT_NEAR(qm::cutoffHz(0), 11 * 0.97, 1e-9);
    EXPECT_NEAR(qm::cutoffHz(24), 133 * 0.97, 1e-9);
    EXPECT_NEAR(qm::cutoffHz(45), 2047 * 0.97, 1e-9);
    EXPECT_NEAR(qm::cutoffHz(63), 10000 * 0.97, 1e-9);
    // Below step 0 the scale falls 0.15 octave per step (1.5 octaves at -10); above 63 it rises
    // 0.127 octave per step.
    EXPECT_NEAR(qm::cutoffHz(-10), 11 * 0.97 * std::exp2(-1.5), 1e-9);
    EXPECT_NEAR(qm::cutoffHz(71), 10000 * 0.97 * std::exp2(0.127 * 8), 1e-6);
    // Step 27.5 lands on the geometric mean of 133 and 278 Hz, so the scale interpolates on a
    // log-frequency axis there.
    EXPECT_NEAR(qm::cutoffHz(27.5), std::exp2((std::log2(133.0) + std::log2(278.0)) / 2) * 0.97, 1e-9);
}

// Evaluates filterResponse at 44.1 kHz for each frequency in hz and returns one dB value per
// frequency.
std::vector<double> responseAt(int model, bool analog, int slope, double cutoff, double emphasis,
                               const std::vector<double>& hz)
{
    std::vector<double> out(hz.size());
    qm::filterResponse(model, analog, slope, cutoff, emphasis, 44100.0, hz.data(), static_cast<int>(hz.size()),
                       out.data());
    return out;
}

TEST(FilterResponseCurve, PassbandResonanceAndSlope)
{
    const double wc = qm::cutoffHz(40);
    const std::vector<double> hz { 20.0, wc, 10 * wc };
    // Model 2, digital, no emphasis. At the corner each stage is at 1/sqrt 2 (-3.01 dB) and at ten
    // times the corner about -20 dB, so 24 dB gives -12.04 and -80, and 12 dB half of each.
    auto flat = responseAt(2, false, kSlope24, 40, 0, hz);
    EXPECT_NEAR(flat[0], 0.0, 0.01);
    EXPECT_NEAR(flat[1], -12.04, 0.05) << "four stages at -3 dB each";
    EXPECT_NEAR(flat[2], -80.0, 0.5);
    auto twelve = responseAt(2, false, kSlope12, 40, 0, hz);
    EXPECT_NEAR(twelve[1], -6.02, 0.05);
    EXPECT_NEAR(twelve[2], -40.0, 0.5);

    // With k = 4.0 at emphasis 63, the low end drops to (1 + k/8) / (1 + k) = 0.3, about -10.5 dB,
    // while the corner peaks over 20 dB above it; model 0 uses k = 4.35.
    auto resonant = responseAt(2, false, kSlope24, 40, 63, hz);
    EXPECT_NEAR(resonant[0], 20 * std::log10(1.5 / 5.0), 0.01) << "gain (1 + k/8) / (1 + k)";
    EXPECT_GT(resonant[1], resonant[0] + 20) << "the peak at the corner";
    auto model20 = responseAt(0, false, kSlope24, 40, 63, hz);
    EXPECT_NEAR(model20[0], 20 * std::log10((1 + 4.35 / 8) / 5.35), 0.01);
}

TEST(FilterResponseCurve, AnalogLimitAndCornerLimit)
{
    std::vector<double> hz;
    // 120 frequencies spaced evenly on a log scale from 20 Hz to 20 kHz.
    for (int i = 0; i < 120; ++i)
        hz.push_back(20.0 * std::pow(1000.0, i / 119.0));
    // At full emphasis the analog model 0 response stays at or below 24 dB at every cutoff tried.
    for (double cutoff : { 10.0, 30.0, 50.0, 63.0 })
        for (double v : responseAt(0, true, kSlope24, cutoff, 63, hz))
            EXPECT_LE(v, 24.0);
    // The corner is held at 0.45 of the rate (19845 Hz at 44100) once the
    // scale passes it, from about step 71.
    const std::vector<double> corner { 19845.0 };
    // Cutoff steps 80 and 100 both put the corner at 19845 Hz, so the response there is the plain
    // -12.04 dB of a corner.
    EXPECT_NEAR(responseAt(2, false, kSlope24, 80, 0, corner)[0], -12.04, 0.05);
    EXPECT_NEAR(responseAt(2, false, kSlope24, 100, 0, corner)[0], -12.04, 0.05);
    EXPECT_LT(responseAt(2, false, kSlope24, 63, 0, corner)[0], -20.0) << "at 63 the corner is 9700 Hz";
}

} // namespace

} // namespace qm::test
