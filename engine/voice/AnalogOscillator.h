// The analog-style oscillator: band-limited saw, square, pulse, saw+pulse and
// triangle with a two-sample polynomial step correction at each edge, a
// square sub one or two octaves down, white noise and a switchable low cut.
// 32-bit integer throughout; the voice's generator feeds both noise and drift.
#pragma once

#include "engine/voice/Voice.h"
#include "params/ParamValues.h"

#include <cstdint>

namespace qm {

// Saw from phase phi at increment g with the edge smoothed over one sample on
// each side of the wrap. About -32768..32767.
inline int32_t blepSaw(uint32_t phi, uint32_t g)
{
    if (phi < g) // just after the wrap
    {
        const int64_t t = (static_cast<int64_t>(phi) * 32768) / g;
        return static_cast<int32_t>((phi >> 16) - (2 * t - ((t * t) >> 15)));
    }
    int64_t result = static_cast<int64_t>(phi >> 16) - 32768;
    if (static_cast<uint32_t>(phi + g) < phi) // the next step wraps
    {
        const int64_t t = (static_cast<int64_t>(static_cast<uint32_t>(~phi)) * 32768) / g;
        result = result - ((t * t) >> 15) + 2 * t - 32768;
    }
    return static_cast<int32_t>(result);
}

// Per-chunk settings of the oscillator.
struct AnalogConstants
{
    bool on = false;
    AnalogWave wave = AnalogWave::saw;
    int32_t level = 0;      // up to 24575
    int32_t subLevel = 0;   // up to 19660
    int subShift = 1;       // 1: one octave down, 2: two
    int32_t noiseLevel = 0; // up to 16383
    int32_t lowCut = 0;     // one-pole coefficient, Q16; 0 = off
};

AnalogConstants analogConstants(const float* params, int internalRate);

// Adds n samples of the oscillator, times 2^15, to acc (the oscillator mix
// before its final shift) and advances the voice's phases and generator.
// scratch holds at least n values. Does nothing when the oscillator is off.
void renderAnalog(Voice& voice, const AnalogConstants& k, int64_t* acc, int32_t* scratch, int n);

// The same added to a mix after its shift: (acc + 2^15 * a) >> 15 is
// (acc >> 15) + a.
void addAnalog(Voice& voice, const AnalogConstants& k, int32_t* mix, int32_t* scratch, int n);

// One sample of the oscillator's contribution (0 when off).
int32_t analogSample(Voice& voice, const AnalogConstants& k);

} // namespace qm
