/*
 * Tests how a wave set turns each 128-sample wave into band-limited levels. Per resolution,
 * levelShapes sets each level's harmonic count, its table length and whether it shares the
 * previous table, and poolSamples must match that layout. expectedLevel rebuilds one level alone
 * from forwardTransform, the clean or image spectrum and synthesizeLevel, so built levels can be
 * compared bit for bit. The other tests cover the guard sample, energy above the harmonic limit,
 * clamping of raw waves against unclamped levels, and the user set's layout.
 */
#include "wavetables/WaveInterpolation.h"
#include "wavetables/WaveSetBuilder.h"
#include "wavetables/WaveTransforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Resolution codes passed as bits; only kClean takes the clean spectrum path.
constexpr int kEightBit = 0, kTwelveBit = 1, kClean = 2;

// Follows the build's steps: kClean uses cleanSpectrum and the other codes use imageSpectrum, then
// synthesis into 2^log2Length samples with int64 scratch buffers of the same length.
std::vector<int16_t> expectedLevel(const int32_t* wave, int bits, int harmonics, int log2Length)
{
    qm::WaveBins bins;
    qm::forwardTransform(wave, bins);
    qm::HarmonicSpectrum spectrum;
    if (bits == kClean)
        qm::cleanSpectrum(bins, spectrum);
    else
        qm::imageSpectrum(bins, spectrum);
    std::vector<int64_t> re(static_cast<size_t>(1) << log2Length), im(static_cast<size_t>(1) << log2Length);
    std::vector<int16_t> out(static_cast<size_t>(1) << log2Length);
    qm::synthesizeLevel(spectrum, harmonics, log2Length, re.data(), im.data(), out.data());
    return out;
}

// Amplitude of harmonic h in a table of n samples (a full-scale sine = 1).
double harmonicAmplitude(const int16_t* table, int n, int h)
{
    double c = 0.0, s = 0.0;
    for (int t = 0; t < n; ++t)
    {
        // Reducing h·t mod n in 64 bits before scaling keeps the angle in [0, 2π) and the product
        // from overflowing on long tables.
        const double a = 2.0 * kPi * static_cast<double>(static_cast<int64_t>(h) * t % n) / n;
        c += table[t] * std::cos(a);
        s += table[t] * std::sin(a);
    }
    // 2/n turns the DFT magnitude into an amplitude, and dividing by 32767 makes a full-scale sine
    // 1.
    return 2.0 * std::hypot(c, s) / n / 32767.0;
}

TEST(WaveSetLevels, ShapesPerResolution)
{
    // Rows hold harmonics, log2Length and sharesPrevious for levels 0 to 9. Stepped levels halve
    // the harmonics from 512 with lengths 8192 down to 512. Clean levels 0 to 3 are one
    // 1024-sample table with 63 harmonics.
    const int stepped[10][3] = { { 512, 13, 0 }, { 256, 12, 0 }, { 128, 11, 0 }, { 64, 10, 0 }, { 32, 9, 0 },
                                 { 16, 9, 0 },   { 8, 9, 0 },    { 4, 9, 0 },    { 2, 9, 0 },   { 1, 9, 0 } };
    const int clean[10][3] = { { 63, 10, 0 }, { 63, 10, 1 }, { 63, 10, 1 }, { 63, 10, 1 }, { 32, 9, 0 },
                               { 16, 9, 0 },  { 8, 9, 0 },   { 4, 9, 0 },   { 2, 9, 0 },   { 1, 9, 0 } };
    for (int bits : { kEightBit, kTwelveBit, kClean })
    {
        const auto shapes = qm::levelShapes(bits);
        const auto& expected = bits == kClean ? clean : stepped;
        for (int k = 0; k < qm::kWaveSetLevels; ++k)
        {
            EXPECT_EQ(shapes[static_cast<size_t>(k)].harmonics, expected[k][0]) << bits << " level " << k;
            EXPECT_EQ(shapes[static_cast<size_t>(k)].log2Length, expected[k][1]) << bits << " level " << k;
            EXPECT_EQ(shapes[static_cast<size_t>(k)].sharesPrevious, expected[k][2] != 0) << bits << " level " << k;
        }
    }
    // 64 waves, each with the lengths of its distinct tables plus one guard sample per table: 10
    // tables for 8-bit, and 7 for clean because levels 1 to 3 share level 0's table.
    EXPECT_EQ(qm::poolSamples(kEightBit), static_cast<size_t>(64) * (8192 + 4096 + 2048 + 1024 + 6 * 512 + 10));
    EXPECT_EQ(qm::poolSamples(kClean), static_cast<size_t>(64) * (1024 + 6 * 512 + 7));
}

