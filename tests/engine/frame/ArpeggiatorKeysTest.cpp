// The arpeggiator's key list, velocity, switching off and clearing.
#include "tests/engine/frame/ArpeggiatorTestHelpers.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using arptest::ArpRig;
using arptest::NoteEvent;

// The sample position counts from the start of the rig, 32 samples per chunk.
void expectRelease(const NoteEvent& e, int key, long sample)
{
    EXPECT_FALSE(e.start);
    EXPECT_EQ(e.key, key);
    EXPECT_EQ(e.sample, sample);
}

TEST(ArpeggiatorKeys, ListKeepsPressingOrderWithoutDuplicates)
{
    qm::Arpeggiator arp;
    // Pressing 60 a second time adds nothing, so the list keeps its three keys in the order first
    // pressed.
    for (int k : { 67, 60, 64, 60 })
        arp.keyOn(k, 90);
    ASSERT_EQ(arp.keyCount(), 3);
    EXPECT_EQ(arp.key(0), 67);
    EXPECT_EQ(arp.key(1), 60);
    EXPECT_EQ(arp.key(2), 64);
}

TEST(ArpeggiatorKeys, ReleasedKeyLeavesTheListAndTheRestMoveUp)
{
    ArpRig rig;
    for (int k : { 67, 60, 64 })
        rig.keyOn(k);
    rig.keyOff(67);
    ASSERT_EQ(rig.arp.keyCount(), 2);
    EXPECT_EQ(rig.arp.key(0), 60);
    EXPECT_EQ(rig.arp.key(1), 64);
}

TEST(ArpeggiatorKeys, EveryKeyFitsInTheList)
{
    qm::Arpeggiator arp;
    for (int k = 127; k >= 0; --k)
        arp.keyOn(k, 100);
    // After 127 down to 0 fill all 128 places, this repeated 60 changes nothing.
    arp.keyOn(60, 100);
    ASSERT_EQ(arp.keyCount(), 128);
    EXPECT_EQ(arp.key(0), 127);
    EXPECT_EQ(arp.key(127), 0);
}

TEST(ArpeggiatorKeys, NotesTakeTheVelocityOfTheLatestKey)
{
    ArpRig rig;
    rig.keyOn(60, 40);
    // Each runSteps(1) here starts one note, which takes the velocity of the most recent keyOn.
    rig.runSteps(1);
    rig.keyOn(64, 110);
    rig.runSteps(1);
    ASSERT_EQ(rig.sink.startedKeys().size(), 2u);
    EXPECT_EQ(rig.sink.events.front().velocity, 40);
    EXPECT_EQ(rig.sink.events.back().velocity, 110);
    EXPECT_EQ(rig.arp.getVelocity(), 110);
}

TEST(ArpeggiatorKeys, VelocityBelowOnePlaysAt100)
{
    ArpRig rig;
    rig.keyOn(60, 0);
    rig.runSteps(1);
    EXPECT_EQ(rig.sink.events.back().velocity, 100);
}

TEST(ArpeggiatorKeys, ReleasingAllKeysReleasesTheSoundingNoteAtOnce)
{
    ArpRig rig;
    rig.keyOn(60);
    rig.keyOn(64);
    rig.runSteps(1); // 60 sounds
    // runSteps(1) took the chunk at sample 0 and this chunk takes sample 32, so both releases are
    // stamped at 64.
    rig.chunk();
    rig.keyOff(64); // not sounding: only releases what that key itself started
    rig.keyOff(60);
    const auto& e = rig.sink.events;
    // The events are the start of 60, a release for 64, then a release for 60.
    ASSERT_EQ(e.size(), 3u);
    expectRelease(e[1], 64, 64);
    expectRelease(e[2], 60, 64);
    EXPECT_EQ(rig.arp.soundingNote(), qm::kArpNoNote);

    for (int i = 0; i < 500; ++i)
        rig.chunk();
    EXPECT_EQ(e.size(), 3u); // silence until a key comes back
}

TEST(ArpeggiatorKeys, ReleasingTheSoundingKeyOfAChordLeavesItToTheGate)
{
    ArpRig rig;
    rig.keyOn(60);
    rig.keyOn(64);
    rig.runSteps(1); // 60 sounds
    rig.keyOff(60);
    // Only the start event is present: with 64 still held, 60 plays on until its gate closes.
    EXPECT_EQ(rig.sink.events.size(), 1u);
    EXPECT_EQ(rig.arp.soundingNote(), 60);
}

