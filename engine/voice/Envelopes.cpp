/*
 * Steps one envelope per call with Q30 levels. Attack adds a rate-table entry each step, while
 * decay and release multiply by a Q30 factor toward targets set past their goals. envelopeStep
 * dispatches on the stage and handles a note-off, moving attack, decay or sustain to release. A
 * slow attack is the exception: it is flagged with finishAttack and completes first, and decayStep
 * then jumps straight to release. restartEnvelope resets the level to zero and returns to attack.
 */
#include "engine/voice/Envelopes.h"

namespace qm {

namespace {

// Decay and release aim 1/128 of full scale past their goal, so they arrive
// in finite time instead of creeping toward it.
constexpr int64_t kOvershoot = 8388608;

void attackStep(EnvelopeState& env, const int32_t* attackRates, int attackIdx)
{
    const int64_t level = static_cast<int64_t>(env.level) + attackRates[attackIdx];
    // Reaching full - 1 or more snaps the level to full and starts the decay.
    if (level > kEnvelopeFull - 1)
    {
        env.level = kEnvelopeFull;
        env.stage = EnvelopeStage::decay;
    }
    else
        env.level = static_cast<int32_t>(level);
}

void releaseStep(EnvelopeState& env, int32_t factor)
{
    const int64_t next = ((static_cast<int64_t>(env.level) + kOvershoot) * factor >> 30) - kOvershoot;
    // The level snaps to 0 and goes idle once the overshooting curve passes below 1.
    if (next < 1)
    {
        env.level = 0;
        env.stage = EnvelopeStage::idle;
    }
    else
        env.level = static_cast<int32_t>(next);
}

void decayStep(EnvelopeState& env, int64_t sustain, bool adMode, int32_t factor)
{
    // AD mode aims below zero and ends idle at 0. Otherwise the envelope aims below sustain and
    // stops at sustain.
    const int64_t target = adMode ? -kOvershoot : sustain - kOvershoot;
    const int64_t goal = adMode ? 0 : sustain;
    const int64_t next = target + (((static_cast<int64_t>(env.level) - target) * factor) >> 30);
    if (next > goal)
        env.level = static_cast<int32_t>(next);
    else
    {
        env.level = static_cast<int32_t>(goal);
        env.stage = adMode ? EnvelopeStage::idle : EnvelopeStage::sustain;
    }
    // After a slow attack finishes, the first decay step hands over to release, or to idle if the
    // level is already 0.
    if (env.finishAttack)
        env.stage = env.level > 0 ? EnvelopeStage::release : EnvelopeStage::idle;
}

} // namespace

void restartEnvelope(EnvelopeState& env)
{
    env.level = 0;
    env.finishAttack = false;
    env.stage = EnvelopeStage::attack;
}

void envelopeStep(EnvelopeState& env, const EnvelopeIndices& idx, bool gate, bool adMode, const int32_t* attackRates,
                  const int32_t* factors)
{
    // Index 252 gives full scale and 126 gives half.
    const int64_t sustain = static_cast<int64_t>(idx.sustain) * kEnvelopeFull / 252;

    // Relies on the stage values attack 1 through sustain 3 being consecutive. AD-mode envelopes
    // ignore the gate entirely.
    if (!gate && !adMode && env.stage >= EnvelopeStage::attack && env.stage <= EnvelopeStage::sustain)
    {
        if (env.stage == EnvelopeStage::attack && idx.attackValue > kSlowAttackIndex)
        {
            env.finishAttack = true;
            attackStep(env, attackRates, idx.attack);
        }
        else
        {
            env.stage = EnvelopeStage::release;
            releaseStep(env, factors[idx.release]);
        }
        return;
    }

    switch (env.stage)
    {
        case EnvelopeStage::attack: attackStep(env, attackRates, idx.attack); break;
        case EnvelopeStage::decay: decayStep(env, sustain, adMode, factors[idx.decay]); break;
        case EnvelopeStage::sustain:
            if (!adMode)
                env.level = static_cast<int32_t>(sustain); // follows the sustain control
            break;
        case EnvelopeStage::release: releaseStep(env, factors[idx.release]); break;
        // An idle envelope stays at its level until restartEnvelope.
        default: break;
    }
}

} // namespace qm
