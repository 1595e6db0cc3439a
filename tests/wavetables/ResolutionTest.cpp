/*
 * Checks that the bit setting limits sample values: 8-bit waves use steps of 256 and 12-bit waves
 * steps of 16, while the full setting keeps the exact interpolation fraction.
 */
#include "WaveTestHelpers.h"

#include <gtest/gtest.h>

#include <set>

namespace qm {
namespace {

using test::wave;

// Returns false at the first sample not divisible by the step; an all-zero wave passes.
bool allMultiplesOf(const test::Wave& w, int step)
{
    for (int32_t v : w)
        if (v % step != 0)
            return false;
    return true;
}

TEST(Resolution, EightBitKeepsAtMost256LevelsAnd12BitAtMost4096)
{
    for (int model = 0; model < 3; ++model)
        for (int table = -1; table < 32; ++table)
            for (int position = 0; position < 60; ++position)
            {
                const auto w8 = wave(model, table, position, 0);
                const auto w12 = wave(model, table, position, 1);
                ASSERT_TRUE(allMultiplesOf(w8, 256)) << model << " " << table << " " << position;
                ASSERT_TRUE(allMultiplesOf(w12, 16)) << model << " " << table << " " << position;
                // Steps of 256 across the sample range leave at most 256 distinct values.
                ASSERT_LE(std::set<int32_t>(w8.begin(), w8.end()).size(), 256u);
            }
}

TEST(Resolution, CleanInterpolatedWavesKeepTheFraction)
{
    // Model 2.0 "Resonant" has keys 70 and 71 at 16 and 23: position 17 is 1/7 of the way.
    const auto clean = wave(0, 0, 17, 2);
    EXPECT_FALSE(allMultiplesOf(clean, 16));
    // The fraction 65536 / 7 truncates to 9362; at 12 bits the wave must differ because its steps
    // round it.
    EXPECT_EQ(clean, test::mixedKeyWave(kKeyWaves[70], kKeyWaves[71], 65536 / 7));
    EXPECT_NE(wave(0, 0, 17, 1), clean);
}

} // namespace
} // namespace qm
