#include "engine/Engine.h"
#include "engine/frame/GlobalLfo.h"
#include "engine/voice/PanLaw.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qm::test {

namespace {

using qm::Engine;
using qm::Voice;
using qm::test::setParam;
namespace param = qm::param;

enum
{
    poly = 0,
    dual = 1,
    quad = 2,
    mono = 3,
    unison = 4
};

std::vector<int> activeVoicesPlaying(const Engine& e, int key)
{
    std::vector<int> found;
    for (int i = 0; i < qm::kMaxVoices; ++i)
        if (qm::EngineProbe(e).voice(i).active && qm::EngineProbe(e).voice(i).note == key)
            found.push_back(i);
    return found;
}

int countActive(const Engine& e)
{
    int n = 0;
    for (int i = 0; i < qm::kMaxVoices; ++i)
        n += qm::EngineProbe(e).voice(i).active ? 1 : 0;
    return n;
}

TEST(VoiceAllocation, BudgetFollowsModeAndPolyphony)
{
    Engine e;
    struct Case
    {
        int mode;
        float polyphony;
        float unisonVoices;
        int budget;
    };
    const Case cases[] = {
        { poly, 8, 4, 8 },    { poly, 1, 4, 1 },   { poly, 16, 4, 16 },  { poly, 0, 4, 1 }, { dual, 8, 4, 16 },
        { quad, 16, 4, 64 },  { quad, 3, 4, 12 },  { mono, 16, 4, 8 },   { mono, 1, 4, 8 }, { unison, 1, 4, 4 },
        { unison, 8, 8, 64 }, { unison, 2, 1, 4 }, { unison, 2, 9, 16 },
    };
    for (const auto& c : cases)
    {
        setParam(e, param::keymode, static_cast<float>(c.mode));
        setParam(e, param::poly, c.polyphony);
        setParam(e, param::univ, c.unisonVoices);
        e.allNotesOff(false); // the engine takes new values with each block or keyboard input
        EXPECT_EQ(qm::EngineProbe(e).voiceBudget(), c.budget) << "mode " << c.mode << " poly " << c.polyphony;
    }
}

TEST(VoiceAllocation, NinthNoteStealsTheOldestReleasedVoiceThenTheOldestNote)
{
    Engine e;
    setParam(e, param::poly, 8);
    for (int k = 0; k < 8; ++k)
        e.noteOn(60 + k, 100);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(qm::EngineProbe(e).voice(k).note, 60 + k);

    e.noteOff(65); // voice 5 released after voice 3 but started later
    e.noteOff(63);
    e.noteOn(70, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(3).note, 70) << "oldest released start wins";
    e.noteOn(71, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(5).note, 71);
    e.noteOn(72, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).note, 72) << "no release left: the oldest note";
    EXPECT_FALSE(qm::EngineProbe(e).voice(8).active) << "voices beyond the budget stay unused";
    EXPECT_EQ(countActive(e), 8);
}

TEST(VoiceAllocation, SerialsGrowWithEveryStart)
{
    Engine e;
    setParam(e, param::keymode, dual);
    e.noteOn(60, 100);
    e.noteOn(62, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).serial, 1u);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).serial, 2u);
    EXPECT_EQ(qm::EngineProbe(e).voice(2).serial, 3u);
    EXPECT_EQ(qm::EngineProbe(e).voice(3).serial, 4u);
}

struct SlotCase
{
    int mode;
    int voices;
};

class SemitoneSlots : public ::testing::TestWithParam<SlotCase>
{};

