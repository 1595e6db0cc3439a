// The voice envelopes: attack, exponential decay toward sustain, exponential
// release, one step per 32-sample control chunk. Levels are Q30.
#pragma once

#include <cstdint>

namespace qm {

constexpr int32_t kEnvelopeFull = 1 << 30;

enum class EnvelopeStage : int32_t
{
    idle = 0,
    attack = 1,
    decay = 2,
    sustain = 3,
    release = 4
};

struct EnvelopeState
{
    int32_t level = 0; // Q30, 0..kEnvelopeFull
    EnvelopeStage stage = EnvelopeStage::idle;
    bool finishAttack = false; // released during a slow attack: complete it first
};

// Indices into the 257-entry rate tables (0..252).
struct EnvelopeIndices
{
    int attack = 0;
    int decay = 0;
    int sustain = 0;
    int release = 0;
    int attackValue = 0; // attack index before vintage rounding
};

// Attacks above this index complete before a note-off takes effect.
constexpr int kSlowAttackIndex = 188;

// One control step. With adMode the envelope ignores sustain and release:
// attack, then decay to zero, then idle. factors is the decay/release factor
// table (used for both stages of one envelope).
void envelopeStep(EnvelopeState& env, const EnvelopeIndices& idx, bool gate, bool adMode, const int32_t* attackRates,
                  const int32_t* factors);

void restartEnvelope(EnvelopeState& env);

} // namespace qm
