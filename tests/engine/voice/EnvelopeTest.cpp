/*
 * Drives the envelope state machine one control update at a time through envelopeStep with the
 * 44.1 kHz rate tables, and checks its stage changes, levels and timing against closed-form
 * values. The helpers build indices and wrap the tables. They start each envelope through
 * restartEnvelope, and the tests rely on that leaving it in the attack stage. Later cases check
 * how makeChunkControls turns 0–63 envelope parameters into indices. A last case runs a whole
 * Engine and checks that a voice ends once envelope 2's release reaches idle.
 */
#include "engine/voice/ControlUpdate.h"
#include "engine/voice/Envelopes.h"
#include "engine/voice/RateTables.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using qm::EnvelopeIndices;
using qm::EnvelopeState;
using qm::envelopeStep;
using qm::kEnvelopeFull;

// Sets attack and attackValue to the same index, so the slow-attack rule, which reads the exact
// value, sees the same number as the stepping rate; makeChunkControls can make the two differ in
// vintage mode.
EnvelopeIndices indices(int attack, int decay, int sustain, int release)
{
    EnvelopeIndices i;
    i.attack = i.attackValue = attack;
    i.decay = decay;
    i.sustain = sustain;
    i.release = release;
    return i;
}

// Each call is one control update; at 44.1 kHz that is one chunk of 32 samples. adMode defaults to
// off, so the gate drives the stages.
void step(EnvelopeState& env, const EnvelopeIndices& i, bool gate, bool adMode = false)
{
    envelopeStep(env, i, gate, adMode, qm::test::tables44k().attackRateTable.data(),
                 qm::test::tables44k().releaseFactorTable.data());
}

EnvelopeState started()
{
    EnvelopeState env;
    qm::restartEnvelope(env);
    return env;
}

TEST(Envelope, FastAttackReachesFullThenDecaysToSustain)
{
    auto env = started();
    // Sustain index 126 of 252 gives half of full level: 126 * 2^30 / 252 = 2^29, as checked at
    // the end.
    const auto i = indices(0, 40, 126, 40); // sustain half way
    step(env, i, true);
    EXPECT_EQ(env.level, kEnvelopeFull - 1) << "one step, limited to 2^30 - 1";
    // The second step reaches full level and hands over to decay in the same update.
    step(env, i, true);
    EXPECT_EQ(env.level, kEnvelopeFull);
    EXPECT_EQ(env.stage, qm::EnvelopeStage::decay);
    // The step cap turns a decay that never ends into a failed check instead of a hung test.
    int steps = 0;
    while (env.stage == qm::EnvelopeStage::decay && steps < 100000)
    {
        step(env, i, true);
        ++steps;
    }
    EXPECT_EQ(env.stage, qm::EnvelopeStage::sustain) << "decay ends in finite time";
    EXPECT_EQ(env.level, static_cast<int32_t>(126LL * kEnvelopeFull / 252));
}

TEST(Envelope, SustainFollowsItsControl)
{
    auto env = started();
    // Decay 0 and sustain 252, the top index, so five updates pass through attack and decay into
    // sustain at full level.
    auto i = indices(0, 0, 252, 40);
    for (int n = 0; n < 5; ++n)
        step(env, i, true);
    EXPECT_EQ(env.stage, qm::EnvelopeStage::sustain);
    EXPECT_EQ(env.level, kEnvelopeFull) << "sustain 63 holds full level";
    // A sustain change applies at once: one update moves the level to 100/252 of full.
    i.sustain = 100;
    step(env, i, true);
    EXPECT_EQ(env.level, static_cast<int32_t>(100LL * kEnvelopeFull / 252));
}

TEST(Envelope, ReleaseEndsInFiniteTimeAtZero)
{
    auto env = started();
    // Release index 160 selects the per-update factor read from releaseFactorTable below.
    const auto i = indices(0, 0, 252, 160);
    for (int n = 0; n < 5; ++n)
        step(env, i, true);
    int steps = 0;
    while (env.stage != qm::EnvelopeStage::idle && steps < 1000000)
    {
        step(env, i, false);
        ++steps;
    }
    EXPECT_EQ(env.level, 0);
    EXPECT_LT(steps, 1000000);
    // Release factor per chunk f: the level aims 2^23 below zero, so it takes
    // log(2^23 / (2^30 + 2^23)) / log(f) steps.
    const double f = qm::test::tables44k().releaseFactorTable[160] / static_cast<double>(kEnvelopeFull);
    const double expected = std::log(8388608.0 / (kEnvelopeFull + 8388608.0)) / std::log(f);
    EXPECT_NEAR(steps, expected, 0.001 * expected + 2.0); // truncation ends it a little early
}