TEST_P(SemitoneSlots, EachVoiceOfANoteUsesItsSlot)
{
    Engine e;
    setParam(e, param::keymode, static_cast<float>(GetParam().mode));
    for (int s = 0; s < 8; ++s)
        setParam(e, param::semi1 + s, static_cast<float>(24 + s + 1)); // slot s plays s + 1 semitones up
    e.noteOn(48, 100);
    const auto playing = activeVoicesPlaying(e, 48);
    ASSERT_EQ(static_cast<int>(playing.size()), GetParam().voices);
    for (int i : playing)
    {
        const Voice& v = qm::EngineProbe(e).voice(i);
        EXPECT_EQ(v.groupSize, GetParam().voices);
        EXPECT_EQ(v.pitchOffset, (v.groupIndex + 1) * 256);
        EXPECT_EQ(v.targetPitch, 48 * 256 + v.pitchOffset);
        EXPECT_EQ(v.currentPitch, v.targetPitch);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SemitoneSlots,
                         ::testing::Values(SlotCase { poly, 1 }, SlotCase { dual, 2 }, SlotCase { quad, 4 },
                                           SlotCase { mono, 8 }));

TEST(VoiceAllocation, SemitoneControlTransposesByOctaves)
{
    Engine e;
    setParam(e, param::semi1, 36);
    e.noteOn(60, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).targetPitch, 72 * 256);
    setParam(e, param::semi1, 12);
    e.noteOn(61, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).targetPitch, 49 * 256);
}

TEST(VoiceAllocation, UnisonSpreadsTheStackAroundSemitoneOne)
{
    Engine e;
    setParam(e, param::keymode, unison);
    setParam(e, param::univ, 4);
    setParam(e, param::unidet, 100);
    setParam(e, param::semi1, 25);
    setParam(e, param::semi2, 40); // not used by unison
    e.noteOn(60, 100);
    const int expected[4] = { -89, -29, 29, 89 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(qm::EngineProbe(e).voice(i).pitchOffset, 256 + expected[i]) << i;
        EXPECT_EQ(qm::EngineProbe(e).voice(i).groupIndex, i);
        EXPECT_EQ(qm::EngineProbe(e).voice(i).groupSize, 4);
    }
    EXPECT_FALSE(qm::EngineProbe(e).voice(4).active);
}

TEST(VoiceAllocation, UnisonDetuneOfTwoVoicesAndNoDetune)
{
    Engine e;
    setParam(e, param::keymode, unison);
    setParam(e, param::univ, 2);
    setParam(e, param::unidet, 50); // 0.9f * 50 = 44.99999881: width 44
    e.noteOn(60, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).pitchOffset, -44);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).pitchOffset, 44);
    setParam(e, param::unidet, 0);
    e.noteOn(62, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(2).pitchOffset, 0);
    EXPECT_EQ(qm::EngineProbe(e).voice(3).pitchOffset, 0);
}

TEST(VoiceAllocation, SemiKeyCyclesTheSlotsInPoly)
{
    Engine e;
    setParam(e, param::semikey, 1);
    for (int s = 0; s < 8; ++s)
        setParam(e, param::semi1 + s, static_cast<float>(24 + s));
    for (int n = 0; n < 10; ++n)
    {
        e.noteOn(40 + n, 100);
        e.noteOff(40 + n);
        EXPECT_EQ(activeVoicesPlaying(e, 40 + n).size(), 1u);
        const Voice& v = qm::EngineProbe(e).voice(activeVoicesPlaying(e, 40 + n)[0]);
        EXPECT_EQ(v.pitchOffset, (n % 8) * 256) << "note " << n;
    }
}

TEST(VoiceAllocation, SemiKeyDoesNotCycleInDual)
{
    Engine e;
    setParam(e, param::keymode, dual);
    setParam(e, param::semikey, 1);
    setParam(e, param::semi2, 31);
    e.noteOn(60, 100);
    e.noteOn(62, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(2).pitchOffset, 0);
    EXPECT_EQ(qm::EngineProbe(e).voice(3).pitchOffset, 7 * 256);
}

TEST(VoiceAllocation, SpreadPlacesDualVoicesAtTheSides)
{
    Engine e;
    setParam(e, param::keymode, dual);
    setParam(e, param::spread, 100);
    e.noteOn(60, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).panLeft, 32767);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).panRight, 0);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).panLeft, 0);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).panRight, 32767);
}

