// Which keys the arpeggiator plays, in which order.
#include "tests/engine/frame/ArpeggiatorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qm::test {

namespace {

using arptest::ArpRig;
using Keys = std::vector<int>;

// MIDI key numbers, with 12 keys to an octave.
constexpr int C4 = 60, E4 = 64, G4 = 67, C5 = 72, E5 = 76, G5 = 79;

// Returns every key started since the rig was built, not only those from these steps.
Keys play(ArpRig& rig, int steps)
{
    rig.runSteps(steps);
    return rig.sink.startedKeys();
}

// Mode and range are set before the keys go in; by default the keys are a C major triad.
ArpRig chordRig(qm::ArpMode mode, int range, Keys keys = { C4, E4, G4 })
{
    ArpRig rig;
    rig.settings.mode = mode;
    rig.settings.range = range;
    for (int k : keys)
        rig.keyOn(k);
    return rig;
}

// Each order over its keys and octave range, from the first step.
struct OrderCase
{
    const char* name;
    qm::ArpMode mode;
    int range; // extra octaves; outside 0..3 it is limited
    Keys pressed;
    Keys played;
};

class ArpeggiatorOrder : public ::testing::TestWithParam<OrderCase>
{};

TEST_P(ArpeggiatorOrder, PlaysTheKeysInOrder)
{
    const OrderCase& c = GetParam();
    auto rig = chordRig(c.mode, c.range, c.pressed);
    // Runs exactly as many steps as the expected list has entries.
    EXPECT_EQ(play(rig, static_cast<int>(c.played.size())), c.played);
}

// Range 1 repeats each key an octave up, so three keys make six entries before the pattern wraps;
// 116 + 12 and 120 + 12 both go above 127 and play as 127.
INSTANTIATE_TEST_SUITE_P(
    ArpeggiatorPattern, ArpeggiatorOrder,
    ::testing::Values(
        OrderCase { "UpOverTwoOctaves", qm::ArpMode::up, 1, { C4, E4, G4 }, { C4, E4, G4, C5, E5, G5, C4 } },
        OrderCase { "DownOverTwoOctaves", qm::ArpMode::down, 1, { C4, E4, G4 }, { G5, E5, C5, G4, E4, C4, G5 } },
        // Up/Down starts on its second entry and turns at both ends.
        OrderCase { "UpDownOverTwoOctaves",
                    qm::ArpMode::upDown,
                    1,
                    { C4, E4, G4 },
                    { E4, G4, C5, E5, G5, E5, C5, G4, E4, C4, E4, G4 } },
        OrderCase { "AsPlayedKeepsTheOrderOfPressing",
                    qm::ArpMode::asPlayed,
                    1,
                    { G4, C4, E4 },
                    { G4, C4, E4, G5, C5, E5, G4 } },
        OrderCase { "OneOctaveUsesTheKeysOnly", qm::ArpMode::up, 0, { G4, C4, E4 }, { C4, E4, G4, C4 } },
        OrderCase { "FourOctaves", qm::ArpMode::up, 3, { C4 }, { C4, C5, C5 + 12, C5 + 24, C4 } },
        OrderCase { "TwoKeysAlternateInUp", qm::ArpMode::up, 0, { G4, C4 }, { C4, G4, C4, G4 } },
        OrderCase { "TwoKeysAlternateInUpDown", qm::ArpMode::upDown, 0, { C4, G4 }, { G4, C4, G4, C4, G4, C4 } },
        OrderCase { "UnknownModePlaysUp", static_cast<qm::ArpMode>(9), 0, { C4, E4, G4 }, { C4, E4, G4, C4 } },
        OrderCase { "EntriesAboveKey127PlayAs127", qm::ArpMode::up, 1, { 116, 120 }, { 116, 120, 127, 127, 116 } },
        OrderCase { "RangeBelowTheSlotIsOneOctave", qm::ArpMode::up, -2, { C4 }, { C4, C4 } },
        OrderCase { "RangeAboveTheSlotIsFourOctaves", qm::ArpMode::up, 9, { C4 }, { C4, C5, C5 + 12, C5 + 24, C4 } }),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(ArpeggiatorPattern, OneKeyRepeatsInEveryOrder)
{
    for (qm::ArpMode mode :
         { qm::ArpMode::up, qm::ArpMode::down, qm::ArpMode::upDown, qm::ArpMode::random, qm::ArpMode::asPlayed })
    {
        auto rig = chordRig(mode, 0, { E4 });
        // Random must also repeat a single entry.
        EXPECT_EQ(play(rig, 4), (Keys { E4, E4, E4, E4 })) << "mode " << static_cast<int>(mode);
    }
}

// Random plays only entries of the pattern, reaches all of them, repeats
// itself from the same start (it is seeded, so renders are reproducible) and
// is not simply the Up order.
TEST(ArpeggiatorPattern, RandomDrawsEveryEntryReproducibly)
{
    // Range 1 over C4, E4 and G4 gives these six entries.
    const Keys entries { C4, E4, G4, C5, E5, G5 };
    auto rig = chordRig(qm::ArpMode::random, 1);
    const Keys keys = play(rig, 200);
    for (int key : keys)
        EXPECT_NE(std::find(entries.begin(), entries.end(), key), entries.end()) << key;
    for (int entry : entries)
        EXPECT_GE(std::count(keys.begin(), keys.end(), entry), 15) << entry; // about 33 each
    // The first six draws must differ from the plain Up order.
    EXPECT_NE(Keys(keys.begin(), keys.begin() + 6), entries);

    auto again = chordRig(qm::ArpMode::random, 1);
    // A fresh rig must draw the same 200 keys.
    EXPECT_EQ(play(again, 200), keys);
}

TEST(ArpeggiatorPattern, AKeyAddedMidPatternJoinsInItsSortedPlace)
{
    auto rig = chordRig(qm::ArpMode::up, 0, { C4, G4 });
    EXPECT_EQ(play(rig, 1), (Keys { C4 }));
    rig.keyOn(E4);
    // E4 takes its sorted place between C4 and G4, and the pattern continues after C4.
    EXPECT_EQ(play(rig, 3), (Keys { C4, E4, G4, C4 }));
}

TEST(ArpeggiatorPattern, UpDownSurvivesTheListShrinkingUnderIt)
{
    auto rig = chordRig(qm::ArpMode::upDown, 1);
    play(rig, 4); // E4 G4 C5 E5: index 4, going up
    // Removing G4 and E4 leaves only C4 and C5, while the index is still past their end; the next
    // keys must still alternate.
    rig.keyOff(G4);
    rig.keyOff(E4); // two entries left: C4 C5
    const Keys keys = play(rig, 4);
    EXPECT_EQ(Keys(keys.begin() + 4, keys.end()), (Keys { C4, C5, C4, C5 }));
}

TEST(ArpeggiatorPattern, ReleasingAllKeysAndPressingAgainRestartsThePattern)
{
    auto rig = chordRig(qm::ArpMode::up, 1);
    play(rig, 3);
    for (int k : { C4, E4, G4 })
        rig.keyOff(k);
    for (int k : { C4, E4, G4 })
        rig.keyOn(k);
    const Keys keys = play(rig, 2);
    // Past the first three keys, the pattern starts again from its first entry.
    EXPECT_EQ(Keys(keys.begin() + 3, keys.end()), (Keys { C4, E4 }));
}

TEST(ArpeggiatorPattern, UpDownRestartsOnItsSecondEntry)
{
    auto rig = chordRig(qm::ArpMode::upDown, 1);
    play(rig, 5);
    for (int k : { C4, E4, G4 })
        rig.keyOff(k);
    for (int k : { C4, E4, G4 })
        rig.keyOn(k);
    const Keys keys = play(rig, 2);
    // Up/Down restarts on E4, its second entry, just as it did at the first start.
    EXPECT_EQ(Keys(keys.begin() + 5, keys.end()), (Keys { E4, G4 }));
}

TEST(ArpeggiatorPattern, StrikingTheOnlyKeyAgainRestartsAtTheNextChunk)
{
    auto rig = chordRig(qm::ArpMode::up, 1, { C4 });
    play(rig, 1);
    for (int i = 0; i < 20; ++i)
        rig.chunk(); // well inside the first step
    rig.keyOn(C4);
    rig.chunk();
    EXPECT_EQ(rig.sink.startedKeys(), (Keys { C4, C4 })); // first entry again, at once
    // One step plus 20 chunks makes 21 chunks, so the restarting chunk begins at 21 * 32 = 672.
    EXPECT_EQ(rig.sink.startTimes().back(), 21L * 32);
}

TEST(ArpeggiatorPattern, StrikingAListedKeyOfAChordDoesNotRestart)
{
    auto rig = chordRig(qm::ArpMode::up, 0);
    play(rig, 1);
    // E4 is already listed and is not the only key, so striking it again starts no note.
    rig.keyOn(E4);
    rig.chunk();
    EXPECT_EQ(rig.sink.startedKeys().size(), 1u);
    // The list is cumulative: the first C4, then E4 and G4 from the next two steps.
    EXPECT_EQ(play(rig, 2), (Keys { C4, E4, G4 }));
}

} // namespace

} // namespace qm::test
