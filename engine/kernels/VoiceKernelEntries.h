// Entry points of the SIMD kernels' translation units (VoiceKernel.cpp
// dispatches to them). Called only when the processor has the instruction
// set.
#pragma once

#include "engine/kernels/VoiceKernel.h"
#include "engine/voice/VoiceOutput.h"

namespace qm {

namespace sse2 {
// See amplifyLanesWith (VoiceOutputLanes.h).
void amplifyLanes(const int32_t (*filtered)[kMaxInternalChunk], const VoiceLane* lanes, int count,
                  const OutputPass& pass);
// count: 3 to 8.
void renderLanes(const VoiceLane* lanes, int count, const OutputPass& pass);
// oscillatorFitsKernels(taps) holds.
void runOscillator(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int32_t* mix, int n,
                   OscillatorMix mode);
} // namespace sse2

namespace avx2 {
// See amplifyLanesWith (VoiceOutputLanes.h).
void amplifyLanes(const int32_t (*filtered)[kMaxInternalChunk], const VoiceLane* lanes, int count,
                  const OutputPass& pass);
// count: 3 to 16.
void renderLanes(const VoiceLane* lanes, int count, const OutputPass& pass);
// oscillatorFitsKernels(taps) holds.
void runOscillator(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int32_t* mix, int n,
                   OscillatorMix mode);
// The half-band filter of HalfBandDecimator over x for the first multiple of
// four of count outputs; returns how many it wrote.
int decimate(const int32_t* x, int count, int32_t* output);
} // namespace avx2

} // namespace qm
