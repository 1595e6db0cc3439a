/*
 * Runs the chorus: each sample the halved left and right inputs are summed into one value, written
 * identically to both delay lines and read back at taps placed at a centre delay plus triangle-LFO
 * swings. coefficients turns the settings and the rate set by prepare into phase increments and
 * delays in 1/256 samples, so prepare must run before process or skipSteady, both of which do
 * nothing on empty lines. process blends the taps over the dry signal and then reports the span's
 * writes to the steady tracker. skipSteady checks that tracker to pass a held input over a whole
 * span, moving only the write index and phases.
 */
#include "effects/Chorus.h"

#include "core/DelayLineMath.h"
#include "core/FixedPoint.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// The line size is a power of two, so indices wrap with this mask: (8191 + 1) & 8191 = 0.
constexpr int kLineMask = Chorus::kLineSize - 1;

// LFO rates in Hz and tap timings in ms, by mode: I, II, I+II, Ensemble.
constexpr double kLfo1Hz[4] = { 0.513, 0.863, 0.513, 0.62 };
constexpr double kCentreMs[4] = { 3.5, 3.5, 3.5, 6.0 };
constexpr double kDepth1Ms[4] = { 1.85, 1.85, 1.85, 1.2 };
constexpr double kDepth2Ms[4] = { 0.0, 0.0, 0.35, 0.18 };

// Ensemble taps sit a third of an LFO cycle apart.
constexpr uint32_t kEnsembleOffset[3] = { 0u, 1431655765u, 2863311530u };

// Triangle of a 32-bit phase, about +-32768.
inline int32_t triangle(uint32_t p)
{
    // The top 17 bits of the phase, 0..131071, rise for half a cycle and fall for the other: p = 0
    // gives -32768, p = 2^31 gives 131071 - 65536 - 32768 = 32767.
    const int32_t t = static_cast<int32_t>(p >> 15);
    return (t < 65536 ? t : 131071 - t) - 32768;
}

inline uint32_t phaseIncrement(double hz, double fs)
{
    // Cycles per sample scaled to the 32-bit phase range, so one wrap of the phase is one LFO
    // period; 0.513 Hz at 44.1 kHz gives 49961.
    return static_cast<uint32_t>(static_cast<int64_t>(hz / fs * 4294967296.0));
}

// The first LFO of modes I and II can swing the tap past the write position at
// depths near the top of the range; a tap never reads ahead of the newest sample.
inline int32_t tap(const int32_t* line, int index, int64_t delay)
{
    return delayline::readTap(line, kLineMask, index, delay < 0 ? 0 : delay);
}

} // namespace

void Chorus::prepare(double hostRate)
{
    rate = usableRate(hostRate);
    lineLeft.assign(kLineSize, 0);
    lineRight.assign(kLineSize, 0);
    writeIndex = 0;
    phase1 = 0;
    phase2 = 0;
    // Matches the zeroed lines, so silence can be skipped from the first span on.
    steady.fill(0, kLineSize);
}

Chorus::Coefficients Chorus::coefficients(const ChorusSettings& settings) const
{
    const int mode = std::clamp(static_cast<int>(settings.mode), 0, 3);
    // The rate doubles every 30 points above 40 (70 gives 2, 100 gives 4, 10 gives 0.5); depth 50
    // keeps the table depths and 100 doubles them.
    const double rateFactor = std::pow(2.0, (settings.rate - 40.0) / 30.0);
    const double depth = settings.depth / 50.0;

    Coefficients c;
    c.mode = mode;
    c.inc1 = phaseIncrement(kLfo1Hz[mode] * rateFactor, rate);
    c.inc2 = phaseIncrement((mode == 2 ? 9.75 : 6.3) * rateFactor, rate);
    // 3.5 ms at 44.1 kHz is 154.35 samples, so centre = 39513; depth1 is 20885 at depth 50 but
    // 41771 at depth 100, more than centre, hence the clamp in tap.
    c.centre = static_cast<int64_t>(kCentreMs[mode] * 0.001 * rate * 256.0);
    c.depth1 = static_cast<int64_t>(kDepth1Ms[mode] * depth * 0.001 * rate * 256.0);
    c.depth2 = static_cast<int64_t>(kDepth2Ms[mode] * depth * 0.001 * rate * 256.0);
    c.mix = percentToQ15(settings.mix);
    return c;
}