TEST(Envelope, SlowAttackCompletesBeforeReleasing)
{
    auto env = started();
    // Attack index 200 is above 188, so a key up during the attack does not cut it short.
    const auto i = indices(200, 40, 126, 40); // attack value 50: index 200 > 188
    for (int n = 0; n < 5; ++n)
        step(env, i, true);
    const int32_t before = env.level;
    step(env, i, false); // key up during the attack
    // The key up is remembered in finishAttack while the stage stays attack and the level keeps
    // rising.
    EXPECT_TRUE(env.finishAttack);
    EXPECT_EQ(env.stage, qm::EnvelopeStage::attack);
    EXPECT_GT(env.level, before);
    while (env.stage == qm::EnvelopeStage::attack)
        step(env, i, false);
    EXPECT_EQ(env.level, kEnvelopeFull);
    step(env, i, false);
    EXPECT_EQ(env.stage, qm::EnvelopeStage::release) << "releases at the update after full level";
    EXPECT_LT(env.level, kEnvelopeFull);
}

// Index 188 is the boundary: at or below it a key up goes straight to release, and the level falls
// on that same update.
TEST(Envelope, AttackUpToIndex188ReleasesAtOnce)
{
    auto env = started();
    const auto i = indices(188, 40, 126, 40);
    for (int n = 0; n < 5; ++n)
        step(env, i, true);
    const int32_t before = env.level;
    step(env, i, false);
    EXPECT_FALSE(env.finishAttack);
    EXPECT_EQ(env.stage, qm::EnvelopeStage::release);
    EXPECT_LT(env.level, before);
}

TEST(Envelope, GateBackOnAfterAFinishedAttackDecaysOnceThenReleases)
{
    auto env = started();
    const auto i = indices(200, 40, 126, 40);
    // One update into the attack, then a key up sets finishAttack.
    step(env, i, true);
    step(env, i, false); // finishAttack set
    while (env.stage == qm::EnvelopeStage::attack)
        step(env, i, true); // legato: the gate is on again
    EXPECT_EQ(env.stage, qm::EnvelopeStage::decay);
    // With the gate on again, the remembered key up still sends the envelope to release on the
    // very next update.
    step(env, i, true);
    EXPECT_EQ(env.stage, qm::EnvelopeStage::release);
}

TEST(Envelope, AttackDecayModeIgnoresTheGateAndEndsIdle)
{
    auto env = started();
    // Sustain 0, so decay runs down to zero; the gate is passed as off throughout and the attack
    // still runs.
    const auto i = indices(40, 80, 0, 80);
    int steps = 0;
    bool reachedFull = false;
    while (env.stage != qm::EnvelopeStage::idle && steps < 100000)
    {
        step(env, i, false, true); // the gate is ignored
        // Records whether any update hit full level, since the attack can pass in few updates.
        reachedFull = reachedFull || env.level == kEnvelopeFull;
        ++steps;
    }
    EXPECT_TRUE(reachedFull);
    EXPECT_EQ(env.level, 0);
    EXPECT_EQ(env.stage, qm::EnvelopeStage::idle);
    // Once idle, a gate-on step in attack-decay mode does not restart it; only restartEnvelope
    // does.
    step(env, i, true, true);
    EXPECT_EQ(env.level, 0) << "idle stays idle";
}

TEST(Envelope, AttackTimesFollowTheTable)
{
    // Attack rate: 2^30 per (1.65 * t / 88200) s, one step per 32 samples.
    for (int idx : { 40, 120, 200, 252 })
    {
        auto env = started();
        // Release 0 and sustain 252 leave the update count to the attack alone.
        const auto i = indices(idx, 0, 252, 0);
        int steps = 0;
        while (env.stage == qm::EnvelopeStage::attack)
        {
            step(env, i, true);
            ++steps;
        }
        // attackTimeSamples takes the 0–63 parameter, idx / 4 (252 becomes 63). The time in
        // seconds at 88200 Hz becomes updates via 44100 / 32, and the 1.5-step tolerance covers
        // the partial last update.
        const double seconds = 1.65 * qm::attackTimeSamples(idx / 4.0) / 88200.0;
        EXPECT_NEAR(steps, seconds * 44100.0 / 32.0, 1.5) << idx;
    }
}

