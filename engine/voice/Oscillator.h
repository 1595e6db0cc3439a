// The wave and sub oscillators: pitch to phase increment, choice of the
// band-limited level for an increment, and reading a wave set's level tables
// with linear interpolation, a fade toward the next richer level and a blend
// toward the neighbouring wave.
#pragma once

#include "engine/voice/Voice.h"
#include "wavetables/WaveSet.h"

#include <cstdint>

namespace qm {

constexpr int kExpTableSize = 1025;
constexpr int kLog2TableSize = 257;
constexpr int32_t kHighestPitch = 34560; // 1/256 semitone: MIDI note 135
constexpr int32_t kOctavePitch = 3072;
constexpr uint32_t kLargestIncrement = 2147483647u; // half the internal rate
constexpr int kSubDetuneChoices = 8;

// round(65536 * 2^(i / 1024)); entry 1024 = 131072.
const uint32_t* expTable();
// round(256 * log2(1 + i / 256)); entry 256 = 256.
const int32_t* log2Table();
// Pitch offsets of the sub detune choices "0" .. "2 oct".
extern const int32_t subDetuneTable[kSubDetuneChoices];

// noteZeroIncrement: the engine's phase increment of MIDI note 0 times 256,
// truncated to an integer.
uint32_t pitchToIncrement(int32_t pitch, int64_t noteZeroIncrement);

struct LevelChoice
{
    int32_t level = 0; // 0..9
    int32_t fade = 0;  // 0..255: weight of level - 1
};

// oversampled: the voices run at twice the host rate.
LevelChoice chooseLevel(uint32_t increment, bool oversampled);

// One sample of a wave at a phase, read from the set's level table and
// faded toward level - 1. Reference form of what the render loop does.
int32_t readWave(const WaveSet& set, int wave, int level, int fade, uint32_t phase);

// A level table prepared for reading with a 32-bit phase.
struct WaveTap
{
    const int16_t* table = nullptr;
    uint32_t indexShift = 32; // 32 - log2 length
    uint32_t fracShift = 0;   // log2 length
};

// Sample `index` of a table interpolated by frac (15 bits), doubled.
inline int32_t interpolate(const int16_t* table, uint32_t index, int32_t frac)
{
    const int32_t a = table[index];
    const int32_t b = table[index + 1];        // the guard sample past the end
    return (a + (((b - a) * frac) >> 15)) * 2; // |b - a| <= 65534: fits 32 bits
}

inline int32_t readTap(const WaveTap& tap, uint32_t phase)
{
    return interpolate(tap.table, phase >> tap.indexShift, static_cast<int32_t>((phase << tap.fracShift) >> 17));
}

WaveTap waveTap(const WaveSet& set, int wave, int level);

// Everything one oscillator reads during a chunk: the wave and its
// neighbour, each at the chosen level and the next richer one.
struct OscillatorTaps
{
    WaveTap plain[2];  // [0] the wave, [1] the neighbour wave
    WaveTap rich[2];   // level - 1 (the same table at level 0)
    int32_t fade = 0;  // toward rich, 0..255
    int32_t blend = 0; // toward the neighbour, 0..255
};

// Which waves a wave position plays. The upper set provides waves 64..127
// when the upper waves are in use.
struct WaveRows
{
    const WaveSet* set[2] = { nullptr, nullptr };
    int wave[2] = { 0, 0 };
    int32_t blend = 0; // position fraction, 0 with vintage
};

WaveRows selectWaveRows(int32_t position, const WaveSet& mainSet, const WaveSet& upperSet, bool upperInUse,
                        bool vintage);

OscillatorTaps oscillatorTaps(const WaveRows& rows, const LevelChoice& level);

// Adds weight * oscillator sample for n samples to acc and advances the phase.
// Neighbour = false skips the neighbour wave (exact when the blend is 0).
// SameLength: the level and its richer neighbour have tables of one length
// (levels 4 to 9 always do), so one index serves both.
template <bool Neighbour, bool SameLength>
void runOscillator(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int64_t* acc, int n)
{
    uint32_t p = phase;
    const int32_t fade = taps.fade;
    const int32_t blend = taps.blend;
    const WaveTap plain = taps.plain[0], rich = taps.rich[0];
    const int16_t* plainNext = taps.plain[1].table;
    const int16_t* richNext = taps.rich[1].table;
    for (int i = 0; i < n; ++i)
    {
        const uint32_t index = p >> plain.indexShift;
        const int32_t frac = static_cast<int32_t>((p << plain.fracShift) >> 17);
        const uint32_t richIndex = SameLength ? index : p >> rich.indexShift;
        const int32_t richFrac = SameLength ? frac : static_cast<int32_t>((p << rich.fracShift) >> 17);
        int32_t v = interpolate(plain.table, index, frac);
        v += ((interpolate(rich.table, richIndex, richFrac) - v) * fade) >> 8;
        if (Neighbour)
        {
            int32_t w = interpolate(plainNext, index, frac);
            w += ((interpolate(richNext, richIndex, richFrac) - w) * fade) >> 8;
            v += ((w - v) * blend) >> 8;
        }
        acc[i] += static_cast<int64_t>(weight) * v;
        p += increment;
    }
    phase = p;
}

// Every table read with its own shifts: for a neighbour wave whose table
// lengths differ (main and upper sets of different resolutions for the one
// chunk in which a rebuild publishes them).
void runOscillatorAnyLengths(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight,
                             int64_t* acc, int n);

// Chooses the specialised loop for the chunk.
void runOscillator(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int64_t* acc,
                   int n);

// The wave and sub weights of the oscillator mix (Q15, summing to 32767).
struct OscillatorWeights
{
    int32_t wave = 32767;
    int32_t sub = 0;
    bool subRuns = false; // model "2.0" has no sub oscillator
};

OscillatorWeights oscillatorWeights(int model, int subMode, float oscMix);

// What a voice's wave and sub oscillators read during a chunk.
struct VoiceOscillators
{
    OscillatorTaps wave;
    OscillatorTaps sub;
    OscillatorWeights weights;
};

// The mixed wave and sub oscillators for one engine sample, advancing both
// phases (the sub phase also when the sub oscillator does not sound). The
// render loop does the same a chunk at a time.
int32_t oscillatorSample(Voice& voice, const VoiceOscillators& oscillators);

} // namespace qm