TEST(VoiceAllocation, SingleVoicesAlternateAroundTheCentre)
{
    Engine e;
    setParam(e, param::spread, 100);
    setParam(e, param::poly, 16);
    const int positions[7] = { -1000, 1000, -500, 500, -250, 250, -1000 };
    for (int n = 0; n < 7; ++n)
    {
        e.noteOn(50 + n, 100);
        const qm::PanGains expected = qm::panGains(positions[n]);
        EXPECT_EQ(qm::EngineProbe(e).voice(n).panLeft, expected.left) << n;
        EXPECT_EQ(qm::EngineProbe(e).voice(n).panRight, expected.right) << n;
    }
}

TEST(VoiceAllocation, PanLawIsConstantPower)
{
    EXPECT_EQ(qm::panGains(0).left, 23170);
    EXPECT_EQ(qm::panGains(0).right, 23170);
    EXPECT_EQ(qm::panGains(-1000).left, 32767);
    EXPECT_EQ(qm::panGains(-1000).right, 0);
    EXPECT_EQ(qm::panGains(1000).left, 0);
    EXPECT_EQ(qm::panGains(1000).right, 32767);
    for (int h = -1000; h <= 1000; h += 50)
    {
        const auto g = qm::panGains(h);
        const double power = static_cast<double>(g.left) * g.left + static_cast<double>(g.right) * g.right;
        EXPECT_NEAR(std::sqrt(power), 32767.0, 2.0) << h;
    }
}

TEST(VoiceAllocation, PanPositionsWithReducedSpread)
{
    int32_t counter = 0;
    EXPECT_EQ(qm::panPosition(50, 0, 4, counter), -500);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(qm::panPosition(50, 1, 4, counter), -167); // 50 * (666 - 1000) / 100
    EXPECT_EQ(qm::panPosition(50, 3, 4, counter), 500);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(qm::panPosition(30, 0, 1, counter), 300); // P[1]
    EXPECT_EQ(counter, 2);
}

TEST(VoiceAllocation, RepeatedKeyMovesToTheEndOfTheHeldKeys)
{
    Engine e;
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    e.noteOn(60, 90);
    ASSERT_EQ(qm::EngineProbe(e).heldKeyCount(), 2);
    EXPECT_EQ(qm::EngineProbe(e).heldKey(0), 64);
    EXPECT_EQ(qm::EngineProbe(e).heldKey(1), 60);
}

TEST(VoiceAllocation, The129thHeldKeySoundsButIsNotRecorded)
{
    Engine e;
    setParam(e, param::poly, 16);
    for (int i = 0; i < 128; ++i)
        e.noteOn(i, 100);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 128);
    e.noteOn(60, 100); // already held: moves to the end, the count stays
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 128);
    EXPECT_EQ(qm::EngineProbe(e).heldKey(127), 60);

    // All 128 MIDI keys are down, so only a key number past them can be the
    // 129th: it is not recorded but still starts a voice.
    e.noteOn(128, 100);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 128);
    EXPECT_EQ(activeVoicesPlaying(e, 128).size(), 1u);
}

TEST(VoiceAllocation, VelocityZeroIsANoteOff)
{
    Engine e;
    e.noteOn(60, 100);
    e.noteOn(60, 0);
    EXPECT_TRUE(qm::EngineProbe(e).voice(0).released);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 0);
}

TEST(VoiceAllocation, NoteOffReleasesEveryVoiceOfTheKey)
{
    Engine e;
    setParam(e, param::keymode, quad);
    e.noteOn(60, 100);
    e.noteOn(62, 100);
    e.noteOff(60);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(qm::EngineProbe(e).voice(i).released);
    for (int i = 4; i < 8; ++i)
        EXPECT_FALSE(qm::EngineProbe(e).voice(i).released);
}