TEST(WaveSetLevels, EightBitSetLayoutAndGuards)
{
    const auto set = qm::buildRomWaveSet(2, 3, kEightBit, false);
    EXPECT_EQ(set->model, 2);
    EXPECT_EQ(set->table, 3);
    EXPECT_EQ(set->bits, kEightBit);
    EXPECT_FALSE(set->legacy);
    EXPECT_EQ(set->pool.size(), qm::poolSamples(kEightBit));
    for (int w = 0; w < qm::kWaveSetWaves; ++w)
        for (int k = 0; k < qm::kWaveSetLevels; ++k)
        {
            const int16_t* table = set->level(w, k);
            const int length = 1 << set->levelBits(w, k);
            ASSERT_GE(table, set->pool.data());
            // The table and its guard sample must lie wholly inside the pool.
            ASSERT_LE(table + length + 1, set->pool.data() + set->pool.size());
            // The guard at index length repeats sample 0, so a read one past the end gets the
            // wrapped value.
            EXPECT_EQ(table[length], table[0]) << "guard of wave " << w << " level " << k;
            if (k > 0)
            {
                // 8-bit levels never share, so each level has its own table.
                EXPECT_NE(table, set->level(w, k - 1)); // every count differs
            }
        }
    // Level lengths of 8192, 1024 and 512 samples.
    EXPECT_EQ(set->levelBits(0, 0), 13);
    EXPECT_EQ(set->levelBits(0, 3), 10);
    EXPECT_EQ(set->levelBits(0, 9), 9);
}

TEST(WaveSetLevels, CleanLevelsZeroToThreeShareOneTable)
{
    const auto set = qm::buildRomWaveSet(1, 5, kClean, false);
    EXPECT_EQ(set->pool.size(), qm::poolSamples(kClean));
    for (int w = 0; w < qm::kWaveSetWaves; ++w)
    {
        for (int k = 1; k <= 3; ++k)
        {
            // Levels 1 to 3 return level 0's pointer and its length.
            EXPECT_EQ(set->level(w, k), set->level(w, 0));
            EXPECT_EQ(set->levelBits(w, k), 10);
        }
        EXPECT_NE(set->level(w, 4), set->level(w, 0));
        EXPECT_EQ(set->levelBits(w, 4), 9);
    }
}

TEST(WaveSetLevels, LevelsAreTheTransformsOfTheBuiltWaves)
{
    for (int bits : { kEightBit, kClean })
    {
        const auto set = qm::buildRomWaveSet(0, 7, bits, true);
        const auto shapes = qm::levelShapes(bits);
        for (int w : { 0, 33, 62 })
        {
            int32_t wave[128];
            qm::makeWave(0, 7, w, bits, wave, true);
            for (int n = 0; n < 128; ++n)
                EXPECT_EQ(set->raw[w][n], std::clamp(wave[n], -32767, 32767));
            for (int k : { 0, 4, 9 })
            {
                const auto expected = expectedLevel(wave, bits, shapes[static_cast<size_t>(k)].harmonics,
                                                    shapes[static_cast<size_t>(k)].log2Length);
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), set->level(w, k)))
                    << "bits " << bits << " wave " << w << " level " << k;
            }
        }
    }
}

