/*
 * Checks how key-list tables become waves. A table's list of (position, key) pairs is merged and
 * sorted, and each position mixes its two neighbouring key waves by a fraction in 65536ths.
 * Without the legacy flag, the fraction comes from halving the interval; with it, from linear
 * division. Model 2.2 substitutes its own waves for keys 241 to 245.
 */
#include "WaveTestHelpers.h"

#include "wavetables/KeyListMerge.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::keyWave;
using test::mixedKeyWave;
using test::wave;

// Each list starts at its offset in the flat pair array of the model's list set.
const KeyPair* list20(int i) { return kKeyLists20.pairs + kKeyLists20.starts[i]; }
const KeyPair* list23(int i) { return kKeyLists23.pairs + kKeyLists23.starts[i]; }

TEST(KeyListMerge, EqualPositionsKeepTheLaterPairInStableOrder)
{
    // The 255 entry ends the list. Positions 0 and 8 appear twice, and the later pairs (keys 5 and
    // 3) win, leaving three pairs sorted as 0, 4, 8.
    const KeyPair list[] = { { 8, 1 }, { 0, 2 }, { 8, 3 }, { 4, 4 }, { 0, 5 }, { 255, 0 } };
    MergedKeyList merged;
    mergeKeyList(list, merged);
    ASSERT_EQ(merged.count, 3);
    EXPECT_EQ(merged.pairs[0].position, 0);
    EXPECT_EQ(merged.pairs[0].key, 5);
    EXPECT_EQ(merged.pairs[1].key, 4);
    EXPECT_EQ(merged.pairs[2].position, 8);
    EXPECT_EQ(merged.pairs[2].key, 3);
}

TEST(KeyListMerge, ClipperListOfModel20HoldsKey110AtPosition8)
{
    MergedKeyList merged;
    mergeKeyList(list20(13), merged);
    bool found = false;
    for (int i = 0; i < merged.count; ++i)
        if (merged.pairs[i].position == 8)
        {
            EXPECT_EQ(merged.pairs[i].key, 110);
            found = true;
        }
    EXPECT_TRUE(found);
    // Position 8 of table 13 is exactly key 110, not a mix.
    EXPECT_EQ(wave(0, 13, 8), keyWave(kKeyWaves[110]));
}

TEST(Bisection, HalvesTheIntervalInsteadOfDividingIt)
{
    // Position 49 between keys at 48 and 59 becomes one eighth (8192 of 65536), where linear
    // division would give 1/11 (5957).
    EXPECT_EQ(bisectionFraction(48, 59, 49), 8192); // linear would give 5957
    for (int w = 1; w < 8; ++w)                     // power-of-two distances match linear
        EXPECT_EQ(bisectionFraction(16, 24, 16 + w), w * 8192) << w;
    // In 0 to 3, position 1 is the midpoint (one half), and position 2 is three quarters (49152).
    EXPECT_EQ(bisectionFraction(0, 3, 1), 32768); // the first midpoint is position 1
    EXPECT_EQ(bisectionFraction(0, 3, 2), 49152);
}

TEST(KeyListInterpolation, PositionZeroIsTheFirstKeyAndPastTheLastKeyRepeatsIt)
{
    struct Case
    {
        int model;
        bool legacy;
    };
    // Model 0 uses its own list set; models 1 and 2 share the other.
    for (const Case c : { Case { 0, false }, Case { 1, false }, Case { 2, false }, Case { 2, true } })
    {
        for (int table = 0; table < 28; ++table)
        {
            MergedKeyList merged;
            mergeKeyList(c.model == 0 ? list20(table) : list23(table), merged);
            // For model 2.2, a first key in 241 to 245 is taken from its own table, indexed by key
            // minus 241.
            const uint8_t* first = (c.model == 1 && merged.pairs[0].key >= 241 && merged.pairs[0].key <= 245)
                ? kKeyWaves22[merged.pairs[0].key - 241]
                : kKeyWaves[merged.pairs[0].key];
            // Position 0 is always the first merged key, unmixed.
            EXPECT_EQ(wave(c.model, table, 0, 2, c.legacy), keyWave(first)) << c.model << " " << table;
        }
    }
    EXPECT_EQ(wave(0, 0, 59), keyWave(kKeyWaves[76])); // "Resonant" of model 2.0 ends on key 76
}

