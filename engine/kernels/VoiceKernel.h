// The kernels that run the voices' per-sample work. The scalar kernel is the
// reference; the SIMD kernels give bit for bit the same results with voices
// in vector lanes (the output pass) and samples in vector lanes (the
// oscillators): SSE2, which every x86-64 processor has, with groups of 8
// voices, and AVX2 with groups of 16, chosen at run time when the processor
// has it. Each SIMD kernel lives in translation units of its own, compiled
// with its instruction set; nothing else in the program uses those
// instructions.
#pragma once

#include "engine/voice/HalfBandDecimator.h"
#include "engine/voice/Oscillator.h"
#include "engine/voice/VoiceOutput.h"

namespace qm {

enum class VoiceKernel : int
{
    scalar = 0,
    sse2 = 1,
    avx2 = 2
};
constexpr int kVoiceKernels = 3;

const char* voiceKernelName(VoiceKernel kernel);

// Built into this program and supported by this processor (and its start-up
// checks passed).
bool voiceKernelAvailable(VoiceKernel kernel);

// The fastest available kernel; decided once per process.
VoiceKernel preferredVoiceKernel();

// Voices collected for one output pass.
int groupVoices(VoiceKernel kernel);

// Adds `count` lanes to the pass's mix and advances their filter stages,
// groupVoices(kernel) at a time. Groups of one or two voices take the
// scalar pass, where the longer SIMD chain is slower; so do the filters of
// groups of three or four with the analog filter's feedback on, whose
// amplifier and pan the kernel then runs.
void renderVoiceGroup(VoiceKernel kernel, const VoiceLane* lanes, int count, const OutputPass& pass);

// How an oscillator pass combines weight * sample with a 32-bit mix:
// first: mix = weight * sample (the wave oscillator when the sub follows);
// last: mix = (mix + weight * sample) >> 15 (the sub oscillator);
// only: mix = (weight * sample) >> 15 (a lone oscillator).
// The weights of the wave and sub oscillators sum to 32767, so the sum of
// both products fits 32 bits and no wider accumulator is needed.
enum class OscillatorMix : int
{
    first,
    last,
    only
};

// One oscillator for n samples (the mix holds room for n rounded up to 8),
// advancing the phase. The weights of the oscillators that share a mix are
// at least 0 and sum to at most 32767. The SIMD kernels read taps whose neighbour wave has
// the lengths of the wave itself (oscillatorFitsKernels); other taps, and
// the scalar kernel, take the scalar loop.
void runOscillatorKernel(VoiceKernel kernel, const OscillatorTaps& taps, uint32_t& phase, uint32_t increment,
                         int32_t weight, int32_t* mix, int n, OscillatorMix mode);

bool oscillatorFitsKernels(const OscillatorTaps& taps);

// HalfBandDecimator::process with the kernel's instructions (AVX2 has a
// version of its own; the others take the scalar loop).
void decimateKernel(VoiceKernel kernel, HalfBandDecimator& decimator, const int32_t* input, int count, int32_t* output);

} // namespace qm
