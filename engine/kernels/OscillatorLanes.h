// A wave oscillator with samples in vector lanes, written once for the SIMD
// kernels (V as in VoiceOutputLanes.h). Each lane reads its two neighbouring
// table samples with one 32-bit load; the interpolation, the level fade, the
// wave blend and the weight are 16-bit multiply-adds:
// - interpolation: (a, b) . (-frac, frac) = (b - a) * frac, added to a after >> 15;
// - level fade: (2a + ((2b - 2a) * f) >> 8) = ((a, b) . (256 - f, f)) >> 7;
// - wave blend: (w - v) * blend with w - v split into its low 7 bits and the
//   rest, (low, rest) . (blend, 128 * blend);
// - weight: v * weight = (floor(v / 2), ceil(v / 2)) . (weight, weight).
// Include only from a kernel's translation unit.
#pragma once

#include "engine/kernels/VoiceKernel.h"
#include "engine/voice/Oscillator.h"

#include <emmintrin.h>

#include <cstdint>

namespace qm {

namespace {

// The weights (-frac, frac) of the interpolation for phases p, frac being the
// 15 bits below the index: (p << fracShift) >> 17.
template <class V> inline typename V::Reg fracWeights(typename V::Reg p, __m128i fracShift)
{
    const auto q = V::shlBy(p, fracShift);
    const auto frac = V::template shr<17>(q);
    const auto high = V::andBits(V::template shr<1>(q), V::splat(static_cast<int32_t>(0xFFFF0000u)));
    const auto low = V::andBits(V::sub(V::zero(), frac), V::splat(0xFFFF));
    return V::orBits(high, low);
}

// Table sample at index, interpolated toward the next (16-bit range).
template <class V>
inline typename V::Reg interpolateLanes(const int16_t* table, const typename V::Indices& index, typename V::Reg weights)
{
    const auto words = V::gatherWords(table, index);
    const auto a = V::template sar<16>(V::template shl<16>(words));
    return V::add(a, V::template sar<15>(V::madd(words, weights)));
}

// Two 16-bit values in one lane: a low, b high.
template <class V> inline typename V::Reg pairUp(typename V::Reg a, typename V::Reg b)
{
    return V::orBits(V::andBits(a, V::splat(0xFFFF)), V::template shl<16>(b));
}

// The doubled sample a faded toward the doubled b by f/256.
template <class V> inline typename V::Reg fadeLanes(typename V::Reg a, typename V::Reg b, typename V::Reg fadeWeights)
{
    return V::template sar<7>(V::madd(pairUp<V>(a, b), fadeWeights));
}

// v + (((w - v) * blend) >> 8).
template <class V> inline typename V::Reg blendLanes(typename V::Reg v, typename V::Reg w, typename V::Reg blendWeights)
{
    const auto d = V::sub(w, v);
    const auto split = V::orBits(V::andBits(d, V::splat(127)),
                                 V::andBits(V::template shl<9>(d), V::splat(static_cast<int32_t>(0xFFFF0000u))));
    return V::add(v, V::template sar<8>(V::madd(split, blendWeights)));
}

template <class V, bool Fade, bool Blend, bool SameLength, OscillatorMix Mix>
void oscillatorLanes(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int32_t* mix,
                     int n)
{
    using Reg = typename V::Reg;
    constexpr int L = V::kLanes;
    alignas(32) int32_t start[L];
    for (int k = 0; k < L; ++k)
        start[k] = static_cast<int32_t>(phase + static_cast<uint32_t>(k) * increment);
    Reg p = V::load(start);
    const Reg step = V::splat(static_cast<int32_t>(increment * static_cast<uint32_t>(L)));
    const WaveTap& plain = taps.plain[0];
    const WaveTap& rich = taps.rich[0];
    const __m128i plainIndexShift = V::shiftCount(static_cast<int>(plain.indexShift));
    const __m128i plainFracShift = V::shiftCount(static_cast<int>(plain.fracShift));
    const __m128i richIndexShift = V::shiftCount(static_cast<int>(rich.indexShift));
    const __m128i richFracShift = V::shiftCount(static_cast<int>(rich.fracShift));
    const Reg fadeWeights = V::splat((256 - taps.fade) | (taps.fade << 16));
    const Reg blendWeights = V::splat(taps.blend | ((128 * taps.blend) << 16));
    const Reg weights = V::splat(weight | (weight << 16));

    for (int i = 0; i < n; i += L)
    {
        const auto index = V::indices(V::shrBy(p, plainIndexShift));
        const Reg frac = fracWeights<V>(p, plainFracShift);
        const auto richIndex = SameLength ? index : V::indices(V::shrBy(p, richIndexShift));
        const Reg richFrac = SameLength ? frac : fracWeights<V>(p, richFracShift);
        auto read = [&](const int16_t* plainTable, const int16_t* richTable) {
            const Reg a = interpolateLanes<V>(plainTable, index, frac);
            if (!Fade)
                return V::template shl<1>(a);
            return fadeLanes<V>(a, interpolateLanes<V>(richTable, richIndex, richFrac), fadeWeights);
        };
        Reg v = read(plain.table, rich.table);
        if (Blend)
            v = blendLanes<V>(v, read(taps.plain[1].table, taps.rich[1].table), blendWeights);

        // v is 17 bits: weight * v as (floor(v / 2), ceil(v / 2)) . (weight, weight).
        const Reg halves = pairUp<V>(V::template sar<1>(v), V::template sar<1>(V::add(v, V::splat(1))));
        const Reg product = V::madd(halves, weights);
        if (Mix == OscillatorMix::first)
            V::storeu(mix + i, product);
        else if (Mix == OscillatorMix::last)
            V::storeu(mix + i, V::template sar<15>(V::add(V::loadu(mix + i), product)));
        else
            V::storeu(mix + i, V::template sar<15>(product));
        p = V::add(p, step);
    }
    phase += static_cast<uint32_t>(n) * increment;
}

template <class V, bool Fade, bool Blend, bool SameLength>
void oscillatorLanes(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int32_t* mix,
                     int n, OscillatorMix mode)
{
    switch (mode)
    {
        case OscillatorMix::first:
            return oscillatorLanes<V, Fade, Blend, SameLength, OscillatorMix::first>(taps, phase, increment, weight,
                                                                                     mix, n);
        case OscillatorMix::last:
            return oscillatorLanes<V, Fade, Blend, SameLength, OscillatorMix::last>(taps, phase, increment, weight, mix,
                                                                                    n);
        default:
            return oscillatorLanes<V, Fade, Blend, SameLength, OscillatorMix::only>(taps, phase, increment, weight, mix,
                                                                                    n);
    }
}

// Chooses the loop for the taps; oscillatorFitsKernels(taps) must hold.
template <class V>
void runOscillatorWith(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int32_t* mix,
                       int n, OscillatorMix mode)
{
    const bool fade = taps.fade != 0;
    const bool blend = taps.blend != 0;
    const bool sameLength = taps.plain[0].fracShift == taps.rich[0].fracShift;
    if (!fade)
        return blend ? oscillatorLanes<V, false, true, true>(taps, phase, increment, weight, mix, n, mode)
                     : oscillatorLanes<V, false, false, true>(taps, phase, increment, weight, mix, n, mode);
    if (sameLength)
        return blend ? oscillatorLanes<V, true, true, true>(taps, phase, increment, weight, mix, n, mode)
                     : oscillatorLanes<V, true, false, true>(taps, phase, increment, weight, mix, n, mode);
    return blend ? oscillatorLanes<V, true, true, false>(taps, phase, increment, weight, mix, n, mode)
                 : oscillatorLanes<V, true, false, false>(taps, phase, increment, weight, mix, n, mode);
}

} // namespace

} // namespace qm
