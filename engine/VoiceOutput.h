// The last stage of a voice's chunk: the filter, the amplifier and the pan
// into the internal mix. Split into short passes so that the filter loop
// (a long chain of dependent multiplies per sample) holds nothing but its
// own state and can run four voices side by side for the processor to
// overlap; more lanes than four no longer fit the registers.
#pragma once

#include "engine/Filter.h"
#include "engine/HalfBandDecimator.h"
#include "engine/Voice.h"

#include <cstdint>

namespace qm {

constexpr int kVoicesPerOutputPass = 4;

// One voice's samples through the stages of the pass.
struct VoiceOutputLane
{
    int32_t input[kMaxInternalChunk];  // oscillator mix
    int32_t coef[kMaxInternalChunk];   // cutoff coefficient, ramped
    int32_t gain[kMaxInternalChunk];   // amplifier, ramped
    int32_t output[kMaxInternalChunk]; // filtered and amplified
};

// oscillators holds the mix times 2^15. The coefficient and the gain ramp
// from their previous (c0, a0) to their new values (c1, a1) over 2^rampShift
// samples.
void fillLane(VoiceOutputLane& lane, const int64_t* oscillators, int32_t c0, int32_t c1, int32_t a0, int32_t a1,
              int n, int rampShift);

// Filters and amplifies `count` (1 to kVoicesPerOutputPass) lanes; voices[k] holds the stages
// of lane k, feedback[k] its feedback amount.
using FilterPass = void (*)(Voice* const* voices, const int32_t* feedback, VoiceOutputLane* lanes, int n,
                            const FilterConstants& f);
FilterPass filterPass(const FilterConstants& f, int count);

// Adds a lane's output to the internal mix with the voice's gains (Q15).
void panLane(const VoiceOutputLane& lane, int32_t gainLeft, int32_t gainRight, int32_t* left, int32_t* right, int n);

} // namespace qm