void Chorus::process(int32_t* left, int32_t* right, int count, const ChorusSettings& settings)
{
    if (count <= 0 || lineLeft.empty())
        return;

    const Coefficients co = coefficients(settings);
    const int mode = co.mode;
    const uint32_t inc1 = co.inc1;
    const uint32_t inc2 = co.inc2;
    const int64_t centre = co.centre;
    const int64_t depth1 = co.depth1;
    const int64_t depth2 = co.depth2;
    const int64_t mix = co.mix;

    int32_t* const lineL = lineLeft.data();
    int32_t* const lineR = lineRight.data();
    int index = writeIndex;
    uint32_t p1 = phase1;
    uint32_t p2 = phase2;

    for (int n = 0; n < count; ++n)
    {
        // Each channel is halved before the add, so the sum always fits in int32.
        const int32_t x = (left[n] >> 1) + (right[n] >> 1);
        // Written before the taps read, so a delay of zero returns this very sample.
        lineL[index] = x;
        lineR[index] = x;
        p1 += inc1;
        p2 += inc2;

        int64_t wetL;
        int64_t wetR;
        if (mode == 3)
        {
            int32_t v[3];
            for (int j = 0; j < 3; ++j)
            {
                // Each tap uses both LFOs, shifted by a third of a cycle; a triangle of about
                // +-32768 times a depth, shifted right by 15, swings about plus or minus that
                // depth.
                const int64_t d = centre + ((triangle(p1 + kEnsembleOffset[j]) * depth1) >> 15)
                    + ((triangle(p2 + kEnsembleOffset[j]) * depth2) >> 15);
                v[j] = tap(lineL, index, d);
            }
            // Each side takes its own tap, half the middle one and minus a quarter of the opposite
            // one.
            const int64_t shared = v[1] >> 1;
            wetL = static_cast<int64_t>(v[0]) + shared - (v[2] >> 2);
            wetR = static_cast<int64_t>(v[2]) + shared - (v[0] >> 2);
        }
        else
        {
            // Left and right swing opposite ways around centre; I+II uses half of LFO1's depth
            // plus LFO2.
            const int64_t swing = mode == 2 ? ((triangle(p1) * depth1) >> 16) + ((triangle(p2) * depth2) >> 15)
                                            : (triangle(p1) * depth1) >> 15;
            wetL = tap(lineL, index, centre + swing);
            wetR = tap(lineR, index, centre - swing);
        }

        index = (index + 1) & kLineMask;

        const int64_t l = left[n];
        const int64_t r = right[n];
        // Dry loses mix/4 and wet comes in at mix: at 100 % (32767) about 3/4 dry plus full wet,
        // at 50 % about 7/8 dry plus half wet.
        left[n] = static_cast<int32_t>(l - ((mix * l) >> 17) + ((mix * wetL) >> 15));
        right[n] = static_cast<int32_t>(r - ((mix * r) >> 17) + ((mix * wetR) >> 15));
    }

    writeIndex = index;
    phase1 = p1;
    phase2 = p2;
    // Only lineL is tracked, since lineR receives the same writes.
    steady.observe(lineL, kLineSize, index, count);
}

bool Chorus::skipSteady(int32_t& left, int32_t& right, int count, const ChorusSettings& settings)
{
    const int32_t x = (left >> 1) + (right >> 1);
    // Skips only when the whole line already holds x, so every tap reads x wherever the LFOs put
    // it.
    if (count <= 0 || lineLeft.empty() || !steady.covers(x, kLineSize))
        return false;

    // Every tap of a line that holds x everywhere reads x.
    const Coefficients co = coefficients(settings);
    int64_t wetL = x;
    int64_t wetR = x;
    if (co.mode == 3)
    {
        const int64_t shared = x >> 1;
        // All three taps equal x, so both sides get x + x/2 - x/4; x = 1000 gives 1250.
        wetL = static_cast<int64_t>(x) + shared - (x >> 2);
        wetR = wetL;
    }
    const int64_t l = left;
    const int64_t r = right;
    left = static_cast<int32_t>(l - ((co.mix * l) >> 17) + ((co.mix * wetL) >> 15));
    right = static_cast<int32_t>(r - ((co.mix * r) >> 17) + ((co.mix * wetR) >> 15));

    // The uint32 product wraps exactly as count separate additions would; the line is not written,
    // as it already holds x.
    const uint32_t steps = static_cast<uint32_t>(count);
    writeIndex = (writeIndex + count) & kLineMask;
    phase1 += steps * co.inc1;
    phase2 += steps * co.inc2;
    return true;
}

} // namespace qm
