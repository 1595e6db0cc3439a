/*
 * Checks the fixed waves 60 to 63 that the wave helper builds for each model, table and
 * resolution. Without the legacy flag, wave 61 is a fixed two-sample pulse, and waves 60, 62 and
 * 63 are their raw key waves scaled by a gain. With the flag, the raw key waves are returned
 * unchanged.
 */
#include "WaveTestHelpers.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::keyWave;
using test::wave;

TEST(FixedWaves, Wave61WithoutLegacyIsTheTwoSamplePulseInEveryTable)
{
    // Covers every model, table numbers from -1 through 64, and all three bit settings, so the
    // pulse must not depend on any of them.
    for (int model = 0; model < 3; ++model)
        for (int table = -1; table <= 64; ++table)
            for (int bits = 0; bits < 3; ++bits)
            {
                const auto w = wave(model, table, 61, bits);
                ASSERT_EQ(w[0], 56000);
                ASSERT_EQ(w[1], 56000);
                for (int n = 2; n < 128; ++n)
                    ASSERT_EQ(w[n], -888) << model << " " << table;
            }
}

TEST(FixedWaves, LevelledWithoutLegacyAndRawWithIt)
{
    struct Case
    {
        int wave;
        int key;
        int64_t gain;
        bool inverted;
    };
    // Each gain is in 4096ths, so 4096 would leave the key wave unchanged; wave 63 also flips the
    // sign.
    const Case cases[] = { { 60, 246, 3215, false }, { 62, 100, 6890, false }, { 63, 104, 2150, true } };
    for (const Case& c : cases)
        for (int table : { 0, 17, 28, 29, 31, 33, 64, kUpperTable })
            for (int bits = 0; bits < 3; ++bits)
            {
                const auto raw = keyWave(kKeyWaves[c.key], bits);
                EXPECT_EQ(wave(2, table, c.wave, bits, true), raw);
                const auto levelled = wave(2, table, c.wave, bits, false);
                for (int k = 0; k < 64; ++k)
                {
                    // Shifting right by 12 divides by 4096, rounding down. For example, raw 1000
                    // with gain 3215 gives 3215000 >> 12 = 784.
                    const int32_t v = static_cast<int32_t>((raw[k] * c.gain) >> 12);
                    ASSERT_EQ(levelled[k], c.inverted ? -v : v) << c.wave << " " << table << " " << k;
                    // Only the first half is computed, because the second half must be its negated
                    // mirror.
                    ASSERT_EQ(levelled[127 - k], -levelled[k]);
                }
            }
    // With the legacy flag, wave 61 is no longer the pulse but key 103.
    EXPECT_EQ(wave(0, 5, 61, 2, true), keyWave(kKeyWaves[103]));
}

// Model 2.2 swaps in its own key waves only for keys 241 to 245, so key 246 still comes from the
// shared table.
TEST(FixedWaves, Model22UsesItsOwnKeysOnlyFor241To245) { EXPECT_EQ(wave(1, 3, 60, 2, true), keyWave(kKeyWaves[246])); }

} // namespace
} // namespace qm