TEST(VoiceAllocation, SustainPedalKeepsReleasedKeysSounding)
{
    Engine e;
    e.setSustain(true);
    e.noteOn(60, 100);
    e.noteOff(60);
    EXPECT_TRUE(qm::EngineProbe(e).voice(0).sustained);
    EXPECT_FALSE(qm::EngineProbe(e).voice(0).released);

    e.noteOn(60, 100); // the same key again: a new voice
    EXPECT_EQ(qm::EngineProbe(e).voice(1).note, 60);
    EXPECT_TRUE(qm::EngineProbe(e).voice(0).active);

    e.setSustain(false); // key 60 is held again: the sustained voice sounds on
    EXPECT_FALSE(qm::EngineProbe(e).voice(0).released);
    EXPECT_FALSE(qm::EngineProbe(e).voice(1).released);

    e.noteOff(60); // now both go
    EXPECT_TRUE(qm::EngineProbe(e).voice(0).released);
    EXPECT_TRUE(qm::EngineProbe(e).voice(1).released);
}

TEST(VoiceAllocation, PedalUpReleasesSustainedVoicesOfKeysNotHeld)
{
    Engine e;
    e.setSustain(true);
    e.noteOn(60, 100);
    e.noteOn(64, 100);
    e.noteOff(60);
    e.setSustain(false);
    EXPECT_TRUE(qm::EngineProbe(e).voice(0).released);
    EXPECT_FALSE(qm::EngineProbe(e).voice(0).sustained);
    EXPECT_FALSE(qm::EngineProbe(e).voice(1).released);
}

TEST(VoiceAllocation, AllNotesOffSoftReleasesHardSilences)
{
    Engine e;
    setParam(e, param::keymode, dual);
    e.setSustain(true);
    e.noteOn(60, 100);
    e.noteOff(60);
    e.noteOn(62, 100);
    e.allNotesOff(false);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 0);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(qm::EngineProbe(e).voice(i).active);
        EXPECT_TRUE(qm::EngineProbe(e).voice(i).released);
        EXPECT_FALSE(qm::EngineProbe(e).voice(i).sustained);
    }
    e.allNotesOff(true);
    EXPECT_EQ(countActive(e), 0);
}

TEST(VoiceAllocation, GlideStepsAcrossTheIntervalInChunks)
{
    Engine e;
    e.prepare(44100.0, 512);
    setParam(e, param::glide, 100);
    setParam(e, param::glmode, 1); // "Always"
    e.noteOn(48, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).glideStep, 0) << "no earlier note to glide from";
    e.noteOn(72, 100); // 24 semitones = 6144 units over 4134 chunks
    EXPECT_EQ(qm::EngineProbe(e).tables().glideChunkTable[100], 4134);
    const Voice& v = qm::EngineProbe(e).voice(1);
    EXPECT_EQ(v.currentPitch, 48 * 256);
    EXPECT_EQ(v.glideStep, 1);

    setParam(e, param::glide, 10); // 41 chunks
    e.noteOn(36, 100);
    const int32_t chunks = qm::EngineProbe(e).tables().glideChunkTable[10];
    EXPECT_EQ(qm::EngineProbe(e).voice(2).glideStep, (72 - 36) * 256 / chunks);
}

TEST(VoiceAllocation, LegatoGlideModeGlidesOnlyBetweenHeldNotes)
{
    Engine e;
    setParam(e, param::glide, 50);
    setParam(e, param::glmode, 0); // "Legato"
    e.noteOn(60, 100);
    e.noteOn(67, 100); // poly: a new voice, not legato
    EXPECT_EQ(qm::EngineProbe(e).voice(1).glideStep, 0);
    EXPECT_EQ(qm::EngineProbe(e).voice(1).currentPitch, 67 * 256);
}

TEST(VoiceAllocation, LfoKeySyncRestartsTheLfoOnlyWithoutHeldVoices)
{
    Engine e;
    e.prepare(44100.0, 512);
    setParam(e, param::lfosync, 1);
    qm::test::renderChunks(e, 3);
    EXPECT_NE(qm::EngineProbe(e).lfoPhase(), 0u);
    e.noteOn(60, 100);
    EXPECT_EQ(qm::EngineProbe(e).lfoPhase(), 0u);
    qm::test::renderChunks(e, 3);
    e.noteOn(64, 100); // 60 still held
    EXPECT_NE(qm::EngineProbe(e).lfoPhase(), 0u);
}

