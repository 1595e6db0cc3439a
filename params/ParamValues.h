// What the values of the parameter slots mean: the choice values, the units
// and the conversions that several parts of the engine share.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {

// "model": the three emulated instrument generations.
enum class Model : int
{
    v20 = 0,
    v22 = 1,
    v23 = 2
};

// "keymode".
enum class KeyMode : int
{
    poly = 0,
    dual = 1,
    quad = 2,
    mono = 3,
    unison = 4
};

// "glmode".
enum class GlideMode : int
{
    legato = 0,
    always = 1
};

// "submode".
enum class SubMode : int
{
    off = 0,
    offset = 1,
    direct = 2,
    env3 = 3
};

// "lfoshp".
enum class LfoShape : int
{
    triangle = 0,
    sawDown = 1,
    sawUp = 2,
    square = 3
};

// "pbmode": what the pitch bend moves.
enum class BendMode : int
{
    off = 0,
    osc = 1,
    oscSub = 2
};

// "arpmode".
enum class ArpMode : int
{
    up = 0,
    down = 1,
    upDown = 2,
    random = 3,
    asPlayed = 4
};

// "aowave".
enum class AnalogWave : int
{
    saw = 0,
    square = 1,
    pulse = 2,
    sawPulse = 3,
    triangle = 4
};

// "aopwms": what moves the analog oscillator's pulse width.
enum class PwmSource : int
{
    lfo = 0,
    manual = 1,
    env1 = 2
};

// Highest wavetable that the upper waves (64..127) follow; the extra tables
// above it always play their own 64 waves.
constexpr int kLastTableWithUpperWaves = 31;

// Pitches are in 1/256 semitone; wave positions in 1/256 wave.
constexpr int32_t kPitchUnitsPerSemitone = 256;
constexpr int32_t kPositionUnitsPerWave = 256;

// A semitone control ("semi1".."semi8") at this value plays the key itself.
constexpr int kUnchangedSemitone = 24;

// Largest "glide" value the glide tables cover (the control's range, 0..100 %).
constexpr int kMaxGlide = 100;

// Control values 0..63 index the rate tables in quarter steps.
constexpr int kControlStepsPerUnit = 4;
constexpr int kMaxControlIndex = 63 * kControlStepsPerUnit; // 252

// Index of a 0..63 control value into the rate tables: the nearest quarter
// step (halves round up), limited to 0..252. NaN reads as 0.
inline int controlIndex(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 63.0)
        return kMaxControlIndex;
    return static_cast<int>(kControlStepsPerUnit * value + 0.5);
}

// Switch slots count as on from 0.5; integer and choice slots truncate.
inline bool slotIsOn(float value) { return value >= 0.5f; }
inline int slotInt(float value) { return static_cast<int>(value); }

} // namespace qm
