/*
 * Renders a voice's analog-style oscillator. analogConstants turns parameters into per-chunk
 * settings; renderScratch then writes the waveform scaled by level into scratch, adds the sub
 * square and noise, and runs the low cut in place. renderAnalog adds scratch times 2^15 to a
 * 64-bit accumulator, addAnalog adds it to an already shifted mix, and analogSample renders a
 * single sample through renderAnalog. Each pass loads its phase, triangle, sub phase, generator or
 * low-cut state from the voice and stores it back, so the next call continues seamlessly.
 */
#include "engine/voice/AnalogOscillator.h"

#include "core/FixedPoint.h"
#include "core/Random.h"
#include "params/ParamDefs.h"
#include "params/ParamValues.h"

#include <cmath>

namespace qm {

namespace {

constexpr int32_t kSubAmplitude = 26000;
constexpr uint32_t kHalfCycle = 0x80000000u;
constexpr double kPi = 3.14159265358979323846;

// Symmetric clamp to +-32767, so -32768 never appears.
inline int32_t limit15(int64_t v) { return static_cast<int32_t>(v < -32767 ? -32767 : (v > 32767 ? 32767 : v)); }

inline int32_t squareValue(uint32_t phase, uint32_t g, int32_t saw)
{
    // The saw minus the saw half a cycle ahead; e.g. phase 0x40000000 gives -16384 - 16384 =
    // -32768, limited to -32767. Both saws have smoothed wraps, so the square's edges are smoothed
    // too.
    return limit15(static_cast<int64_t>(saw) - blepSaw(phase + kHalfCycle, g));
}

// High for the last pulseWidth / 32768 of each cycle.
inline int32_t pulseValue(uint32_t phase, uint32_t g, int32_t saw, int32_t pulseWidth)
{
    // pulseWidth * 2^17 is pulseWidth / 32768 of the 2^32 cycle. The saw difference is -2 *
    // pulseWidth, or 65536 - 2 * pulseWidth once the shifted phase has wrapped, so the added 2 *
    // pulseWidth - 32768 puts the two levels at -32768 and +32768.
    return limit15(static_cast<int64_t>(2) * pulseWidth - 32768 + saw
                   - blepSaw(phase + static_cast<uint32_t>(pulseWidth) * 131072u, g));
}

template <AnalogWave Wave> void renderWaveform(Voice& v, int32_t level, int32_t* out, int n)
{
    // blepSaw divides by g, so a zero increment becomes 1.
    const uint32_t g = v.analog.aoInc != 0 ? v.analog.aoInc : 1u;
    const int32_t pulseWidth = v.pulseWidth;
    uint32_t phase = v.analog.aoPhase;
    int32_t triangle = v.analog.triangleState;
    for (int i = 0; i < n; ++i)
    {
        const int32_t s = blepSaw(phase, g);
        int32_t value;
        if (Wave == AnalogWave::square)
            value = squareValue(phase, g, s);
        else if (Wave == AnalogWave::pulse)
            value = pulseValue(phase, g, s, pulseWidth);
        else if (Wave == AnalogWave::sawPulse)
            value = (s + pulseValue(phase, g, s, pulseWidth)) >> 1;
        else if (Wave == AnalogWave::triangle)
        {
            // Integrated square with a leak of 1/2048 per sample.
            const int64_t q = squareValue(phase, g, s);
            // Each step is proportional to g, so before the leak the rise over one half cycle is
            // about 4 * q at any pitch.
            triangle += static_cast<int32_t>((q * (g >> 8)) >> 21);
            triangle -= triangle >> 11;
            value = limit15(triangle);
        }
        else
            value = s;
        phase += g;
        // level is Q15.
        out[i] = static_cast<int32_t>((static_cast<int64_t>(value) * level) >> 15);
    }
    v.analog.aoPhase = phase;
    v.analog.triangleState = triangle;
}

// A +-26000 square whose edges are smoothed over one sub step on each side,
// passing through 0 at the edge itself.
void addSub(Voice& v, uint32_t gs, int32_t subLevel, int32_t* out, int n)
{
    uint32_t phase = v.analog.aoSubPhase;
    for (int i = 0; i < n; ++i)
    {
        const int32_t sign = phase < kHalfCycle ? 1 : -1;
        const uint32_t past = phase & (kHalfCycle - 1);
        const uint32_t toEdge = kHalfCycle - past;
        int32_t magnitude = kSubAmplitude;
        // Just after the edge, t runs 0 to 32768 over one sub step and the added term runs -26000
        // to 0; t = 0 gives magnitude 0.
        if (past < gs)
        {
            const int64_t t = (static_cast<int64_t>(past) * 32768) / gs;
            magnitude += static_cast<int32_t>((((2 * t - ((t * t) >> 15)) - 32768) * kSubAmplitude) >> 15);
        }
        else if (toEdge <= gs)
        {
            // Mirror of the case above: toEdge = gs gives t = 32768 and magnitude 26000, while
            // toEdge = 0 gives 0.
            const int64_t t = (static_cast<int64_t>(toEdge) * 32768) / gs;
            magnitude -= static_cast<int32_t>(((((t * t) >> 15) - 2 * t + 32768) * kSubAmplitude) >> 15);
        }
        out[i] += static_cast<int32_t>((static_cast<int64_t>(sign * magnitude) * subLevel) >> 15);
        phase += gs;
    }
    v.analog.aoSubPhase = phase;
}

void addNoise(Voice& v, int32_t noiseLevel, int32_t* out, int n)
{
    uint32_t rng = v.rng;
    for (int i = 0; i < n; ++i)
    {
        rng = Random::advance(rng);
        // rng >> 17 is 0..32767, so the centred value is -16384..16383, scaled by noiseLevel /
        // 2^14.
        out[i] += ((static_cast<int32_t>(rng >> 17) - 16384) * noiseLevel) >> 14;
    }
    v.rng = rng;
}

void applyLowCut(Voice& v, int32_t k, int32_t* out, int n)
{
    int32_t state = v.analog.lowCutState;
    for (int i = 0; i < n; ++i)
    {
        // state is a one-pole low pass of the signal; subtracting it from the sample leaves the
        // high pass.
        state += static_cast<int32_t>(((static_cast<int64_t>(out[i]) - state) * k) >> 16);
        out[i] -= state;
    }
    v.analog.lowCutState = state;
}

using WaveformPass = void (*)(Voice&, int32_t, int32_t*, int);
// Indexed by the AnalogWave value, so the order must follow the enum from saw to triangle.
constexpr WaveformPass kWaveformPasses[] = { renderWaveform<AnalogWave::saw>, renderWaveform<AnalogWave::square>,
                                             renderWaveform<AnalogWave::pulse>, renderWaveform<AnalogWave::sawPulse>,
                                             renderWaveform<AnalogWave::triangle> };

} // namespace

AnalogConstants analogConstants(const float* params, int internalRate)
{
    AnalogConstants k;
    k.on = params[param::aoon] >= 0.5f;
    const int wave = static_cast<int>(params[param::aowave]);
    // Unknown wave values fall back to saw, which keeps the table index in range.
    const bool known = wave >= static_cast<int>(AnalogWave::saw) && wave <= static_cast<int>(AnalogWave::triangle);
    k.wave = known ? static_cast<AnalogWave>(wave) : AnalogWave::saw;
    k.level = static_cast<int32_t>(params[param::aolevel] * kQ15PerPercent * 0.75);
    k.subLevel = static_cast<int32_t>(params[param::aosub] * kQ15PerPercent * 0.6);
    // Shifting the increment right by 2 instead of 1 puts the sub two octaves down.
    k.subShift = static_cast<int>(params[param::aosubo]) == 1 ? 2 : 1;
    k.noiseLevel = static_cast<int32_t>(params[param::aonoise] * kQ15PerPercent * 0.5);
    const int lowCut = static_cast<int>(params[param::aohpf]);
    if (lowCut >= 1 && lowCut <= 3)
    {
        const double corner = 40.0 * std::exp2(lowCut); // 80, 160 or 320 Hz
        // One-pole coefficient 1 - e^(-2 pi fc / rate) in Q16. Any other setting leaves lowCut at
        // 0, which turns the filter off.
        k.lowCut = static_cast<int32_t>((1.0 - std::exp(-2.0 * kPi * corner / internalRate)) * 65536.0);
    }
    return k;
}

namespace {

// The oscillator's n samples into scratch; false (and nothing done) when it
// is off.
bool renderScratch(Voice& voice, const AnalogConstants& k, int32_t* scratch, int n)
{
    if (!k.on)
        return false;
    kWaveformPasses[static_cast<int>(k.wave)](voice, k.level, scratch, n);
    if (k.subLevel > 0)
    {
        const uint32_t g = voice.analog.aoInc != 0 ? voice.analog.aoInc : 1u;
        addSub(voice, g >> k.subShift, k.subLevel, scratch, n);
    }
    if (k.noiseLevel > 0)
        addNoise(voice, k.noiseLevel, scratch, n);
    if (k.lowCut > 0)
        applyLowCut(voice, k.lowCut, scratch, n);
    return true;
}

} // namespace

void renderAnalog(Voice& voice, const AnalogConstants& k, int64_t* acc, int32_t* scratch, int n)
{
    if (!renderScratch(voice, k, scratch, n))
        return;
    // Times 2^15 so that the mix's single shift by 15 yields scratch unchanged.
    for (int i = 0; i < n; ++i)
        acc[i] += static_cast<int64_t>(scratch[i]) * 32768; // the mix is shifted down by 15 once
}

void addAnalog(Voice& voice, const AnalogConstants& k, int32_t* mix, int32_t* scratch, int n)
{
    if (!renderScratch(voice, k, scratch, n))
        return;
    for (int i = 0; i < n; ++i)
        mix[i] += scratch[i];
}

int32_t analogSample(Voice& voice, const AnalogConstants& k)
{
    int64_t acc = 0;
    int32_t scratch = 0;
    renderAnalog(voice, k, &acc, &scratch, 1);
    // Undoes the 2^15 factor, returning scratch[0], or 0 when the oscillator is off.
    return static_cast<int32_t>(acc >> 15);
}

} // namespace qm
