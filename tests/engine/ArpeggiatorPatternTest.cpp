// Which keys the arpeggiator plays, in which order.
#include "tests/engine/ArpeggiatorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using arptest::ArpRig;
using Keys = std::vector<int>;

// MIDI key numbers, with C5 one octave (12) above C4, so the tests write the third and fourth
// octaves as C5 + 12 and C5 + 24.
constexpr int C4 = 60, E4 = 64, G4 = 67, C5 = 72, E5 = 76, G5 = 79;

// Runs the given number of arpeggiator steps, then returns every key the sink has seen start since
// the rig was built, not only those of these steps; later tests slice off the keys of earlier
// calls for that reason.
Keys play(ArpRig& rig, int steps)
{
    rig.runSteps(steps);
    return rig.sink.startedKeys();
}

// Presses the keys in the order listed, which only the as-played mode keeps. Range counts extra
// octaves: 0 plays the keys alone, 1 adds them again an octave up, and 3 gives four octaves.
ArpRig chordRig(int mode, int range, Keys keys = { C4, E4, G4 })
{
    ArpRig rig;
    rig.settings.mode = mode;
    rig.settings.range = range;
    for (int k : keys)
        rig.keyOn(k);
    return rig;
}

TEST(ArpeggiatorPattern, UpOverTwoOctaves)
{
    auto rig = chordRig(qm::arpUp, 1);
    // The pattern is the sorted keys, then the same keys 12 higher; the seventh step wraps back to
    // the first entry.
    EXPECT_EQ(play(rig, 7), (Keys { C4, E4, G4, C5, E5, G5, C4 }));
}

TEST(ArpeggiatorPattern, DownOverTwoOctaves)
{
    auto rig = chordRig(qm::arpDown, 1);
    EXPECT_EQ(play(rig, 7), (Keys { G5, E5, C5, G4, E4, C4, G5 }));
}

TEST(ArpeggiatorPattern, UpDownStartsOnTheSecondEntryAndTurnsAtBothEnds)
{
    auto rig = chordRig(qm::arpUpDown, 1);
    // Six entries: the first step plays entry 1 (E4), and neither end (G5, C4) is played twice
    // when the direction turns.
    EXPECT_EQ(play(rig, 12), (Keys { E4, G4, C5, E5, G5, E5, C5, G4, E4, C4, E4, G4 }));
}

TEST(ArpeggiatorPattern, AsPlayedKeepsTheOrderOfPressing)
{
    auto rig = chordRig(qm::arpAsPlayed, 1, { G4, C4, E4 });
    // Both octaves keep the pressed order G, C, E, not the sorted one.
    EXPECT_EQ(play(rig, 7), (Keys { G4, C4, E4, G5, C5, E5, G4 }));
}

TEST(ArpeggiatorPattern, OneOctaveUsesTheKeysOnly)
{
    auto rig = chordRig(qm::arpUp, 0, { G4, C4, E4 });
    EXPECT_EQ(play(rig, 4), (Keys { C4, E4, G4, C4 }));
}

TEST(ArpeggiatorPattern, FourOctaves)
{
    auto rig = chordRig(qm::arpUp, 3, { C4 });
    EXPECT_EQ(play(rig, 5), (Keys { C4, C5, C5 + 12, C5 + 24, C4 }));
}

TEST(ArpeggiatorPattern, OneKeyRepeatsInEveryOrder)
{
    for (int mode : { qm::arpUp, qm::arpDown, qm::arpUpDown, qm::arpRandom, qm::arpAsPlayed })
    {
        auto rig = chordRig(mode, 0, { E4 });
        EXPECT_EQ(play(rig, 4), (Keys { E4, E4, E4, E4 })) << "mode " << mode;
    }
}

TEST(ArpeggiatorPattern, TwoKeysAlternateInUpDown)
{
    auto rig = chordRig(qm::arpUpDown, 0, { C4, G4 });
    // With two entries, up-down starts on the second (G4) and then simply alternates.
    EXPECT_EQ(play(rig, 6), (Keys { G4, C4, G4, C4, G4, C4 }));
}

TEST(ArpeggiatorPattern, TwoKeysAlternateInUp)
{
    auto rig = chordRig(qm::arpUp, 0, { G4, C4 });
    EXPECT_EQ(play(rig, 4), (Keys { C4, G4, C4, G4 }));
}

TEST(ArpeggiatorPattern, RandomDrawsFromTheLinearCongruentialGenerator)
{
    auto rig = chordRig(qm::arpRandom, 1);
    const Keys pattern { C4, E4, G4, C5, E5, G5 };
    Keys expected;
    // The expected keys come from the test's own copy of the generator: seed 777, and each step
    // advances the state once, then picks entry state mod 6 of the six-entry, two-octave pattern.
    uint32_t state = 777;
    for (int i = 0; i < 20; ++i)
    {
        state = state * 1664525u + 1013904223u;
        expected.push_back(pattern[state % 6u]);
    }
    EXPECT_EQ(play(rig, 20), expected);
}

