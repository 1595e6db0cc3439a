// Working storage and per-chunk settings of the voice render loop.
#pragma once

#include "engine/kernels/VoiceKernel.h"
#include "engine/voice/AnalogOscillator.h"
#include "engine/voice/ControlUpdate.h"
#include "engine/voice/Filter.h"
#include "engine/voice/HalfBandDecimator.h"
#include "engine/voice/Oscillator.h"
#include "engine/voice/TransientPlayer.h"
#include "engine/voice/VoiceOutput.h"

#include <array>
#include <cstdint>

namespace qm {

constexpr int kInternalMixLength = 128;

// Sized once with the engine; nothing here is allocated while rendering.
struct VoiceRenderBuffers
{
    // The voices' sum when they run at the host rate (oversampled, they sum
    // in the decimators' input).
    std::array<int32_t, kInternalMixLength> mixLeft {};
    std::array<int32_t, kInternalMixLength> mixRight {};
    HalfBandDecimator decimatorLeft;
    HalfBandDecimator decimatorRight;
    std::array<int64_t, kMaxInternalChunk> oscillatorMix {}; // one voice, before the final >> 15
    // The oscillator mix of each voice of the group in the output pass.
    alignas(64) int32_t groupInput[kMaxGroupVoices][kMaxInternalChunk] {};
    VoiceGroup group;
    std::array<int32_t, kMaxInternalChunk> analogScratch {};

    void reset()
    {
        mixLeft.fill(0);
        mixRight.fill(0);
        decimatorLeft.reset();
        decimatorRight.reset();
    }
};

// Voice gain of the summed mix by keyboard mode (and unison size).
int32_t voiceGain(int keyMode, int unisonVoices);

// Everything the voices share in a chunk, or the part of one that a render
// call covers.
struct VoiceChunkSetup
{
    ChunkControls controls;
    OscillatorWeights weights;
    FilterConstants filter;
    AnalogConstants analog;
    const WaveSet* mainSet = nullptr;
    const WaveSet* upperSet = nullptr;
    bool upperInUse = false;
    bool vintage = false;
    // A playable transient takes the wave oscillator's place.
    const Transient* transient = nullptr;
    float wavesOsc = 0.0f;    // its start point
    float env1ToWaves = 0.0f; // moves its loop window
    int bits = 2;
    int internalRate = 88200;
    int32_t gain = 30000;
    int internalCount = 0;  // samples at the internal rate
    int rampShift = 6;      // ramps span 64 (oversampled) or 32 samples
    bool chunkStart = true; // every voice takes its update, not only those started since
};

// Whether a set carries level tables to play; one without them counts as
// missing and the chunk stays silent.
bool waveSetPlayable(const WaveSet* set);

} // namespace qm