TEST(ArpeggiatorKeys, KeyUpReleasesWhatTheKeyStartedBeforeTheArpeggiator)
{
    // A key held before the arpeggiator came on is not in its list; its
    // voices still go into release when the key comes up.
    ArpRig rig;
    // No key was pressed on the rig, yet keyOff still sends a release, stamped at sample 0.
    rig.keyOff(48);
    ASSERT_EQ(rig.sink.events.size(), 1u);
    expectRelease(rig.sink.events[0], 48, 0);
}

TEST(ArpeggiatorKeys, KeyUpWhileOffOnlyLeavesTheList)
{
    ArpRig rig;
    rig.keyOn(60);
    rig.keyOn(64);
    // With the switch off, keyOff only updates the list.
    rig.settings.on = false;
    rig.keyOff(60);
    rig.keyOff(64);
    EXPECT_EQ(rig.arp.keyCount(), 0);
    EXPECT_TRUE(rig.sink.events.empty()); // the engine releases the keys itself
}

TEST(ArpeggiatorKeys, SwitchingOffReleasesTheSoundingNoteAtTheNextChunkAndKeepsTheKeys)
{
    ArpRig rig;
    rig.keyOn(60);
    rig.keyOn(64);
    rig.runSteps(1);
    rig.settings.on = false;
    // This chunk begins at sample 32, which is where the release of 60 is stamped.
    rig.chunk();
    ASSERT_EQ(rig.sink.events.size(), 2u);
    expectRelease(rig.sink.events[1], 60, 32);
    EXPECT_FALSE(rig.arp.getWasOn());
    EXPECT_EQ(rig.arp.keyCount(), 2);

    for (int i = 0; i < 500; ++i)
        rig.chunk();
    EXPECT_EQ(rig.sink.events.size(), 2u);

    // The keys that are still held start a new note with no new keyOn.
    rig.settings.on = true; // the held keys play on
    rig.runSteps(1);
    EXPECT_EQ(rig.sink.events.size(), 3u);
}

TEST(ArpeggiatorKeys, ClearForgetsKeysAndSoundingNoteWithoutReleasing)
{
    ArpRig rig;
    rig.keyOn(60);
    rig.runSteps(1);
    // clear sends no releases, so the one start event is all the sink holds afterwards.
    rig.arp.clear();
    EXPECT_EQ(rig.arp.keyCount(), 0);
    EXPECT_EQ(rig.arp.soundingNote(), qm::kArpNoNote);
    for (int i = 0; i < 500; ++i)
        rig.chunk();
    EXPECT_EQ(rig.sink.events.size(), 1u);
}

TEST(ArpeggiatorKeys, StateStartsAsDocumented)
{
    qm::Arpeggiator arp;
    EXPECT_EQ(arp.keyCount(), 0);
    EXPECT_EQ(arp.getPhase(), 0.0);
    EXPECT_EQ(arp.getIndex(), 0);
    EXPECT_EQ(arp.getDirection(), 1);
    EXPECT_EQ(arp.soundingNote(), qm::kArpNoNote);
    EXPECT_EQ(arp.getVelocity(), 0);
    EXPECT_FALSE(arp.getWasOn());
}

TEST(ArpeggiatorKeys, SteppingAFullListAllocatesNothing)
{
    ArpRig rig;
    // Range 3 spreads the 128 keys over four octaves, the largest pattern the settings give.
    rig.settings.range = 3;
    rig.settings.rate = 31.0f;
    for (int k = 0; k < 128; ++k)
        rig.keyOn(127 - k);
    // The event vector is reserved beforehand, so its growth is not counted against the
    // arpeggiator.
    rig.sink.events.reserve(4096);
    for (int mode = 0; mode < 5; ++mode)
    {
        rig.settings.mode = static_cast<qm::ArpMode>(mode);
        // The counter covers only the 200 chunks of each mode, after that mode is set.
        qm::test::ScopedAllocationCounter counter;
        for (int i = 0; i < 200; ++i)
            rig.chunk();
        EXPECT_EQ(counter.count(), 0) << "mode " << mode;
    }
}

} // namespace

} // namespace qm::test