TEST(VoiceAllocation, AKeySyncedLfoCountsFromTheNotesOwnSample)
{
    // A chunk takes the LFO's phase at its end. A note 10 samples into a
    // chunk has 22 samples of it left, and 54 at the end of the next one.
    Engine e;
    e.prepare(44100.0, 512);
    setParam(e, param::lfosync, 1);
    setParam(e, param::lforate, 40);
    std::vector<float> l(64), r(64);
    e.renderBlock(l.data(), r.data(), 10, 120.0);
    e.noteOn(60, 100);
    const uint32_t step = qm::EngineProbe(e).tables().lfoRateTable[static_cast<size_t>(qm::controlIndex(40.0f))];
    EXPECT_EQ(qm::EngineProbe(e).lfoPhase(), 22u * step);
    EXPECT_EQ(qm::EngineProbe(e).lfoValue(), qm::lfoValueFromPhase(22u * step, qm::LfoShape::triangle, true));
    e.renderBlock(l.data(), r.data(), 23, 120.0);
    EXPECT_EQ(qm::EngineProbe(e).lfoPhase(), 54u * step);
}

TEST(VoiceAllocation, ArpeggiatorOnKeepsKeysFromStartingVoices)
{
    Engine e;
    setParam(e, param::arpon, 1);
    e.noteOn(60, 100);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 1) << "held keys are kept whatever plays them";
    EXPECT_FALSE(qm::EngineProbe(e).voice(0).active) << "the arpeggiator starts voices itself";
    e.noteOff(60);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 0);
}

// Mono and unison behaviour over time needs the envelopes running.
class KeyboardModesOverTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e.prepare(44100.0, 512);
        ASSERT_NE(e.getWaveSet(), nullptr);
    }
    Engine e;
};

TEST_F(KeyboardModesOverTime, MonoContinuesTheSameVoicesLegato)
{
    setParam(e, param::keymode, mono);
    setParam(e, param::glide, 30);
    setParam(e, param::glmode, 0); // "Legato"
    e.noteOn(60, 100);
    qm::test::renderChunks(e, 40);
    std::vector<int32_t> levels;
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_TRUE(qm::EngineProbe(e).voice(i).active);
        levels.push_back(qm::EngineProbe(e).voice(i).env2.level);
        EXPECT_GT(levels.back(), 0);
    }

    e.noteOn(64, 100); // legato: same voices, envelopes go on, pitch glides
    for (int i = 0; i < 8; ++i)
    {
        const Voice& v = qm::EngineProbe(e).voice(i);
        EXPECT_EQ(v.note, 64);
        EXPECT_FALSE(v.released);
        EXPECT_EQ(v.env2.level, levels[static_cast<size_t>(i)]) << "envelope not restarted";
        EXPECT_EQ(v.env2.stage, qm::EnvelopeStage::sustain);
        EXPECT_EQ(v.currentPitch, 60 * 256 + v.pitchOffset);
        EXPECT_GT(v.glideStep, 0);
    }
    EXPECT_FALSE(qm::EngineProbe(e).voice(8).active);
    qm::test::renderChunks(e, 2);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).currentPitch, 60 * 256 + 2 * qm::EngineProbe(e).voice(0).glideStep);

    e.noteOff(64);
    e.noteOff(60);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(qm::EngineProbe(e).voice(i).released);
    qm::test::renderChunks(e, 2);
    e.noteOn(67, 100); // after all keys are up: restart, no glide in "Legato"
    for (int i = 0; i < 8; ++i)
    {
        const Voice& v = qm::EngineProbe(e).voice(i);
        EXPECT_EQ(v.env2.level, 0);
        EXPECT_EQ(v.env2.stage, qm::EnvelopeStage::attack);
        EXPECT_EQ(v.glideStep, 0);
        EXPECT_EQ(v.currentPitch, 67 * 256 + v.pitchOffset);
    }
}

