// The last stage of a voice's chunk, run for a group of voices at once: the
// coefficient and gain ramps, the filter, the amplifier and the pan into the
// internal mix. The filter is a long chain of dependent multiplies per
// sample; running voices side by side lets the processor overlap their
// chains. The scalar pass here takes four voices at a time (more no longer
// fit the registers); the SIMD kernels (VoiceKernel.h) put 8 or 16 voices in
// vector lanes.
#pragma once

#include "engine/voice/Filter.h"
#include "engine/voice/HalfBandDecimator.h"
#include "engine/voice/Voice.h"

#include <cstdint>

namespace qm {

constexpr int kMaxGroupVoices = 16;
constexpr int kScalarPassVoices = 4;

// One voice's part in the pass.
struct VoiceLane
{
    // The chunk's oscillator mix; readable (not used) up to the next multiple
    // of 8 samples past the chunk.
    const int32_t* input = nullptr;
    FilterState* filter = nullptr; // the stages, taken at the start and written back at the end
    // The coefficient and the gain ramp from their previous values (coef0,
    // gain0) to the new ones over 2^rampShift samples.
    int32_t coef0 = 0, coef1 = 0;
    int32_t gain0 = 0, gain1 = 0;
    int rampStart = 0;                   // the ramps' index at the pass's first sample (samples since they started)
    int32_t feedback = 0;                // the chunk's feedback amount
    int32_t gainLeft = 0, gainRight = 0; // Q15, voice gain and pan
};

struct VoiceGroup
{
    VoiceLane lanes[kMaxGroupVoices];
    int count = 0;
};

// What every lane of a pass shares.
struct OutputPass
{
    FilterConstants filter;
    int n = 0;               // internal samples
    int rampShift = 6;       // ramps span 64 (oversampled) or 32 samples
    int32_t* left = nullptr; // the internal mix the voices are added to
    int32_t* right = nullptr;
};

// Runs `count` lanes through the scalar pass.
void renderLanesScalar(const VoiceLane* lanes, int count, const OutputPass& pass);

// Whether the lanes and the filter settings lie within the ranges that the
// render loop never leaves, for which the SIMD kernels are exact with 32-bit
// lanes: stages within +-2^25 (each new stage value lies between its old
// value and its input, so they stay there), coefficients below 2^24, gains
// and pan gains within their formats, filter settings up to their largest
// values. The inputs (the oscillator mix) must stay within +-2^18, which the
// oscillators cannot exceed. Anything else takes the scalar pass.
bool lanesFitSimdKernels(const VoiceLane* lanes, int count, const FilterConstants& filter);

// Wrapping add: the sum of many loud voices may exceed 32 bits; it wraps
// like the converter would rather than being undefined.
inline int32_t addWrapping(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace qm
