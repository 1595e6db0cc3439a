// The scalar pass's analog filter with feedback (emphasis on), for one to
// four lanes side by side. Each internal sample's step is a single chain of
// dependent operations (the saturated feedback, the input, the saturator,
// four stages) that nothing else can overlap at one voice, so the chain here
// is shortened with exact rewrites of filterSample (Filter.h); the result is
// the same bit for bit.
#pragma once

#include "engine/voice/VoiceOutput.h"

#include <cstdint>

namespace qm {

// Runs `count` (1 to kScalarPassVoices) lanes through the scalar pass, as
// renderLanesScalar does for an analog filter with feedback: filter,
// amplifier and pan into the pass's mix, the stages advanced. Returns false,
// having changed nothing, when a lane lies outside the ranges for which the
// shortened chain is exact (see the .cpp file); the caller then runs the
// plain chain.
bool renderFeedbackLanes(const VoiceLane* lanes, int count, const OutputPass& pass);

// The filter alone for a group of 3 or 4 lanes: advances their stages and
// writes each lane's filter output per sample into `filtered`, leaving the
// amplifier and pan to a SIMD kernel (with four chains side by side the
// multiplier's throughput, not the chains, sets the pace). Returns false,
// having changed nothing, where renderFeedbackLanes would. The outputs then
// lie within +-2^23.
bool filterFeedbackLanes(const VoiceLane* lanes, int count, const OutputPass& pass,
                         int32_t (*filtered)[kMaxInternalChunk]);

} // namespace qm
