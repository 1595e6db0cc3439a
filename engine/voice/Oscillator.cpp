/*
 * Converts pitch to a 32-bit phase increment, picks the band-limited table level for that
 * increment, and reads a wave set's tables into weighted sums. For each chunk, selectWaveRows
 * turns the wave position into two waves and a blend, chooseLevel gives the level and fade, and
 * oscillatorTaps fixes the four tables read. runOscillator then picks a loop specialised for
 * whether the neighbour is needed and whether table lengths match. oscillatorSample runs the same
 * path for one sample. The exp and log2 tables are built on first use and shared.
 */
#include "engine/voice/Oscillator.h"

#include "core/FixedPoint.h"
#include "params/ParamValues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm {

namespace {

constexpr int kWavesPerSet = 64;
constexpr int kUpperWaveMask = 127; // waves 64..127 come from the upper set

// Level boundaries on the 1/256-octave scale of chooseLevel.
constexpr int32_t kLevelZeroTop = 8192;
constexpr int32_t kFadeBase = 7937; // kLevelZeroTop - 255
constexpr int32_t kTopLevelStart = 2559;
constexpr int32_t kOversampledOffset = 3072;
constexpr int32_t kPlainRateOffset = 2816;

} // namespace

const int32_t subDetuneTable[kSubDetuneChoices] = { 0, 8, 15, 31, 61, 1792, 3072, 6144 };