TEST(ArpeggiatorPattern, UnknownModePlaysUp)
{
    // Mode 9 is none of the named modes and gives the same order as up.
    auto rig = chordRig(9, 0);
    EXPECT_EQ(play(rig, 4), (Keys { C4, E4, G4, C4 }));
}

TEST(ArpeggiatorPattern, EntriesAboveKey127PlayAs127)
{
    auto rig = chordRig(qm::arpUp, 1, { 116, 120 });
    // The upper octave of 116 and 120 would be 128 and 132; both are clamped to 127, not dropped,
    // so the pattern keeps four entries.
    EXPECT_EQ(play(rig, 5), (Keys { 116, 120, 127, 127, 116 }));
}

TEST(ArpeggiatorPattern, RangeOutsideTheSlotIsLimitedToOneToFourOctaves)
{
    auto low = chordRig(qm::arpUp, -2, { C4 });
    // A range of -2 acts like 0 (one octave, so C4 repeats); 9 acts like 3 (four octaves).
    EXPECT_EQ(play(low, 2), (Keys { C4, C4 }));
    auto high = chordRig(qm::arpUp, 9, { C4 });
    EXPECT_EQ(play(high, 5), (Keys { C4, C5, C5 + 12, C5 + 24, C4 }));
}

TEST(ArpeggiatorPattern, AKeyAddedMidPatternJoinsInItsSortedPlace)
{
    auto rig = chordRig(qm::arpUp, 0, { C4, G4 });
    EXPECT_EQ(play(rig, 1), (Keys { C4 }));
    // After C4 has played, E4 goes between C4 and G4 in the sorted list, so it is the next key
    // played rather than being put at the end.
    rig.keyOn(E4);
    EXPECT_EQ(play(rig, 3), (Keys { C4, E4, G4, C4 }));
}

TEST(ArpeggiatorPattern, UpDownSurvivesTheListShrinkingUnderIt)
{
    auto rig = chordRig(qm::arpUpDown, 1);
    play(rig, 4); // E4 G4 C5 E5: index 4, going up
    rig.keyOff(G4);
    rig.keyOff(E4); // two entries left: C4 C5
    const Keys keys = play(rig, 4);
    EXPECT_EQ(Keys(keys.begin() + 4, keys.end()), (Keys { C4, C5, C4, C5 }));
}

TEST(ArpeggiatorPattern, ReleasingAllKeysAndPressingAgainRestartsThePattern)
{
    auto rig = chordRig(qm::arpUp, 1);
    play(rig, 3);
    for (int k : { C4, E4, G4 })
        rig.keyOff(k);
    for (int k : { C4, E4, G4 })
        rig.keyOn(k);
    const Keys keys = play(rig, 2);
    // Keys 0 to 2 are the three steps played before the release; after a fresh press the pattern
    // starts again from C4 instead of going on from C5.
    EXPECT_EQ(Keys(keys.begin() + 3, keys.end()), (Keys { C4, E4 }));
}

TEST(ArpeggiatorPattern, UpDownRestartsOnItsSecondEntry)
{
    auto rig = chordRig(qm::arpUpDown, 1);
    play(rig, 5);
    for (int k : { C4, E4, G4 })
        rig.keyOff(k);
    for (int k : { C4, E4, G4 })
        rig.keyOn(k);
    const Keys keys = play(rig, 2);
    // Up-down restarts on its second entry (E4), the same as its very first start.
    EXPECT_EQ(Keys(keys.begin() + 5, keys.end()), (Keys { E4, G4 }));
}

TEST(ArpeggiatorPattern, StrikingTheOnlyKeyAgainRestartsAtTheNextChunk)
{
    auto rig = chordRig(qm::arpUp, 1, { C4 });
    play(rig, 1);
    for (int i = 0; i < 20; ++i)
        rig.chunk(); // well inside the first step
    rig.keyOn(C4);
    rig.chunk();
    EXPECT_EQ(rig.sink.startedKeys(), (Keys { C4, C4 })); // first entry again, at once
    // The restarted C4 must start at 21 × 32, the time of the chunk right after the key-on, and
    // not wait for the next step boundary.
    EXPECT_EQ(rig.sink.startTimes().back(), 21L * 32);
}

TEST(ArpeggiatorPattern, StrikingAListedKeyOfAChordDoesNotRestart)
{
    auto rig = chordRig(qm::arpUp, 0);
    play(rig, 1);
    rig.keyOn(E4);
    rig.chunk();
    // Striking E4 again while it is held in the chord starts no note; the pattern goes on with E4
    // and G4 in order.
    EXPECT_EQ(rig.sink.startedKeys().size(), 1u);
    EXPECT_EQ(play(rig, 2), (Keys { C4, E4, G4 }));
}

} // namespace
