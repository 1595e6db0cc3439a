// The arpeggiator inside the engine: keys through noteOn/noteOff, notes
// played by the voice allocation.
#include "engine/Engine.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {

namespace {

using qm::Engine;
using qm::test::renderChunks;
using qm::test::setParam;
namespace param = qm::param;

// Key mode value 1, which the dual-mode test expects to start two voices for each step.
enum
{
    dual = 1
};

// Keys of the voices that are active and not released.
std::vector<int> soundingKeys(const Engine& e)
{
    std::vector<int> keys;
    // Voices in release are left out even while their tail is still sounding.
    for (int i = 0; i < qm::kMaxVoices; ++i)
        if (qm::EngineProbe(e).voice(i).active && !qm::EngineProbe(e).voice(i).released)
            keys.push_back(qm::EngineProbe(e).voice(i).note);
    return keys;
}

class ArpeggiatorEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e.prepare(44100.0, 512);
        setParam(e, param::arpon, 1);
        setParam(e, param::arpsync, 1);
        // At 120 bpm a 1/16 step is 0.125 s, or 5512.5 samples, which is 172.3 chunks of 32
        // samples.
        setParam(e, param::arpdiv, 3); // 1/16: 172 or 173 chunks per step at 120 bpm
    }
    Engine e;
};

TEST_F(ArpeggiatorEngine, KeysStartNoVoicesThemselves)
{
    e.noteOn(60, 100);
    EXPECT_TRUE(soundingKeys(e).empty());
    // The engine still records the last note, even though no voice starts yet.
    EXPECT_EQ(qm::EngineProbe(e).lastNote(), 60);
    renderChunks(e, 1);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 60 })); // first step at the next chunk
}

TEST_F(ArpeggiatorEngine, StepsThroughTheHeldKeysWithAHalfStepGate)
{
    e.noteOn(64, 90);
    e.noteOn(60, 90);
    renderChunks(e, 1);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 60 }));
    // Half a step is about 86.1 chunks, so the gate is still open after 85.
    renderChunks(e, 84); // 85 chunks: just before half a step
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 60 }));
    renderChunks(e, 2);
    // After 87 chunks the half-step gate has closed and the note has gone into release.
    EXPECT_TRUE(soundingKeys(e).empty());
    // The second entry of the sorted list, 64, sounds once 172.3 chunks have passed.
    renderChunks(e, 88); // 175 chunks: past the second step
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 64 }));
}

TEST_F(ArpeggiatorEngine, DualModeStartsTwoVoicesPerStep)
{
    setParam(e, param::keymode, dual);
    e.noteOn(60, 100);
    e.noteOn(67, 100);
    renderChunks(e, 1);
    // The same key appears on two voices.
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 60, 60 }));
    // 1 + 174 = 175 chunks, which is past the first step boundary.
    renderChunks(e, 174);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 67, 67 }));
}

TEST_F(ArpeggiatorEngine, VelocityZeroRemovesTheKeyFromTheList)
{
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    // Velocity 0 counts as a key release and removes 64 from both the arpeggiator list and the
    // engine's held keys.
    e.noteOn(64, 0);
    ASSERT_EQ(qm::EngineProbe(e).arpeggiator().keyCount(), 1);
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().key(0), 60);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 1);

    renderChunks(e, 1);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 60 }));
    e.noteOn(60, 0); // the last key: the sounding note goes at once
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().keyCount(), 0);
    EXPECT_TRUE(soundingKeys(e).empty());
}

TEST_F(ArpeggiatorEngine, ReleasingAllKeysReleasesTheSoundingNoteAtOnce)
{
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    renderChunks(e, 10);
    // 64 is not the sounding note, so releasing it leaves the playing 60 alone.
    e.noteOff(64);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 60 }));
    e.noteOff(60);
    EXPECT_TRUE(soundingKeys(e).empty());
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().soundingNote(), qm::kArpNoNote);
}

TEST_F(ArpeggiatorEngine, KeyUpReleasesVoicesStartedBeforeTheArpeggiatorCameOn)
{
    // While the arpeggiator is off, noteOn starts 48 directly and does not list it.
    setParam(e, param::arpon, 0);
    e.noteOn(48, 100);
    setParam(e, param::arpon, 1);
    e.noteOn(60, 100);
    renderChunks(e, 1);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 48, 60 }));
    e.noteOff(48);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 60 }));
}

TEST_F(ArpeggiatorEngine, KeyOnLeavesSoundingVoicesVelocityAlone)
{
    setParam(e, param::arpon, 0);
    e.noteOn(48, 30);
    setParam(e, param::arpon, 1);
    e.noteOn(60, 120);
    // Before the next chunk, voice 0 still holds the directly played 48, with its velocity
    // untouched by the later key.
    EXPECT_EQ(qm::EngineProbe(e).voice(0).note, 48);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).velocity, 30);
    renderChunks(e, 1);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).note, 60);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).velocity, 120);
}

TEST_F(ArpeggiatorEngine, SwitchingOffReleasesTheSoundingNoteAndKeysThenPlayDirectly)
{
    e.noteOn(60, 100);
    renderChunks(e, 1);
    // The switch is seen at the next chunk, which releases the sounding 60.
    setParam(e, param::arpon, 0);
    renderChunks(e, 1);
    EXPECT_TRUE(soundingKeys(e).empty());
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().keyCount(), 1); // kept until the key goes up

    e.noteOff(60); // leaves the list though the arpeggiator is off
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().keyCount(), 0);
    e.noteOn(62, 100);
    // With the arpeggiator off, a new key sounds at once, without waiting for a chunk.
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 62 }));
}

TEST_F(ArpeggiatorEngine, AllNotesOffEmptiesTheListAndSilences)
{
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    renderChunks(e, 1);
    e.allNotesOff(true);
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().keyCount(), 0);
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().soundingNote(), qm::kArpNoNote);
    // The 400 chunks give the released voices time to finish.
    renderChunks(e, 400);
    EXPECT_EQ(e.getActiveVoices(), 0);

    e.noteOn(67, 100); // a fresh pattern
    renderChunks(e, 1);
    EXPECT_EQ(soundingKeys(e), (std::vector<int> { 67 }));
}

TEST_F(ArpeggiatorEngine, NoTempoFromTheHostMeans120Bpm)
{
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    std::vector<float> l(32), r(32);
    int secondStep = -1;
    for (int chunk = 0; chunk < 400 && secondStep < 0; ++chunk)
    {
        // A tempo of 0 is passed in, yet the second step must still land at the 120 bpm timing.
        e.renderBlock(l.data(), r.data(), 32, 0.0);
        if (soundingKeys(e) == std::vector<int> { 64 })
            secondStep = chunk;
    }
    EXPECT_TRUE(secondStep == 172 || secondStep == 173) << secondStep;
}

TEST_F(ArpeggiatorEngine, PrepareKeepsTheArpeggiatorState)
{
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    renderChunks(e, 1);
    const double phase = qm::EngineProbe(e).arpeggiator().getPhase();
    // A new rate and block size must leave the keys, the sounding note and the phase unchanged.
    e.prepare(48000.0, 256);
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().keyCount(), 2);
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().soundingNote(), 60);
    EXPECT_EQ(qm::EngineProbe(e).arpeggiator().getPhase(), phase);
}

} // namespace

} // namespace qm::test
