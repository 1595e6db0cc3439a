// How the keyboard's inputs combine over time: the sustain pedal with the
// arpeggiator and with mono legato, and polyphony lowered while more voices
// sound. None of them may leave a voice sounding once every key and the pedal
// are up.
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

constexpr int kChunksPerSixteenth = 173; // at 120 bpm and 44.1 kHz

int countHeldVoices(const Engine& e) // active and not released
{
    int n = 0;
    for (int i = 0; i < qm::kMaxVoices; ++i)
    {
        const qm::Voice& v = qm::EngineProbe(e).voice(i);
        n += v.active && !v.released ? 1 : 0;
    }
    return n;
}

int countActiveVoices(const Engine& e)
{
    int n = 0;
    for (int i = 0; i < qm::kMaxVoices; ++i)
        n += qm::EngineProbe(e).voice(i).active ? 1 : 0;
    return n;
}

class KeyboardInteraction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e.prepare(44100.0, 512);
        setParam(e, param::e2r, 10.0f); // short release, so voices end within the test
    }

    // Lets every release finish.
    void letRingOut() { renderChunks(e, 2000); }

    Engine e;
};

// With the pedal down the arpeggiator's notes keep ringing after their gate.
// Lifting the pedal while the keys are held lets the arpeggio go on: each
// ringing note ends at its key's next gate, so the pile-up is gone after one
// pass of the pattern; the keys going up end the rest.
TEST_F(KeyboardInteraction, SustainPedalWithTheArpeggiator)
{
    setParam(e, param::arpon, 1);
    setParam(e, param::arpsync, 1);
    setParam(e, param::arpdiv, 3); // 1/16
    e.setSustain(true);
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    renderChunks(e, 4 * kChunksPerSixteenth);
    EXPECT_GE(countHeldVoices(e), 2) << "gated notes ring on under the pedal";

    e.setSustain(false);
    renderChunks(e, 3 * kChunksPerSixteenth);
    EXPECT_LE(countHeldVoices(e), 1);

    e.noteOff(60);
    e.noteOff(64);
    letRingOut();
    EXPECT_EQ(countActiveVoices(e), 0);
}

TEST_F(KeyboardInteraction, SustainPedalWithTheArpeggiatorReleasedAfterTheKeys)
{
    setParam(e, param::arpon, 1);
    setParam(e, param::arpsync, 1);
    setParam(e, param::arpdiv, 3);
    e.setSustain(true);
    e.noteOn(60, 100);
    renderChunks(e, 3 * kChunksPerSixteenth);
    e.noteOff(60);
    renderChunks(e, 10);
    e.setSustain(false);
    letRingOut();
    EXPECT_EQ(countActiveVoices(e), 0);
}

// Mono legato under the pedal: the second key continues the same voices, the
// pedal keeps them after both keys are up, and lifting it releases them.
TEST_F(KeyboardInteraction, SustainPedalWithMonoLegato)
{
    setParam(e, param::keymode, static_cast<float>(qm::KeyMode::mono));
    e.noteOn(60, 100);
    renderChunks(e, 20);
    e.setSustain(true);
    e.noteOff(60);
    EXPECT_EQ(countHeldVoices(e), 8) << "sustained, not released";

    const uint32_t serial = qm::EngineProbe(e).voice(0).serial;
    const int32_t level = qm::EngineProbe(e).voice(0).env2.level;
    e.noteOn(62, 100);
    for (int i = 0; i < 8; ++i)
    {
        const qm::Voice& v = qm::EngineProbe(e).voice(i);
        EXPECT_EQ(v.note, 62);
        EXPECT_FALSE(v.sustained);
    }
    EXPECT_EQ(qm::EngineProbe(e).voice(0).env2.level, level) << "legato: the envelope goes on";
    EXPECT_GT(qm::EngineProbe(e).voice(0).serial, serial);

    e.noteOff(62);
    renderChunks(e, 20);
    EXPECT_EQ(countHeldVoices(e), 8);
    e.setSustain(false);
    EXPECT_EQ(countHeldVoices(e), 0);
    letRingOut();
    EXPECT_EQ(countActiveVoices(e), 0);
}

// Lowering the polyphony while eight notes sound: those notes play on and
// end with their keys; new notes stay within the new budget.
TEST_F(KeyboardInteraction, PolyphonyLoweredWhileMoreVoicesSound)
{
    setParam(e, param::poly, 8.0f);
    for (int k = 0; k < 8; ++k)
        e.noteOn(60 + k, 100);
    renderChunks(e, 10);
    ASSERT_EQ(countHeldVoices(e), 8);

    setParam(e, param::poly, 2.0f);
    renderChunks(e, 10);
    EXPECT_EQ(countHeldVoices(e), 8) << "sounding notes are not cut";

    e.noteOn(72, 100);
    e.noteOn(74, 100);
    e.noteOn(76, 100);
    for (int i = 2; i < qm::kMaxVoices; ++i)
    {
        const int note = qm::EngineProbe(e).voice(i).note;
        EXPECT_TRUE(note < 72 || !qm::EngineProbe(e).voice(i).active) << "voice " << i << " outside the budget";
    }
    EXPECT_EQ(qm::EngineProbe(e).voice(0).note == 76 || qm::EngineProbe(e).voice(1).note == 76, true);

    for (int k = 0; k < 8; ++k)
        e.noteOff(60 + k);
    for (int key : { 72, 74, 76 })
        e.noteOff(key);
    letRingOut();
    EXPECT_EQ(countActiveVoices(e), 0);
}

} // namespace

} // namespace qm::test
