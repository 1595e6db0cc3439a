/*
 * Checks the tables built by formula or from byte tables rather than from key lists: the sync ramp
 * (28), the PWM wave (29), the piano-sax voicings (31) and the extra tables 33 to 64. Each test
 * rebuilds the expected samples from the same constants and compares them with the wave helper's
 * output.
 */
#include "WaveTestHelpers.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::wave;

TEST(SyncTable, IsARampOfLevels82To173WhoseSpeedRisesWithThePosition)
{
    for (int position : { 0, 1, 30, 59 })
        for (int bits = 0; bits < 3; ++bits)
        {
            const auto w = wave(1, 28, position, bits);
            int64_t phase = 0;
            for (int n = 0; n < 128; ++n)
            {
                // Sixteen bits of phase times 23, shifted right by 14, span 0 to 91, so the levels
                // run from 82 to 173 (65535 * 23 >> 14 = 91).
                const int32_t work = static_cast<int32_t>(((((phase >> 7) & 65535) * 23) >> 14) + 82) * 4096;
                ASSERT_EQ(w[n], (test::reduceWork(work, bits) - 524288) >> 4) << position << " " << n;
                // At position 0, the phase bits wrap exactly once in 128 samples; higher positions
                // add 5376 per step, giving several ramps per wave.
                phase += 65536 + 5376 * position;
            }
        }
    EXPECT_EQ(wave(0, 28, 0)[0], (82 * 4096 - 524288) >> 4);
}

TEST(PwmTable, HighPartGrowsFrom68SamplesWithAmplitudeFromTheLevels)
{
    for (int position : { 0, 20, 59 })
    {
        const auto w = wave(2, 29, position, 2);
        // For example, level 1510 gives 128 * 1510 >> 4 = 12080.
        const int32_t high = (128 * kPwmLevels[position]) >> 4;
        // Position 0 is high for 68 samples; position 59 is high for 127 samples and low for 1.
        for (int n = 0; n < 128; ++n)
            ASSERT_EQ(w[n], n < position + 68 ? high : -high) << position << " " << n;
    }
}

TEST(PwmTable, LevelsRampFrom1510To1713ThenZero)
{
    EXPECT_EQ(kPwmLevels[0], 1510);
    EXPECT_EQ(kPwmLevels[59], 1713);
    // The levels never fall; the last four entries (60 to 63) are zero.
    for (int i = 1; i < 60; ++i)
        EXPECT_GE(kPwmLevels[i], kPwmLevels[i - 1]);
    for (int i = 60; i < 64; ++i)
        EXPECT_EQ(kPwmLevels[i], 0);
}

TEST(PianoSaxTable, ChoosesTheVoicingByModelAndLegacyWithoutSymmetry)
{
    struct Case
    {
        int model;
        bool legacy;
        // Points at a table of 128-byte rows, one row per position.
        const uint8_t (*waves)[128];
    };
    // Only model 2.3 without the legacy flag uses the separate voicing.
    const Case cases[] = { { 1, false, kPianoSaxWaves },
                           { 1, true, kPianoSaxWaves },
                           { 2, true, kPianoSaxWaves },
                           { 2, false, kPianoSaxWaves23 } };
    for (const Case& c : cases)
        for (int position : { 0, 29, 59 })
        {
            const auto w = wave(c.model, 31, position, 1, c.legacy);
            for (int n = 0; n < 128; ++n)
                ASSERT_EQ(w[n], (test::reduceWork(c.waves[position][n] * 4096, 1) - 524288) >> 4);
        }
    EXPECT_NE(wave(2, 31, 10), wave(1, 31, 10));
}

TEST(ExtraTables, IgnoreResolutionAndSymmetry)
{
    for (int table = 33; table <= 64; ++table)
        for (int position : { 0, 17, 59 })
        {
            const auto clean = wave(2, table, position, 2);
            // Every bit setting gives the same wave, each byte times 256.
            EXPECT_EQ(wave(0, table, position, 0), clean);
            EXPECT_EQ(wave(1, table, position, 1), clean);
            for (int n = 0; n < 128; ++n)
                ASSERT_EQ(clean[n], kExtraTables[table - 33][position][n] * 256);
        }
    // A sawtooth built from harmonics is not point-symmetric in this phase.
    const auto w = wave(2, 33, 59);
    bool symmetric = true;
    for (int k = 0; k < 64; ++k)
        symmetric = symmetric && w[127 - k] == -w[k];
    EXPECT_FALSE(symmetric);
    // Table 99 is limited to 64.
    EXPECT_EQ(wave(2, 99, 12), wave(2, 64, 12));
}

} // namespace
} // namespace qm