TEST(Envelope, DecayRemap)
{
    // Decay values below 20 are remapped to shorter ones (8 becomes 6, 19 becomes 18.5); from 20
    // up they pass through unchanged.
    EXPECT_DOUBLE_EQ(qm::remapDecayTime(8.0), 6.0);
    EXPECT_DOUBLE_EQ(qm::remapDecayTime(12.0), 9.5);
    EXPECT_DOUBLE_EQ(qm::remapDecayTime(16.0), 14.0);
    EXPECT_DOUBLE_EQ(qm::remapDecayTime(19.0), 18.5);
    EXPECT_DOUBLE_EQ(qm::remapDecayTime(20.0), 20.0);
    EXPECT_DOUBLE_EQ(qm::remapDecayTime(40.0), 40.0);
}

TEST(Envelope, ChunkIndicesRemapAndVintageSteps)
{
    qm::Engine e;
    auto& p = e.params;
    p[qm::param::e1a] = 47.0f;
    p[qm::param::e1d] = 10.0f; // remapped to 7.75
    p[qm::param::e1s] = 20.0f;
    p[qm::param::e1r] = 30.0f;
    p[qm::param::e2d] = 10.0f; // envelope 2: no remap
    p[qm::param::e3d] = 16.0f; // remapped to 14
    p[qm::param::vintage] = 0.0f;
    auto k = qm::makeChunkControls(p, qm::test::tables44k(), {}, 2);
    // Indices are the parameter times 4: attack 47 gives 188, sustain 20 gives 80, release 30
    // gives 120; decay 10 is first remapped to 7.75, giving 31.
    EXPECT_EQ(k.env1.attack, 188);
    EXPECT_EQ(k.env1.decay, 31);
    EXPECT_EQ(k.env1.sustain, 80);
    EXPECT_EQ(k.env1.release, 120);
    // Envelope 2 decay 10 is not remapped (40). Envelope 3 decay 16 is remapped to 14 (56), its
    // release follows its decay, and its sustain is 0.
    EXPECT_EQ(k.env2.decay, 40);
    EXPECT_EQ(k.env3.decay, 56);
    EXPECT_EQ(k.env3.release, 56);
    EXPECT_EQ(k.env3.sustain, 0);

    p[qm::param::vintage] = 1.0f;
    k = qm::makeChunkControls(p, qm::test::tables44k(), {}, 2);
    // Vintage quantises the attack down to a multiple of 16 (188 to 176 = 11 * 16) and the decay
    // to a multiple of 8 (31 to 24). attackValue, release and sustain keep their exact values.
    EXPECT_EQ(k.env1.attack, 176) << "16 attack steps";
    EXPECT_EQ(k.env1.attackValue, 188) << "the slow-attack test uses the exact value";
    EXPECT_EQ(k.env1.decay, 24) << "32 decay steps";
    EXPECT_EQ(k.env1.release, 120);
    EXPECT_EQ(k.env1.sustain, 80) << "sustain keeps its resolution";
    EXPECT_EQ(k.env3.decay, 56);
}

TEST(Envelope, VoiceEndsWhenTheAmplifierReleaseIsDone)
{
    qm::Engine e;
    e.params[qm::param::e2r] = 10.0f;
    // Ten chunks of rendering hold the note before the key up.
    e.prepare(44100.0, 512);
    e.noteOn(60, 100);
    qm::test::renderChunks(e, 10);
    e.noteOff(60);
    // Counts chunks rendered until no voice is left, capped at 10000; the count is compared with
    // the release time below.
    const int chunks = qm::test::renderChunksUntilNoVoice(e, 10000);
    EXPECT_FALSE(qm::EngineProbe(e).voice(0).active);
    EXPECT_EQ(qm::EngineProbe(e).voice(0).env2.stage, qm::EnvelopeStage::idle);
    // Release 10 on envelope 2: time 10729 samples at 88200 Hz, a third of it
    // (divided by 2.6) as the time constant. From full level the release
    // heads for -2^23 and ends at zero: after tau * ln((2^30 + 2^23) / 2^23),
    // that is tau * ln(129), about 0.227 s or 313 chunks of 32 samples.
    const double tau = 10729.0 / 88200.0 / 2.6;
    EXPECT_NEAR(chunks, tau * std::log(129.0) * 44100.0 / 32.0, 3.0);
}

} // namespace

} // namespace qm::test
