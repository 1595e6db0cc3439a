// Checks on the stored wave data itself: level, offset, the quoted lists and
// fixed shapes, and that every wavetable morphs gradually.
#include "WaveTestHelpers.h"

#include "wavetables/SineTable.h"
#include "wavetables/TableNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qm {
namespace {

using test::wave;

// Largest distance of any byte from the unsigned midpoint 128, e.g. {128, 30, 200} gives 98; a
// count of 0 gives 0.
int peakOf(const uint8_t* bytes, int count)
{
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(bytes[i] - 128));
    return peak;
}

// The floor of 96 makes each wave use most of the byte range; the cap of 127 rules out a byte of
// 0, whose distance from 128 would be 128.
TEST(WaveData, KeyWavesUseTheByteRangeWithoutClipping)
{
    for (int key = 0; key < kNumKeyWaves; ++key)
    {
        const int peak = peakOf(kKeyWaves[key], kKeyWaveBytes);
        EXPECT_GE(peak, 96) << key;
        EXPECT_LE(peak, 127) << key;
    }
    // This second group of key waves is held only to the lower bound.
    for (const auto& key : kKeyWaves22)
        EXPECT_GE(peakOf(key, kKeyWaveBytes), 96);
}

TEST(WaveData, FullWavesPeakBetween96And127WithNoOffset)
{
    // These tables are unsigned around 128, so a zero sum of b - 128 means the wave has no DC
    // offset at all, not just a small one.
    for (const auto* table : { kPianoSaxWaves, kPianoSaxWaves23 })
        for (int w = 0; w < kStoredWaves; ++w)
        {
            const int peak = peakOf(table[w], kWaveLength);
            EXPECT_TRUE(peak >= 96 && peak <= 127) << w;
            int sum = 0;
            for (uint8_t b : table[w])
                sum += b - 128;
            EXPECT_EQ(sum, 0) << w;
        }
    // The extra tables are signed bytes centred on 0, so peak and sum are taken directly.
    for (int t = 0; t < kNumExtraTables; ++t)
        for (int w = 0; w < kStoredWaves; ++w)
        {
            int peak = 0, sum = 0;
            for (int8_t b : kExtraTables[t][w])
            {
                peak = std::max(peak, std::abs(static_cast<int>(b)));
                sum += b;
            }
            EXPECT_TRUE(peak >= 96 && peak <= 127) << t + 33 << " " << w;
            EXPECT_EQ(sum, 0) << t + 33 << " " << w;
        }
}

// The fixed shapes are found by key index, and only their first 64 bytes are checked.
TEST(WaveData, FixedKeysAreTriangleNarrowPulseSquareAndSaw)
{
    const uint8_t* tri = kKeyWaves[246];
    const uint8_t* pulse = kKeyWaves[103];
    const uint8_t* square = kKeyWaves[100];
    const uint8_t* saw = kKeyWaves[104];
    for (int k = 0; k < 64; ++k)
    {
        EXPECT_EQ(square[k], square[0]) << k;    // flat half
        // Bytes 0 to 5 of the pulse must differ from 128 and bytes 6 to 63 must equal it.
        EXPECT_EQ(pulse[k] == 128, k >= 6) << k; // short, then nothing
    }
    for (int k = 1; k < 64; ++k)
        EXPECT_LT(saw[k], saw[k - 1]) << k; // falling ramp
    for (int k = 1; k < 32; ++k)
        EXPECT_GT(tri[k], tri[k - 1]) << k; // up to a quarter
    for (int k = 33; k < 64; ++k)
        EXPECT_LT(tri[k], tri[k - 1]) << k; // then down
    // The square and pulse start above the midpoint, while the saw and triangle come back within a
    // few steps of it by byte 63.
    EXPECT_GT(square[0], 128);
    EXPECT_GT(pulse[0], 128);
    EXPECT_NEAR(saw[63], 128, 2);
    EXPECT_NEAR(tri[63], 128, 4);
}

// Copies pairs up to the sentinel whose position is kKeyListEnd, leaving the sentinel out; the
// list must end in one.
std::vector<KeyPair> pairsOf(const KeyPair* list)
{
    std::vector<KeyPair> pairs;
    for (; list->position != kKeyListEnd; ++list)
        pairs.push_back(*list);
    return pairs;
}

// ASSERT_EQ leaves only this helper on a size mismatch, before anything is indexed; the calling
// test goes on.
void expectPairs(const KeyPair* list, std::vector<std::pair<int, int>> expected)
{
    const auto pairs = pairsOf(list);
    ASSERT_EQ(pairs.size(), expected.size());
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        EXPECT_EQ(pairs[i].position, expected[i].first) << i;
        EXPECT_EQ(pairs[i].key, expected[i].second) << i;
    }
}

