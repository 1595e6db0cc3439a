/*
 * Checks the wavetable transform stages against independent arithmetic. The sinc and twiddle
 * tables are checked against their sine formulas, and the forward transform is checked on a pure
 * sine and on a single-sample wave. imageSpectrum and cleanSpectrum are checked on a ramp of bins,
 * the inverse transform against a direct double-precision sum, and levelSample on its scaling and
 * clamping. The last test chains forwardTransform, a spectrum builder and synthesizeLevel, so a
 * change to any one stage shows there as a moved peak.
 */
#include "wavetables/WaveTransforms.h"
#include "wavetables/SincTable.h"
#include "wavetables/SineTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace qm::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3; plain std::floor(v + 0.5) would
// give -2 for the latter, and the expected table values need this rule.
long roundHalfAway(double v)
{
    return v < 0 ? -static_cast<long>(std::floor(-v + 0.5)) : static_cast<long>(std::floor(v + 0.5));
}

// Steps through kSineTable 32 * harmonic entries per sample, wrapping the index with & 4095. It
// scales by amplitude / 32767 through a 64-bit product, so 32767 * 32767 cannot overflow; the
// division truncates toward zero.
std::vector<int32_t> sineWave(int harmonic, int amplitude)
{
    std::vector<int32_t> wave(qm::kTransformWaveLength);
    for (int n = 0; n < qm::kTransformWaveLength; ++n)
        wave[static_cast<size_t>(n)] =
            static_cast<int32_t>(static_cast<int64_t>(amplitude) * qm::kSineTable[(32 * harmonic * n) & 4095] / 32767);
    return wave;
}

TEST(WaveTransforms, SincTableFollowsItsFormula)
{
    // Index 0 is the limit of sin(x)/x at x = 0, which the formula in the loop cannot evaluate.
    EXPECT_EQ(qm::kSincTable[0], 32767);
    for (int k = 1; k < qm::kSincTableSize; ++k)
    {
        const double x = kPi * k / 128.0;
        EXPECT_EQ(qm::kSincTable[k], roundHalfAway(32767.0 * std::sin(x) / x)) << "k " << k;
    }
    // Multiples of 128 put x at a multiple of pi, a zero of sin; for example, k = 256 gives x = 2
    // pi.
    for (int k : { 128, 256, 384, 512 })
        EXPECT_EQ(qm::kSincTable[k], 0);
}

TEST(WaveTransforms, TwiddleTableIsOneAndAQuarterPeriods)
{
    const int16_t* t = qm::twiddleTable();
    EXPECT_EQ(t, qm::twiddleTable()); // built once
    // ASSERT stops at the first wrong entry, so a broken table reports one failure instead of
    // thousands.
    for (int i = 0; i < qm::kTwiddleTableSize; ++i)
        ASSERT_EQ(t[i], roundHalfAway(32767.0 * std::sin(2.0 * kPi * i / 8192.0))) << "i " << i;
    // The period is 8192 entries, so 2048 is a quarter period (+1), 6144 is three quarters (-1),
    // and 10240 is a quarter into a second period, which the table must reach.
    EXPECT_EQ(t[2048], 32767);
    EXPECT_EQ(t[6144], -32767);
    EXPECT_EQ(t[10240], 32767);
}

TEST(WaveTransforms, ForwardTransformOfASineHasOneBin)
{
    const auto wave = sineWave(3, 32767);
    qm::WaveBins bins;
    qm::forwardTransform(wave.data(), bins);
    for (int h = 0; h < qm::kWaveBins; ++h)
    {
        // Bin 3 carries the signal and is checked on its own below.
        if (h == 3)
            continue;
        // Only the sine table's rounding leaks: a few units of ~2 million.
        EXPECT_LE(std::llabs(bins.re[h]), 16) << h;
        EXPECT_LE(std::llabs(bins.im[h]), 16) << h;
    }
    // sin = -Im part of e^{-i}: 64 samples' worth of amplitude, negative.
    EXPECT_NEAR(static_cast<double>(bins.im[3]), -32767.0 * 64, 200.0);
    // The cosine part of bin 3 stays at rounding level because the wave is a pure sine.
    EXPECT_LE(std::llabs(bins.re[3]), 16);
}

TEST(WaveTransforms, ForwardTransformShiftsTheNegatedSum)
{
    // A single sample of 1 at n = 1: the sine sum is S(h) > 0 for small h,
    // tiny after the shift, so the rounding direction shows: -(s) >> 15 = -1.
    std::vector<int32_t> wave(qm::kTransformWaveLength, 0);
    // With only sample 1 nonzero, each bin is that one sample's twiddle product before the shift.
    wave[1] = 1;
    qm::WaveBins bins;
    qm::forwardTransform(wave.data(), bins);
    EXPECT_EQ(bins.im[1], -1);
    EXPECT_EQ(bins.re[1], 0);
}