TEST_F(KeyboardModesOverTime, MonoWithoutGlideJumps)
{
    setParam(e, param::keymode, mono);
    e.noteOn(60, 100);
    qm::test::renderChunks(e, 4);
    e.noteOn(62, 100);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).currentPitch, 62 * 256);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).glideStep, 0);
}

TEST_F(KeyboardModesOverTime, MonophonicUnisonReturnsToTheOtherHeldKey)
{
    setParam(e, param::keymode, unison);
    setParam(e, param::univ, 4);
    setParam(e, param::poly, 1);
    setParam(e, param::glide, 20);
    e.noteOn(60, 100);
    qm::test::renderChunks(e, 20);
    const int32_t level = qm::EngineProbe(e).voice(0).env2.level;
    e.noteOn(65, 100); // legato: the same four voices
    EXPECT_EQ(activeVoicesPlaying(e, 65).size(), 4u);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).env2.level, level);
    qm::test::renderChunks(e, 200); // glide completes
    EXPECT_EQ(qm::EngineProbe(e).voice(0).currentPitch, 65 * 256 + qm::EngineProbe(e).voice(0).pitchOffset);

    e.noteOff(65); // back to 60, gliding, no release
    const int32_t chunks = qm::EngineProbe(e).tables().glideChunkTable[20];
    for (int i = 0; i < 4; ++i)
    {
        const Voice& v = qm::EngineProbe(e).voice(i);
        EXPECT_FALSE(v.released);
        EXPECT_EQ(v.note, 60);
        EXPECT_EQ(v.targetPitch, 60 * 256 + v.pitchOffset);
        EXPECT_EQ(v.glideStep, std::max(1, 5 * 256 / chunks));
    }
    EXPECT_EQ(qm::EngineProbe(e).lastNote(), 60);

    e.noteOff(60); // the last key: an ordinary release
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(qm::EngineProbe(e).voice(i).released);
}

TEST_F(KeyboardModesOverTime, PolyphonicUnisonStacksNotes)
{
    setParam(e, param::keymode, unison);
    setParam(e, param::univ, 3);
    setParam(e, param::poly, 4);
    e.noteOn(60, 100);
    qm::test::renderChunks(e, 4);
    e.noteOn(64, 100);
    EXPECT_EQ(activeVoicesPlaying(e, 60).size(), 3u);
    EXPECT_EQ(activeVoicesPlaying(e, 64).size(), 3u);
    e.noteOff(64);
    for (int i : activeVoicesPlaying(e, 64))
        EXPECT_TRUE(qm::EngineProbe(e).voice(i).released);
    for (int i : activeVoicesPlaying(e, 60))
        EXPECT_FALSE(qm::EngineProbe(e).voice(i).released);
}

TEST_F(KeyboardModesOverTime, StolenVoiceRestartsItsEnvelopesButKeepsItsFilter)
{
    setParam(e, param::poly, 1);
    setParam(e, param::emph, 40);
    e.noteOn(60, 100);
    qm::test::renderChunks(e, 20);
    const Voice& v = qm::EngineProbe(e).voice(0);
    const int32_t stage1 = v.filter.stage1;
    ASSERT_NE(v.filter.cutoffCoef, -1);
    e.noteOn(72, 100);
    EXPECT_EQ(v.note, 72);
    EXPECT_EQ(v.env1.level, 0);
    EXPECT_EQ(v.env2.stage, qm::EnvelopeStage::attack);
    EXPECT_EQ(v.filter.stage1, stage1);
    EXPECT_NE(v.filter.cutoffCoef, -1);
    EXPECT_EQ(v.oscPhase, 0u);
}

TEST_F(KeyboardModesOverTime, PrepareSilencesVoicesButKeepsTheKeyboard)
{
    e.noteOn(60, 100);
    e.setSustain(true);
    e.prepare(48000.0, 256);
    EXPECT_EQ(countActive(e), 0);
    EXPECT_EQ(qm::EngineProbe(e).heldKeyCount(), 1);
    EXPECT_EQ(qm::EngineProbe(e).lastNote(), 60);
}

} // namespace

} // namespace qm::test
