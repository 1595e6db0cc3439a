/*
 * Checks the drawn user table: four 128-byte keys placed at positions 0, 21, 42 and 63. Positions
 * between two keys mix them by distance, positions outside are limited, and the 8-bit setting
 * rounds to steps of 256.
 */
#include "WaveTestHelpers.h"

#include "wavetables/SineTable.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Builds the default four-key table as the plugin fills it.
UserWave defaultUserTable()
{
    UserWave table {};
    fillDefaultUserTable(table.data());
    return table;
}

test::Wave userWave(const UserWave& table, int position, int bits)
{
    test::Wave w {};
    makeUserWave(table.data(), position, bits, w.data());
    return w;
}

TEST(UserTable, DefaultKeysAreRampSquarePulseAndSine)
{
    const auto t = defaultUserTable();
    for (int n = 0; n < 128; ++n)
    {
        // The four keys are a falling ramp, a square of ±110, a pulse that is high for 24 samples,
        // silent for 80 and low for 24, and a sine scaled to peak 120.
        EXPECT_EQ(t[n], 127 - 2 * n);
        EXPECT_EQ(t[128 + n], n < 64 ? 110 : -110);
        EXPECT_EQ(t[256 + n], n < 24 ? 110 : (n < 104 ? 0 : -110));
        EXPECT_EQ(t[384 + n], (kSineTable[32 * n] * 120) / 32767);
    }
    EXPECT_EQ(t[384 + 32], 120);
    EXPECT_EQ(t[384 + 96], -120);
}

TEST(UserTable, KeyPositionsReturnTheKeysExactlyAtEveryResolution)
{
    auto t = defaultUserTable();
    // The byte conversion wraps, so the values cover the whole signed range, including -128 and
    // 127.
    for (int i = 0; i < kUserWaveBytes; ++i) // any bytes, including the extremes
        t[i] = static_cast<int8_t>(i * 37 - 128);
    for (int key = 0; key < 4; ++key)
        for (int bits = 0; bits < 3; ++bits)
        {
            const auto w = userWave(t, key * 21, bits);
            for (int n = 0; n < 128; ++n)
                ASSERT_EQ(w[n], t[key * 128 + n] * 256) << key << " " << bits;
        }
}

TEST(UserTable, BetweenKeysWeightsByDistanceAndLimitsPositions)
{
    const auto t = defaultUserTable();
    struct Case
    {
        int position;
        int keyA;
        int weightA;
        int weightB;
    };
    // Position 10 lies 10 past key 0 and 11 before key 1, so the weights are 11 and 10, over 21.
    // Position 50 mixes keys 2 and 3 as 13 and 8.
    for (const Case c : { Case { 10, 0, 11, 10 }, Case { 22, 1, 20, 1 }, Case { 50, 2, 13, 8 } })
    {
        const auto w = userWave(t, c.position, 2);
        for (int n = 0; n < 128; ++n)
        {
            const int64_t mixed =
                (int64_t { c.weightA } * t[c.keyA * 128 + n] + int64_t { c.weightB } * t[(c.keyA + 1) * 128 + n]) * 4096
                / 21;
            // Weights times bytes times 4096 over 21, then >> 4, reproduces the full-resolution
            // sample.
            ASSERT_EQ(w[n], static_cast<int32_t>(mixed) >> 4) << c.position << " " << n;
        }
    }
    // Positions below 0 or above 63 are limited to the nearest end.
    EXPECT_EQ(userWave(t, -3, 2), userWave(t, 0, 2));
    EXPECT_EQ(userWave(t, 80, 2), userWave(t, 63, 2));
    const auto w8 = userWave(t, 10, 0);
    for (int32_t v : w8)
        ASSERT_EQ(v % 256, 0);
}

} // namespace
} // namespace qm