TEST(WaveTransforms, ImageSpectrumMirrorsAndWeights)
{
    qm::WaveBins bins {};
    for (int h = 0; h < qm::kWaveBins; ++h)
    {
        // Distinct linear values let each output index be traced back to its source bin; for
        // example, bin 5 holds re 5007 and im -2503.
        bins.re[h] = 1000 * h + 7;
        bins.im[h] = -500 * h - 3;
    }
    qm::HarmonicSpectrum s;
    qm::imageSpectrum(bins, s);
    // DC comes out cleared, and indices 128 and 256 land on zeros of the sinc table, so they read
    // 0 whatever the bin holds.
    EXPECT_EQ(s.re[0], 0);
    EXPECT_EQ(s.im[0], 0);
    EXPECT_EQ(s.re[128], 0);
    EXPECT_EQ(s.im[256], 0);
    // Bin 5 is weighted by the sinc value at its own index and shifted down 15 bits, the table's
    // 32767 scale.
    EXPECT_EQ(s.re[5], (bins.re[5] * qm::kSincTable[5]) >> 15);
    // Index 133 = 128 + 5 repeats bin 5 without conjugation.
    EXPECT_EQ(s.im[133], (bins.im[5] * qm::kSincTable[133]) >> 15);  // i = 5
    EXPECT_EQ(s.re[123], (bins.re[5] * qm::kSincTable[123]) >> 15);  // i = 123 -> 128 - 123
    EXPECT_EQ(s.im[123], (-bins.im[5] * qm::kSincTable[123]) >> 15); // conjugated
    // Bin 64 reappears at 64 + 384 = 448, weighted by kSincTable[448].
    EXPECT_EQ(s.re[64 + 384], (bins.re[64] * qm::kSincTable[448]) >> 15);

    // cleanSpectrum overwrites s: bins 1 and 63 pass through unweighted, while bin 64 and DC come
    // out zero.
    qm::cleanSpectrum(bins, s);
    EXPECT_EQ(s.re[63], bins.re[63]);
    EXPECT_EQ(s.im[1], bins.im[1]);
    EXPECT_EQ(s.re[64], 0);
    EXPECT_EQ(s.re[0], 0);
}

TEST(WaveTransforms, InverseTransformMatchesADirectSum)
{
    // 512 points; inputs are stored at bitReverse(h) because inverseTransform takes permuted input
    // and its output is compared in natural order.
    const int log2N = 9, n = 1 << log2N;
    std::vector<int64_t> re(n), im(n);
    std::vector<double> inRe(n, 0.0), inIm(n, 0.0);
    // A fixed seed makes the random bins, each within plus or minus 100000, the same on every run.
    std::srand(5);
    for (int h = 0; h < n; ++h)
    {
        inRe[static_cast<size_t>(h)] = static_cast<double>(std::rand() % 200001 - 100000);
        inIm[static_cast<size_t>(h)] = static_cast<double>(std::rand() % 200001 - 100000);
        const int r = qm::bitReverse(h, log2N);
        re[static_cast<size_t>(r)] = static_cast<int64_t>(inRe[static_cast<size_t>(h)]);
        im[static_cast<size_t>(r)] = static_cast<int64_t>(inIm[static_cast<size_t>(h)]);
    }
    qm::inverseTransform(re.data(), im.data(), log2N);
    double worst = 0.0;
    for (int t = 0; t < n; ++t)
    {
        double sr = 0.0, si = 0.0;
        for (int h = 0; h < n; ++h)
        {
            // Direct sum with e^{+ia}, the inverse transform's sign, and no 1/n scaling; worst
            // keeps the largest deviation of either part.
            const double a = 2.0 * kPi * h * t / n;
            sr += inRe[static_cast<size_t>(h)] * std::cos(a) - inIm[static_cast<size_t>(h)] * std::sin(a);
            si += inRe[static_cast<size_t>(h)] * std::sin(a) + inIm[static_cast<size_t>(h)] * std::cos(a);
        }
        worst = std::max({ worst, std::fabs(sr - static_cast<double>(re[static_cast<size_t>(t)])),
                           std::fabs(si - static_cast<double>(im[static_cast<size_t>(t)])) });
    }
    // 15-bit twiddles: relative error of a few 1e-4 of a sum of ~1e8.
    EXPECT_LT(worst, 1e5);
}

TEST(WaveTransforms, LevelSampleScalesAndSaturates)
{
    // A full-scale 32768 maps to 92, a divisor near 356. Inputs of plus or minus 2^40 clamp to
    // plus or minus 32767, so -32768 never appears.
    EXPECT_EQ(qm::levelSample(32768), 92);
    EXPECT_EQ(qm::levelSample(-32768), -92);
    EXPECT_EQ(qm::levelSample(-1), -1); // arithmetic shift
    EXPECT_EQ(qm::levelSample(int64_t(1) << 40), 32767);
    EXPECT_EQ(qm::levelSample(-(int64_t(1) << 40)), -32767);
}

TEST(WaveTransforms, FullScaleHarmonicPlaysNearThirtySixPercent)
{
    const auto wave = sineWave(1, 32767);
    qm::WaveBins bins;
    qm::forwardTransform(wave.data(), bins);
    qm::HarmonicSpectrum spectrum;
    std::vector<int64_t> re(8192), im(8192);

    // The first level uses cleanSpectrum's bins with arguments 63 and 10 and fills 1024 = 1 << 10
    // samples.
    qm::cleanSpectrum(bins, spectrum);
    std::vector<int16_t> level(1024);
    qm::synthesizeLevel(spectrum, 63, 10, re.data(), im.data(), level.data());
    const int peak = *std::max_element(level.begin(), level.end());
    EXPECT_NEAR(peak / 32767.0, 0.36, 0.005);
    EXPECT_NEAR(level[256], peak, 2); // a sine: peak a quarter period in
    EXPECT_NEAR(level[768], -peak, 2);

    // The top level, built from imageSpectrum with arguments 1 and 9 into 512 samples, must reach
    // the same 0.36, so the sinc weighting leaves the fundamental's level within tolerance.
    qm::imageSpectrum(bins, spectrum);
    std::vector<int16_t> top(512);
    qm::synthesizeLevel(spectrum, 1, 9, re.data(), im.data(), top.data());
    EXPECT_NEAR(*std::max_element(top.begin(), top.end()) / 32767.0, 0.36, 0.005);
}

} // namespace

} // namespace qm::test