TEST(KeyListInterpolation, RefinedResonantReachesKey75At59WhileLegacyStopsAt11Twelfths)
{
    EXPECT_EQ(wave(2, 0, 59), keyWave(kKeyWaves[75]));
    // With the legacy flag, position 59 stops at 11/12 of the way from key 74 to key 75 (60074 of
    // 65536) instead of reaching 75.
    EXPECT_EQ(wave(2, 0, 59, 2, true), mixedKeyWave(kKeyWaves[74], kKeyWaves[75], (11 * 65536) / 12));
    // Keys at 48 and 59 after refining: position 49 is an eighth of the way.
    EXPECT_EQ(wave(2, 0, 49), mixedKeyWave(kKeyWaves[74], kKeyWaves[75], 8192));
    // Position 12 of model 2.0 lies exactly halfway between keys 69 and 70.
    EXPECT_EQ(wave(0, 0, 12), mixedKeyWave(kKeyWaves[69], kKeyWaves[70], 32768));
}

TEST(KeyListInterpolation, Model22ReplacesKeys241To245AndKeepsPosition60OfTheClipper)
{
    // Model 2.2 gets its own wave for key 241, while model 2.3 keeps the shared one.
    EXPECT_EQ(wave(1, 13, 0), keyWave(kKeyWaves22[0]));
    EXPECT_EQ(wave(2, 13, 0), keyWave(kKeyWaves[241]));
    // Position 32 is the replacement for key 245.
    EXPECT_EQ(wave(1, 13, 32), keyWave(kKeyWaves22[4]));
    // 2.2 keeps key 243 at 60, so 59 lies between 242 (48) and 243.
    EXPECT_EQ(wave(1, 13, 59), mixedKeyWave(kKeyWaves22[1], kKeyWaves22[2], bisectionFraction(48, 60, 59)));
    EXPECT_EQ(wave(2, 13, 59), keyWave(kKeyWaves[243]));
}

// The upper table takes list 30 unless the legacy flag and model 2.2 or 2.3 select the separate
// legacy list.
TEST(KeyListInterpolation, UpperTableChoosesItsListByModelAndLegacy)
{
    MergedKeyList upper, legacy;
    mergeKeyList(list23(30), upper);
    mergeKeyList(kKeyListUpperLegacy, legacy);
    for (int model = 0; model < 3; ++model)
        EXPECT_EQ(wave(model, kUpperTable, 5), keyWave(kKeyWaves[upper.pairs[5].key])) << model;
    // Model 2.0 has no Legacy upper list; 2.2 and 2.3 interpolate the Legacy one.
    EXPECT_EQ(wave(0, kUpperTable, 5, 2, true), keyWave(kKeyWaves[upper.pairs[5].key]));
    // A linear fraction in 65536ths between legacy pairs 1 and 2, truncated by integer division;
    // position 5 must fall between them.
    const int64_t f = ((5 - legacy.pairs[1].position) * 65536) / (legacy.pairs[2].position - legacy.pairs[1].position);
    EXPECT_EQ(wave(2, kUpperTable, 5, 2, true),
              mixedKeyWave(kKeyWaves[legacy.pairs[1].key], kKeyWaves[legacy.pairs[2].key], f));
    // For model 2.2 with the legacy flag, table 30 and the upper table give the same wave.
    EXPECT_EQ(wave(1, 30, 5, 2, true), wave(1, kUpperTable, 5, 2, true));
}

TEST(KeyListInterpolation, KeyListWavesArePointSymmetric)
{
    for (int table : { 0, 5, 13, 20, 27, kUpperTable })
        for (int position : { 0, 3, 31, 58 })
        {
            // At 12 bits, the second half is the negated mirror of the first, at every tested
            // table and position.
            const auto w = wave(2, table, position, 1);
            for (int k = 0; k < 64; ++k)
                ASSERT_EQ(w[127 - k], -w[k]) << table << " " << position;
        }
}

TEST(KeyListInterpolation, PositionsOutsideTheTableAreLimited)
{
    // Negative positions read as position 0; positions past 63 read as 63.
    EXPECT_EQ(wave(0, 3, -5), wave(0, 3, 0));
    EXPECT_EQ(wave(0, 3, 99, 2, true), wave(0, 3, 63, 2, true));
}

} // namespace
} // namespace qm