// For each level with its own table, the strongest harmonic within the limit must exceed 0.01.
// Everything above the limit must stay below 2e-4 and below a thousandth of that harmonic.
TEST(WaveSetLevels, NoEnergyAboveTheHarmonicLimit)
{
    int checked = 0;
    for (int bits : { kTwelveBit, kClean })
    {
        const auto set = qm::buildRomWaveSet(2, 0, bits, false);
        const auto shapes = qm::levelShapes(bits);
        for (int w : { 0, 30, 60 })
            for (int k = 0; k < qm::kWaveSetLevels; ++k)
            {
                if (shapes[static_cast<size_t>(k)].sharesPrevious)
                    continue;
                const int n = 1 << set->levelBits(w, k);
                const int16_t* table = set->level(w, k);
                if (std::any_of(table, table + n, [](int16_t v) { return v == 32767 || v == -32767; }))
                    continue; // saturated levels carry the clipping's own harmonics
                const int limit = shapes[static_cast<size_t>(k)].harmonics;
                double inside = 0.0, outside = 0.0;
                for (int h = 1; h <= limit; ++h)
                    inside = std::max(inside, harmonicAmplitude(table, n, h));
                // h stays below n/2, the highest frequency an n-sample table holds, and long
                // tables are sampled every 7th harmonic to save time.
                for (int h = limit + 1; h < n / 2; h += (n > 1024 ? 7 : 1)) // sample the wide levels
                    outside = std::max(outside, harmonicAmplitude(table, n, h));
                EXPECT_GT(inside, 0.01) << "bits " << bits << " wave " << w << " level " << k;
                // Above the limit only the rounding to 16 bits remains.
                EXPECT_LT(outside, 2e-4) << "bits " << bits << " wave " << w << " level " << k;
                EXPECT_LT(outside, inside * 1e-3) << "bits " << bits << " wave " << w << " level " << k;
                ++checked;
            }
    }
    // More than 20 levels must pass the checks, so skipped saturated levels cannot empty the test.
    EXPECT_GT(checked, 20);
}

// Wave 61 starts at 56000, beyond int16, so raw clamps it to 32767. Level 9 (1 harmonic, 512
// samples) matches the level built from the unclamped wave and not the one built from a clamped
// copy.
TEST(WaveSetLevels, FixedPulseIsSaturatedInRawButNotInTheLevels)
{
    const auto set = qm::buildRomWaveSet(2, 12, kClean, false);
    int32_t wave[128];
    qm::makeWave(2, 12, 61, kClean, wave, false);
    ASSERT_EQ(wave[0], 56000);
    EXPECT_EQ(set->raw[61][0], 32767);
    EXPECT_EQ(set->raw[61][1], 32767);
    EXPECT_EQ(set->raw[61][2], -888);

    const auto fromUnsaturated = expectedLevel(wave, kClean, 1, 9);
    EXPECT_TRUE(std::equal(fromUnsaturated.begin(), fromUnsaturated.end(), set->level(61, 9)));
    int32_t saturated[128];
    std::copy(std::begin(wave), std::end(wave), saturated);
    saturated[0] = saturated[1] = 32767;
    const auto fromSaturated = expectedLevel(saturated, kClean, 1, 9);
    EXPECT_FALSE(std::equal(fromSaturated.begin(), fromSaturated.end(), set->level(61, 9)));
}

TEST(WaveSetLevels, UserSetFollowsTheUserTable)
{
    int8_t user[qm::kUserWaveBytes];
    qm::fillDefaultUserTable(user);
    const auto set = qm::buildUserWaveSet(user, kTwelveBit);
    EXPECT_EQ(set->model, 2);
    EXPECT_EQ(set->table, 32);
    EXPECT_EQ(set->bits, kTwelveBit);
    EXPECT_FALSE(set->legacy);
    for (int n = 0; n < 128; ++n)
    {
        // The user table holds 128 bytes per key, and each byte is scaled by 256: wave 0 reads
        // bytes 0 to 127 and wave 63 reads bytes 384 to 511.
        EXPECT_EQ(set->raw[0][n], user[n] * 256);        // key 0 at position 0
        EXPECT_EQ(set->raw[63][n], user[384 + n] * 256); // key 3 at position 63
    }
}

} // namespace

} // namespace qm::test
