// What every key plays under Scala scales and keyboard maps: frequencies
// worked out by hand from the scales' ratios, compared in cents.
#include "library/Tuning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace qm::test {

namespace {

// A scale of n equal steps in cents up to `period` (a ratio or cents).
std::string equalDivisions(int n, double periodCents, const std::string& period)
{
    std::string text = "! equal.scl\nEqual divisions\n " + std::to_string(n) + "\n!\n";
    for (int step = 1; step < n; ++step)
        text += std::to_string(periodCents * step / n) + "\n";
    return text + period + "\n";
}

const std::string kTwelve = equalDivisions(12, 1200.0, "2/1");
const std::string kNineteen = equalDivisions(19, 1200.0, "2/1");
const std::string kTritave = equalDivisions(13, 1901.955001, "3/1"); // thirteen steps to 3/1
const std::string kJustMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2\n";

// White keys play the just major scale, A above middle C at 440 Hz; black
// keys and everything outside keys 36..96 stay silent.
const std::string kWhiteKeys = "! white.kbm\n12\n36\n96\n60\n69\n440.0\n7\n"
                               "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";
// Twelve equal with A at 432 Hz.
const std::string kA432 = "0\n0\n127\n60\n69\n432.0\n0\n";

struct KeyCase
{
    const char* name;
    const std::string* scale; // null: twelve equal
    const std::string* map;   // null: none
    double masterTune;
    int key;
    double hz; // 0: the key is silent
};

const KeyCase kKeyCases[] = {
    { "no scale, middle C", nullptr, nullptr, 440.0, 60, 261.6255653 },
    { "twelve steps, A", &kTwelve, nullptr, 440.0, 69, 440.0 },
    { "nineteen, middle C stays", &kNineteen, nullptr, 440.0, 60, 261.6255653 },
    { "nineteen, one step", &kNineteen, nullptr, 440.0, 61, 271.3462748 },
    { "nineteen, one period", &kNineteen, nullptr, 440.0, 79, 523.2511306 },
    { "nineteen, one period down", &kNineteen, nullptr, 440.0, 41, 130.8127827 },
    { "nineteen, Master Tune 432", &kNineteen, nullptr, 432.0, 60, 256.8687368 },
    { "just, major third", &kJustMajor, nullptr, 440.0, 62, 327.0319566 },
    { "just, fifth", &kJustMajor, nullptr, 440.0, 64, 392.4383480 },
    { "just, octave", &kJustMajor, nullptr, 440.0, 67, 523.2511306 },
    { "just, below the unison", &kJustMajor, nullptr, 440.0, 59, 245.2739675 },
    { "tritave, one step", &kTritave, nullptr, 440.0, 61, 284.6962946 },
    { "tritave, one period", &kTritave, nullptr, 440.0, 73, 784.8766959 },
    { "tritave, one period down", &kTritave, nullptr, 440.0, 47, 87.2085218 },
    { "map, reference key", &kJustMajor, &kWhiteKeys, 440.0, 69, 440.0 },
    { "map, unison", &kJustMajor, &kWhiteKeys, 440.0, 60, 264.0 },
    { "map, third", &kJustMajor, &kWhiteKeys, 440.0, 64, 330.0 },
    { "map, next period", &kJustMajor, &kWhiteKeys, 440.0, 72, 528.0 },
    { "map, period below", &kJustMajor, &kWhiteKeys, 440.0, 57, 220.0 },
    { "map, last key", &kJustMajor, &kWhiteKeys, 440.0, 96, 2112.0 },
    { "map, black key", &kJustMajor, &kWhiteKeys, 440.0, 61, 0.0 },
    { "map, below the first key", &kJustMajor, &kWhiteKeys, 440.0, 35, 0.0 },
    { "map, above the last key", &kJustMajor, &kWhiteKeys, 440.0, 98, 0.0 },
    { "map is absolute", &kJustMajor, &kWhiteKeys, 466.0, 60, 264.0 },
    { "map alone, A 432", nullptr, &kA432, 440.0, 69, 432.0 },
    { "map alone, middle C", nullptr, &kA432, 440.0, 60, 256.8687368 },
};

Tuning makeTuning(const std::string* scaleText, const std::string* mapText)
{
    std::string problem;
    std::optional<ScalaScale> scale;
    std::optional<KeyboardMap> map;
    if (scaleText != nullptr)
        scale = ScalaScale::parse(*scaleText, problem);
    if (mapText != nullptr)
        map = KeyboardMap::parse(*mapText, problem);
    EXPECT_EQ(problem, "");
    const auto tuning = Tuning::make(scale ? &*scale : nullptr, map ? &*map : nullptr, problem);
    EXPECT_TRUE(tuning.has_value()) << problem;
    return tuning.value_or(Tuning());
}

TEST(Tuning, EveryKeyPlaysTheFrequencyWorkedOutByHand)
{
    for (const auto& c : kKeyCases)
    {
        const Tuning tuning = makeTuning(c.scale, c.map);
        EXPECT_EQ(tuning.sounds(c.key), c.hz > 0.0) << c.name;
        if (c.hz > 0.0)
        {
            EXPECT_NEAR(1200.0 * std::log2(tuning.frequencyHz(c.key, c.masterTune) / c.hz), 0.0, 0.001) << c.name;
        }
    }
}

TEST(Tuning, EngineTableHoldsTheOffsetsInPitchUnits)
{
    // Twelve equal steps change nothing; a just fifth is 1.955 cents (5 units
    // of 1/256 semitone) above the tempered one; the map's table is absolute.
    const KeyTuning twelve = makeTuning(&kTwelve, nullptr).keyTuning();
    for (int key = 0; key < KeyTuning::kKeys; ++key)
    {
        EXPECT_EQ(twelve.offsets[static_cast<size_t>(key)], 0) << key;
        EXPECT_TRUE(twelve.sounds[static_cast<size_t>(key)]) << key;
    }
    EXPECT_TRUE(twelve.followsMasterTune);

    const KeyTuning just = makeTuning(&kJustMajor, nullptr).keyTuning();
    EXPECT_EQ(just.offsets[64], 3 * 256 + 5); // key 64 plays what key 67 plays tempered, plus 1.955 cents

    const KeyTuning mapped = makeTuning(&kJustMajor, &kWhiteKeys).keyTuning();
    EXPECT_FALSE(mapped.followsMasterTune);
    EXPECT_FALSE(mapped.sounds[61]);
    EXPECT_EQ(mapped.offsets[69], 0); // A stays 440 Hz
}

} // namespace

} // namespace qm::test