TEST(WaveData, QuotedListsAreKeptExactly)
{
    // Each list starts at offset starts[i] into one shared pairs array.
    expectPairs(kKeyLists20.pairs + kKeyLists20.starts[0],
                { { 0, 101 },
                  { 8, 69 },
                  { 16, 70 },
                  { 23, 71 },
                  { 30, 72 },
                  { 37, 73 },
                  { 44, 74 },
                  { 51, 75 },
                  { 59, 76 },
                  { 60, 76 } });
    expectPairs(kKeyLists23.pairs + kKeyLists23.starts[0],
                { { 0, 101 }, { 8, 69 }, { 16, 70 }, { 24, 71 }, { 32, 72 }, { 40, 73 }, { 48, 74 }, { 60, 75 } });
    expectPairs(
        kKeyLists23.pairs + kKeyLists23.starts[13],
        { { 0, 241 }, { 8, 242 }, { 16, 243 }, { 24, 244 }, { 32, 245 }, { 40, 241 }, { 48, 242 }, { 60, 243 } });
    expectPairs(kKeyLists23.pairs + kKeyLists23.starts[31], { { 0, 101 }, { 60, 101 } });

    // Only the head and tail of this list are pinned, so its middle may hold any number of pairs;
    // the size check keeps the two windows from overrunning it.
    const auto clipper = pairsOf(kKeyLists20.pairs + kKeyLists20.starts[13]);
    const std::vector<std::pair<int, int>> head = { { 0, 106 },  { 4, 107 }, { 8, 108 },
                                                    { 12, 109 }, { 8, 110 }, { 16, 111 } };
    const std::vector<std::pair<int, int>> tail = { { 56, 101 }, { 59, 104 }, { 60, 104 } };
    ASSERT_GE(clipper.size(), head.size() + tail.size());
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_TRUE(clipper[i].position == head[i].first && clipper[i].key == head[i].second) << i;
    for (size_t i = 0; i < tail.size(); ++i)
    {
        const KeyPair& p = clipper[clipper.size() - tail.size() + i];
        EXPECT_TRUE(p.position == tail[i].first && p.key == tail[i].second) << i;
    }
}

TEST(WaveData, ListsHaveTheirPairCountsAndValidEntries)
{
    struct Case
    {
        const KeyListSet* set;
        int lists;
        size_t fewest;
        size_t most;
    };
    for (const Case c : { Case { &kKeyLists20, 30, 4, 61 }, Case { &kKeyLists23, 32, 2, 61 } })
    {
        ASSERT_EQ(c.set->listCount, c.lists);
        // 1000 starts above any expected count (the most is 61), so the first list always lowers
        // it.
        size_t fewest = 1000, most = 0;
        for (int i = 0; i < c.lists; ++i)
        {
            const auto pairs = pairsOf(c.set->pairs + c.set->starts[i]);
            fewest = std::min(fewest, pairs.size());
            most = std::max(most, pairs.size());
            for (const KeyPair& p : pairs)
            {
                // Positions run from 0 to 60 inclusive, and keys must index kKeyWaves.
                EXPECT_TRUE(p.position >= 0 && p.position <= 60) << i;
                EXPECT_TRUE(p.key >= 0 && p.key < kNumKeyWaves) << i;
            }
        }
        EXPECT_EQ(fewest, c.fewest);
        EXPECT_EQ(most, c.most);
    }
    // The upper legacy list is checked only for valid entries, not for its length.
    for (const KeyPair& p : pairsOf(kKeyListUpperLegacy))
        EXPECT_TRUE(p.position >= 0 && p.position <= 60 && p.key >= 0 && p.key < kNumKeyWaves);
}

// Distance between neighbouring waves relative to the louder of the two.
double neighbourDistance(const test::Wave& a, const test::Wave& b)
{
    test::Wave d {};
    for (int n = 0; n < 128; ++n)
        d[n] = a[n] - b[n];
    // The floor of 1.0 keeps two silent waves from dividing by zero: both RMS values 0 give a
    // distance of 0.
    return test::rms(d) / std::max({ test::rms(a), test::rms(b), 1.0 });
}

// Each model is checked with legacy off and on; the tables are the upper table, the model's ROM
// tables and, only without legacy, the extra tables. Neighbouring positions 0 to 59 must differ by
// less than half the louder wave's RMS.
TEST(WaveData, EveryWavetableMorphsGradually)
{
    // Steps that are meant: model 2.0's "Robotic" speaks in steps, and "Sync"
    // is generated by its formula.
    auto stepsByDesign = [](int model, int table) { return table == 28 || (model == 0 && table == 20); };
    for (int model = 0; model < 3; ++model)
        for (bool legacy : { false, true })
        {
            std::vector<int> tables { kUpperTable };
            for (int t = 0; t < tableCount(model); ++t)
                tables.push_back(t);
            if (!legacy)
                for (int t = kFirstExtraTable; t <= kLastExtraTable; ++t)
                    tables.push_back(t);
            for (int table : tables)
            {
                // Table 28 is skipped for every model, and table 20 only for model 0.
                if (stepsByDesign(model, table))
                    continue;
                for (int position = 0; position < 59; ++position)
                    ASSERT_LT(neighbourDistance(wave(model, table, position, 2, legacy),
                                                wave(model, table, position + 1, 2, legacy)),
                              0.5)
                        << "model " << model << " table " << table << " position " << position << " legacy " << legacy;
            }
        }
}

// Each entry must equal 32767·sin(2πi/4096) rounded, e.g. i = 1024 gives 32767.
TEST(WaveData, SineTableIsTheRoundedSine)
{
    for (int i = 0; i < kSineTableSize; ++i)
        ASSERT_EQ(kSineTable[i], std::lround(32767.0 * std::sin(2.0 * 3.14159265358979323846 * i / 4096.0))) << i;
}

} // namespace
} // namespace qm
