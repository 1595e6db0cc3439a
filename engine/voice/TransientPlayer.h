// Playing a transient sample in a voice: the step for a pitch, the chunk's
// choice of decimated level and loop window, and the per-sample read with the
// converter resolution of the sound.
#pragma once

#include "engine/voice/Transient.h"
#include "engine/voice/Voice.h"

#include <cstdint>

namespace qm {

// Fills levels 1 to 3 from level 0 with the half-band filter of the
// decimator (each half the length of the one before); stops at a level whose
// predecessor has fewer than 64 samples.
void buildTransientLevels(Transient& transient);

// 32.32 step per engine sample that plays the transient at `pitch` (1/256
// semitone, the wave oscillator's modulated pitch) at the internal rate.
uint64_t transientIncrement(int32_t pitch, const Transient& transient, int internalRate);

// What a voice's transient read needs for one chunk.
struct TransientChunk
{
    const int16_t* level = nullptr; // the decimated level in use
    int levelLength = 0;
    int levelShift = 0;     // 0..3: positions are in level-0 samples
    uint64_t loopStart = 0; // 32.32, level 0
    uint64_t loopEnd = 0;
    bool oneShot = true;
    uint64_t lastPosition = 0; // 32.32: where a one-shot sample ends
    int bits = 2;              // resolution choice: 8-bit, 12-bit, clean
};

// Once per chunk, after the control update: starts the voice at the Waves
// Osc point if it has not started, sets its step from its pitch, and chooses
// the level and the loop window (moved by Env1>Waves).
TransientChunk prepareTransientChunk(Voice& voice, const Transient& transient, float wavesOsc, float env1ToWaves,
                                     int bits, int internalRate);

// One sample (16-bit range) and the advance of the play position; 0 once a
// one-shot sample has ended.
int32_t transientSample(Voice& voice, const TransientChunk& chunk);

// n samples, each (s * 3) >> 2 weighted by `weight` (Q15) and added to mix.
void runTransient(Voice& voice, const TransientChunk& chunk, int32_t weight, int64_t* mix, int n);

// The same products written to a 32-bit mix (they fit: |s| < 2^15).
void runTransient(Voice& voice, const TransientChunk& chunk, int32_t weight, int32_t* products, int n);

} // namespace qm
