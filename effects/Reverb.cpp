/*
 * Runs the reverb: each sample a scaled mono feed enters a pre-delay ring, whose delayed value
 * drives eight parallel combs per channel, each low-passing its recirculation through a damping
 * store, and the comb sum passes through four series all-passes. The two channels' results are
 * cross-mixed by the width gains and added over the dry signal, which loses level as mix rises.
 * prepare sizes every buffer and must run first, and coefficients turns the settings into Q15
 * amounts. process ends by reporting each buffer's writes to its steady tracker; skipSteady checks
 * those buffer by buffer before moving every position by count.
 */
#include "effects/Reverb.h"

#include "core/DelayLineMath.h"
#include "core/FixedPoint.h"

#include <algorithm>

namespace qm {

namespace {

// Tunings in samples at 44.1 kHz; the right channel adds kStereoSpread.
constexpr int kCombTuning[Reverb::kNumCombs] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr int kAllpassTuning[Reverb::kNumAllpasses] = { 556, 441, 341, 225 };
constexpr int kStereoSpread = 23;

// Bounds the eight-comb sum before the all-passes.
constexpr int64_t kCombSumLimit = int64_t { 256 } << 20; // +-256.0 in Q20

// Arithmetic right shift that rounds toward zero. The recirculating paths
// (comb damping and feedback, all-pass halving) use it: a plain shift rounds
// negative values down, so small negative values would circulate for ever as
// a frozen, endlessly repeating pattern (about -48 dBFS at full size and mix,
// -87 dBFS at the default settings) instead of dying out to exact silence.
inline int64_t shiftTowardZero(int64_t x, int bits)
{
    // x >> 63 is all ones for negative x, so 2^bits - 1 is added first: -1 with bits 15 gives
    // 32766 >> 15 = 0 where -1 >> 15 gives -1, while -32768 still gives -1.
    return (x + ((x >> 63) & ((int64_t { 1 } << bits) - 1))) >> bits;
}

// Scales with the rate, and the + 1 keeps every length at least one: 1116 gives 1117 at 44.1 kHz
// and 1215 at 48 kHz.
inline int scaledLength(int tuning, double fs) { return static_cast<int>(tuning * fs / 44100.0) + 1; }

} // namespace

void Reverb::prepare(double hostRate)
{
    rate = usableRate(hostRate);

    // 0.25 s rounded up to a power of two (16384 at 44.1 kHz), so the pre-delay wraps with a mask.
    preDelay.assign(static_cast<size_t>(delayline::nextPowerOfTwo(static_cast<int>(0.25 * rate))), 0);
    preDelayIndex = 0;
    preDelaySteady.fill(0, static_cast<int>(preDelay.size()));

    for (int ch = 0; ch < 2; ++ch)
    {
        const int spread = ch == 0 ? 0 : kStereoSpread;
        for (int k = 0; k < kNumCombs; ++k)
        {
            Comb& c = combs[ch][k];
            c.length = scaledLength(kCombTuning[k] + spread, rate);
            c.buffer.assign(static_cast<size_t>(c.length), 0);
            c.index = 0;
            c.store = 0;
            // Each tracker is told its buffer is all zero, matching the assign, so silence can be
            // skipped at once.
            c.steady.fill(0, c.length);
        }
        for (int k = 0; k < kNumAllpasses; ++k)
        {
            Allpass& a = allpasses[ch][k];
            a.length = scaledLength(kAllpassTuning[k] + spread, rate);
            a.buffer.assign(static_cast<size_t>(a.length), 0);
            a.index = 0;
            a.steady.fill(0, a.length);
        }
    }
}

Reverb::Coefficients Reverb::coefficients(const ReverbSettings& settings) const
{
    const int preLength = static_cast<int>(preDelay.size());
    const double width = settings.width / 100.0;
    Coefficients c;
    // Clamped so the read stays inside the ring; 20 ms at 44.1 kHz is 882 samples.
    c.preSamples = std::clamp(static_cast<int>(0.001 * settings.preDelay * rate), 0, preLength - 2);
    c.damping = static_cast<int64_t>(0.004 * settings.damp * 32768.0);
    // Damping 45 % gives 5898; feedback runs from 0.7 at size 0 to 0.98 at size 100, with 28442 at
    // the default 60.
    c.feedback = static_cast<int64_t>((0.0028 * settings.size + 0.7) * 32768.0);
    // The wet gains carry a factor of 3: width 100 gives wet1 = 98304 and wet2 = 0, so each side
    // hears only its own channel, while width 0 gives 49152 for both.
    c.wet1 = static_cast<int64_t>((0.5 * width + 0.5) * 32768.0 * 3.0);
    c.wet2 = static_cast<int64_t>((1.0 - width) * 0.5 * 32768.0 * 3.0);
    c.mix = percentToQ15(settings.mix);
    return c;
}

void Reverb::process(int32_t* left, int32_t* right, int count, const ReverbSettings& settings)
{
    if (count <= 0 || preDelay.empty())
        return;

    const int preLength = static_cast<int>(preDelay.size());
    const int preMask = preLength - 1;
    const Coefficients co = coefficients(settings);
    const int preSamples = co.preSamples;
    const int64_t damping = co.damping;
    const int64_t feedback = co.feedback;
    const int64_t wet1 = co.wet1;
    const int64_t wet2 = co.wet2;
    const int64_t mix = co.mix;

    int32_t* const pre = preDelay.data();
    int k = preDelayIndex;

    for (int n = 0; n < count; ++n)
    {
        const int64_t m = static_cast<int64_t>(right[n] >> 1) + (left[n] >> 1);
        // Written before the read below, so a pre-delay of zero samples reads the current feed.
        pre[k] = static_cast<int32_t>((m * 492) >> 15);
        const int64_t u = pre[(k - preSamples) & preMask];
        k = (k + 1) & preMask;

        int32_t z[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            int64_t sum = 0;
            for (Comb& c : combs[ch])
            {
                int32_t* const buf = c.buffer.data();
                const int index = c.index;
                const int64_t o = buf[index];
                // s moves from the comb's output o toward the previous store by damping/32768; s
                // times feedback plus the pre-delayed feed goes back into the slot just read.
                const int64_t s = o + shiftTowardZero((c.store - o) * damping, 15);
                c.store = static_cast<int32_t>(s);
                // Comb lengths are not powers of two, so indices wrap by comparison rather than a
                // mask.
                c.index = index + 1 < c.length ? index + 1 : 0;
                buf[index] = static_cast<int32_t>(shiftTowardZero(s * feedback, 15) + u);
                sum += o;
            }

            int64_t v = std::clamp(sum, -kCombSumLimit, kCombSumLimit);
            for (Allpass& a : allpasses[ch])
            {
                int32_t* const buf = a.buffer.data();
                const int index = a.index;
                const int64_t o = buf[index];
                a.index = index + 1 < a.length ? index + 1 : 0;
                // The buffer takes the input plus half the old value, and the output is the old
                // value minus the input.
                buf[index] = static_cast<int32_t>(v + shiftTowardZero(o, 1));
                v = static_cast<int32_t>(o - v);
            }
            z[ch] = static_cast<int32_t>(v);
        }

        const int64_t wetL = (wet1 * z[0] + wet2 * z[1]) >> 15;
        const int64_t wetR = (wet1 * z[1] + wet2 * z[0]) >> 15;
        const int64_t l = left[n];
        const int64_t r = right[n];
        // With mix at 100 % the dry is about halved, as mix/65536 of it is taken away.
        left[n] = static_cast<int32_t>(l + ((wetL * mix) >> 15) - ((l * mix) >> 16));
        right[n] = static_cast<int32_t>(r + ((wetR * mix) >> 15) - ((r * mix) >> 16));
    }

    preDelayIndex = k;
    // Each buffer's tracker is given the buffer's own next write position.
    preDelaySteady.observe(pre, preLength, k, count);
    for (auto& channel : combs)
        for (Comb& c : channel)
            c.steady.observe(c.buffer.data(), c.length, c.index, count);
    for (auto& channel : allpasses)
        for (Allpass& a : channel)
            a.steady.observe(a.buffer.data(), a.length, a.index, count);
}

bool Reverb::skipSteady(int32_t& left, int32_t& right, int count, const ReverbSettings& settings)
{
    if (count <= 0 || preDelay.empty())
        return false;
    const int preLength = static_cast<int>(preDelay.size());
    const Coefficients co = coefficients(settings);

    // A buffer that holds one value everywhere reads it at every position.
    const int64_t m = static_cast<int64_t>(right >> 1) + (left >> 1);
    const int32_t feed = static_cast<int32_t>((m * 492) >> 15);
    // The pre-delay must already hold this feed everywhere, so its read gives u = feed whatever
    // preSamples is.
    if (!preDelaySteady.covers(feed, preLength))
        return false;
    const int64_t u = feed;

    int32_t z[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        int64_t sum = 0;
        for (const Comb& c : combs[ch])
        {
            const int64_t o = c.steady.value;
            const int64_t s = o + shiftTowardZero((c.store - o) * co.damping, 15);
            // The steady value is what every read of the comb returns; the comb stays put only if
            // its damping store would not move and it writes back that same value.
            if (s != c.store
                || !c.steady.covers(static_cast<int32_t>(shiftTowardZero(s * co.feedback, 15) + u), c.length))
                return false;
            sum += o;
        }
        int64_t v = std::clamp(sum, -kCombSumLimit, kCombSumLimit);
        for (const Allpass& a : allpasses[ch])
        {
            const int64_t o = a.steady.value;
            // The all-pass stays put only if v + o/2 equals its held value o.
            if (!a.steady.covers(static_cast<int32_t>(v + shiftTowardZero(o, 1)), a.length))
                return false;
            v = static_cast<int32_t>(o - v);
        }
        z[ch] = static_cast<int32_t>(v);
    }

    // Every check has passed before any position moves, so a false return changes nothing.
    preDelayIndex = (preDelayIndex + count) & (preLength - 1);
    for (auto& channel : combs)
        for (Comb& c : channel)
            c.index = static_cast<int>((c.index + static_cast<int64_t>(count)) % c.length);
    for (auto& channel : allpasses)
        for (Allpass& a : channel)
            a.index = static_cast<int>((a.index + static_cast<int64_t>(count)) % a.length);

    // z is the same for every sample of the span, so one output serves them all.
    const int64_t wetL = (co.wet1 * z[0] + co.wet2 * z[1]) >> 15;
    const int64_t wetR = (co.wet1 * z[1] + co.wet2 * z[0]) >> 15;
    const int64_t l = left;
    const int64_t r = right;
    left = static_cast<int32_t>(l + ((wetL * co.mix) >> 15) - ((l * co.mix) >> 16));
    right = static_cast<int32_t>(r + ((wetR * co.mix) >> 15) - ((r * co.mix) >> 16));
    return true;
}

} // namespace qm