const uint32_t* expTable()
{
    // As a function-local static, the table is built once, on the first call, and kept for the
    // program's life.
    static const std::array<uint32_t, kExpTableSize> table = [] {
        std::array<uint32_t, kExpTableSize> t {};
        for (int i = 0; i < kExpTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<uint32_t>(std::lround(65536.0 * std::exp2(i / 1024.0)));
        return t;
    }();
    return table.data();
}

const int32_t* log2Table()
{
    static const std::array<int32_t, kLog2TableSize> table = [] {
        std::array<int32_t, kLog2TableSize> t {};
        for (int i = 0; i < kLog2TableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(256.0 * std::log2(1.0 + i / 256.0)));
        return t;
    }();
    return table.data();
}

uint32_t pitchToIncrement(int32_t pitch, int64_t noteZeroIncrement)
{
    const int32_t p = std::clamp(pitch, 0, kHighestPitch);
    const int octave = p / kOctavePitch;
    // Each table entry covers 3 of the 3072 steps per octave, so i runs 0..1023.
    const int i = (p % kOctavePitch) / 3;
    // This computes noteZeroIncrement * 2^(i/1024), doubled once per octave, then >> 8 removes its
    // factor 256. Pitch 15360 (octave 5, i 0) gives 32 times note 0's increment.
    const uint64_t y = (((static_cast<uint64_t>(noteZeroIncrement) * expTable()[i]) >> 16) << octave) >> 8;
    return y > kLargestIncrement ? kLargestIncrement : static_cast<uint32_t>(y);
}

LevelChoice chooseLevel(uint32_t increment, bool oversampled)
{
    LevelChoice choice;
    if (increment == 0)
        return choice;
    int n = 31;
    while ((increment >> n) == 0)
        --n;
    // The 8 bits just below the highest set bit index the log2 table, so 256 * n +
    // log2Table()[idx] is log2 of the increment in 1/256 octave.
    const uint32_t idx = n >= 8 ? (increment >> (n - 8)) & 255u : (increment << (8 - n)) & 255u;
    // The oversampled offset is 256 larger, one octave on this scale.
    const int32_t octaves = 256 * n + log2Table()[idx] + (oversampled ? kOversampledOffset : kPlainRateOffset);
    const int32_t d = octaves - kLevelZeroTop;
    if (d <= 0)
        return choice;
    const int32_t t = octaves - kFadeBase;
    if (t > kTopLevelStart)
    {
        choice.level = 9;
        return choice;
    }
    choice.level = t >> 8;
    // With t = d + 255: d = 1 gives level 1 and fade 255, d = 256 gives level 1 and fade 0, and d
    // = 257 gives level 2 and fade 255. Each level starts mostly on the richer table and fades
    // fully in over 256 steps.
    choice.fade = 256 * choice.level - d;
    return choice;
}

WaveTap waveTap(const WaveSet& set, int wave, int level)
{
    WaveTap tap;
    tap.table = set.level(wave, level);
    tap.fracShift = static_cast<uint32_t>(set.levelBits(wave, level));
    tap.indexShift = 32u - tap.fracShift;
    return tap;
}

int32_t readWave(const WaveSet& set, int wave, int level, int fade, uint32_t phase)
{
    int32_t v = readTap(waveTap(set, wave, level), phase);
    if (fade > 0 && level > 0)
    {
        const int32_t richer = readTap(waveTap(set, wave, level - 1), phase);
        v += ((richer - v) * fade) >> 8;
    }
    return v;
}

WaveRows selectWaveRows(int32_t position, const WaveSet& mainSet, const WaveSet& upperSet, bool upperInUse,
                        bool vintage)
{
    WaveRows rows;
    const int wave = position >> 8;
    // position holds waves in Q8: the integer part is the wave and the low byte is the blend.
    rows.blend = vintage ? 0 : (position & 255);
    int first, second;
    if (upperInUse)
    {
        first = wave & kUpperWaveMask;
        // Over 128 waves, wave 127's neighbour wraps to wave 0.
        second = (first + 1) & kUpperWaveMask;
    }
    else
    {
        // Positions are limited to 0..63 waves already; the limit also covers
        // a set that is one rebuild behind the parameters.
        first = std::clamp(wave, 0, kWavesPerSet - 1);
        // The last wave is its own neighbour.
        second = std::min(first + 1, kWavesPerSet - 1);
    }
    const int waves[2] = { first, second };
    for (int k = 0; k < 2; ++k)
    {
        // Waves 64..127 read the upper set at index wave - 64.
        rows.set[k] = waves[k] < kWavesPerSet ? &mainSet : &upperSet;
        rows.wave[k] = waves[k] & (kWavesPerSet - 1);
    }
    return rows;
}

OscillatorTaps oscillatorTaps(const WaveRows& rows, const LevelChoice& level)
{
    OscillatorTaps taps;
    // At level 0 the rich tap repeats the plain table and the fade is 0, so the fade adds nothing.
    const int richLevel = level.level > 0 ? level.level - 1 : 0;
    for (int k = 0; k < 2; ++k)
    {
        taps.plain[k] = waveTap(*rows.set[k], rows.wave[k], level.level);
        taps.rich[k] = waveTap(*rows.set[k], rows.wave[k], richLevel);
    }
    taps.fade = level.level > 0 ? level.fade : 0;
    taps.blend = rows.blend;
    return taps;
}

void runOscillatorAnyLengths(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight,
                             int64_t* acc, int n)
{
    uint32_t p = phase;
    for (int i = 0; i < n; ++i)
    {
        int32_t v = readTap(taps.plain[0], p);
        v += ((readTap(taps.rich[0], p) - v) * taps.fade) >> 8;
        int32_t w = readTap(taps.plain[1], p);
        w += ((readTap(taps.rich[1], p) - w) * taps.fade) >> 8;
        v += ((w - v) * taps.blend) >> 8;
        acc[i] += static_cast<int64_t>(weight) * v;
        p += increment;
    }
    phase = p;
}

void runOscillator(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int64_t* acc, int n)
{
    const bool sameLength = taps.plain[0].fracShift == taps.rich[0].fracShift;
    const bool neighbourMatches =
        taps.plain[1].fracShift == taps.plain[0].fracShift && taps.rich[1].fracShift == taps.rich[0].fracShift;
    // The templated loop reads the neighbour with wave 0's index. Neighbours with other shifts
    // therefore go through the loop that computes every index.
    if (taps.blend != 0 && !neighbourMatches)
        runOscillatorAnyLengths(taps, phase, increment, weight, acc, n);
    else if (taps.blend != 0)
    {
        if (sameLength)
            runOscillator<true, true>(taps, phase, increment, weight, acc, n);
        else
            runOscillator<true, false>(taps, phase, increment, weight, acc, n);
    }
    else if (sameLength)
        runOscillator<false, true>(taps, phase, increment, weight, acc, n);
    else
        runOscillator<false, false>(taps, phase, increment, weight, acc, n);
}

OscillatorWeights oscillatorWeights(int model, int subMode, float oscMix)
{
    OscillatorWeights weights;
    // Model 2.0, or the sub turned off, leaves the wave at 32767 and the sub silent.
    if (model != static_cast<int>(Model::v20) && subMode != static_cast<int>(SubMode::off))
    {
        weights.sub = percentToQ15(oscMix);
        weights.wave = 32767 - weights.sub;
        weights.subRuns = true;
    }
    return weights;
}

int32_t oscillatorSample(Voice& voice, const VoiceOscillators& oscillators)
{
    int64_t acc = 0;
    runOscillator(oscillators.wave, voice.oscPhase, voice.oscInc, oscillators.weights.wave, &acc, 1);
    if (oscillators.weights.subRuns)
        runOscillator(oscillators.sub, voice.subPhase, voice.subInc, oscillators.weights.sub, &acc, 1);
    else
        voice.subPhase += voice.subInc;
    return static_cast<int32_t>(acc >> 15);
}

} // namespace qm
