// The SSE2 operations of the SIMD kernels: four 32-bit lanes to a register.
//
// SSE2 has no signed 32 x 32 -> 64 multiply. Each product (x * c) >> s with a
// signed x and a non-negative c is formed from the unsigned product of the
// biased x + 2^31: (x + 2^31) * c = x * c + c * 2^31, and since c * 2^31 is a
// multiple of 2^s the shifted result is the exact one plus c << (31 - s)
// (mulShiftOffset), which the kernels take off outside their chains. Only
// the low 32 bits of each shifted product are kept; every result fits 32
// bits.
//
// Include only from *Sse2.cpp files (compiled with -msse2): the struct lives
// in an anonymous namespace, so each of them keeps its own copy.
#pragma once

#include "engine/voice/SaturatorPairs.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace qm {

namespace {

inline int32_t loadPair(const SaturatorPair* pairs, int index)
{
    int32_t word;
    std::memcpy(&word, pairs + index, sizeof word);
    return word;
}

struct Sse2
{
    using Reg = __m128i;
    static constexpr int kLanes = 4;

    static Reg zero() { return _mm_setzero_si128(); }
    static Reg splat(int32_t v) { return _mm_set1_epi32(v); }
    static Reg load(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const Reg*>(p)); }
    static void store(int32_t* p, Reg v) { _mm_store_si128(reinterpret_cast<Reg*>(p), v); }
    static Reg add(Reg a, Reg b) { return _mm_add_epi32(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm_sub_epi32(a, b); }
    static Reg loadu(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
    static void storeu(int32_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
    static Reg andBits(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg orBits(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg madd(Reg a, Reg b) { return _mm_madd_epi16(a, b); }
    template <int S> static Reg shr(Reg a) { return _mm_srli_epi32(a, S); }
    static Reg shrBy(Reg a, __m128i count) { return _mm_srl_epi32(a, count); }
    static Reg shlBy(Reg a, __m128i count) { return _mm_sll_epi32(a, count); }

    // Lane indices taken out of a register once, for several tables.
    struct Indices
    {
        int64_t k[kLanes];
    };

    static Indices indices(Reg index)
    {
        const int64_t low = _mm_cvtsi128_si64(index);
        const int64_t high = _mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index));
        return Indices { { low & 0xFFFFFFFF, static_cast<int64_t>(static_cast<uint64_t>(low) >> 32), high & 0xFFFFFFFF,
                           static_cast<int64_t>(static_cast<uint64_t>(high) >> 32) } };
    }

    // The 32-bit words at table + index (two neighbouring 16-bit samples).
    static Reg gatherWords(const int16_t* table, const Indices& index)
    {
        int32_t w[kLanes];
        for (int j = 0; j < kLanes; ++j)
            std::memcpy(&w[j], table + index.k[j], sizeof w[j]);
        return _mm_setr_epi32(w[0], w[1], w[2], w[3]);
    }

    template <int S> static Reg shl(Reg a) { return _mm_slli_epi32(a, S); }
    template <int S> static Reg sar(Reg a) { return _mm_srai_epi32(a, S); }
    static __m128i shiftCount(int s) { return _mm_cvtsi32_si128(s); }
    static Reg sarBy(Reg a, __m128i count) { return _mm_sra_epi32(a, count); }

    // The multiplier's odd lanes moved to the even ones, for the second
    // unsigned product.
    static Reg odd(Reg c) { return _mm_srli_epi64(c, 32); }

    // x + 2^31 (modulo 2^32): a - prebias(b) is the biased a - b.
    static Reg prebias(Reg x) { return _mm_xor_si128(x, _mm_set1_epi32(INT32_MIN)); }

    // Low 32 bits of (xb * c) >> S per lane, xb biased (x + 2^31).
    template <int S> static Reg mulShiftPrebiased(Reg xb, Reg c, Reg cOdd)
    {
        const Reg even = _mm_srli_epi64(_mm_mul_epu32(xb, c), S);
        const Reg odd = _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(xb, 32), cOdd), 32 - S);
        const Reg lowHalves = _mm_set_epi32(0, -1, 0, -1);
        return _mm_or_si128(_mm_and_si128(even, lowHalves), _mm_andnot_si128(lowHalves, odd));
    }

    // Low 32 bits of ((x + 2^31) * c) >> S per lane.
    template <int S> static Reg mulShift(Reg x, Reg c, Reg cOdd) { return mulShiftPrebiased<S>(prebias(x), c, cOdd); }

    template <int S> static Reg mulShiftOffset(Reg c) { return _mm_slli_epi32(c, 31 - S); }

    static Reg clamp(Reg v, int32_t limit)
    {
        const Reg hi = _mm_set1_epi32(limit);
        const Reg lo = _mm_set1_epi32(-limit);
        const Reg above = _mm_cmpgt_epi32(v, hi);
        v = _mm_or_si128(_mm_andnot_si128(above, v), _mm_and_si128(above, hi));
        const Reg below = _mm_cmpgt_epi32(lo, v);
        return _mm_or_si128(_mm_andnot_si128(below, v), _mm_and_si128(below, lo));
    }

    // The pairs of four lanes whose indices are the 16-bit words B..B+3.
    template <int B> static Reg gatherPairs(Reg index, const SaturatorPair* pairs)
    {
        return _mm_setr_epi32(
            loadPair(pairs, _mm_extract_epi16(index, B)), loadPair(pairs, _mm_extract_epi16(index, B + 1)),
            loadPair(pairs, _mm_extract_epi16(index, B + 2)), loadPair(pairs, _mm_extract_epi16(index, B + 3)));
    }

    // (value * 256 + step * r) >> 8 with r = (v >> 4) & 255: one 16-bit
    // multiply-add of the pair with (256, r).
    static Reg interpolatePairs(Reg words, Reg v)
    {
        const Reg weights =
            _mm_or_si128(_mm_and_si128(_mm_slli_epi32(v, 12), _mm_set1_epi32(0x00FF0000)), _mm_set1_epi32(256));
        return _mm_srai_epi32(_mm_madd_epi16(words, weights), 8);
    }

    // The saturator for R registers, tanh in Q15 (times 32 gives Q20). The
    // indices are clamped through a saturating pack to 16 bits and a 16-bit
    // min and max, both registers in one.
    template <int R> static void saturate(const Reg* v, Reg* out, const SaturatorPair* pairs)
    {
        const Reg high = _mm_srai_epi32(v[0], 12);
        Reg index = _mm_packs_epi32(high, R == 2 ? _mm_srai_epi32(v[R - 1], 12) : high);
        index = _mm_min_epi16(_mm_max_epi16(index, _mm_set1_epi16(-kSaturatorIndexLimit)),
                              _mm_set1_epi16(kSaturatorIndexLimit));
        index = _mm_add_epi16(index, _mm_set1_epi16(kSaturatorCentre));
        out[0] = interpolatePairs(gatherPairs<0>(index, pairs), v[0]);
        if (R == 2)
            out[R - 1] = interpolatePairs(gatherPairs<4>(index, pairs), v[R - 1]);
    }

    // high * p + ((low * 2p) >> 16): a signed 16-bit multiply-add (p in the
    // low half, 0 above) and the high half of an unsigned 16-bit product.
    static Reg panProduct(Reg high, Reg low, Reg p, Reg p2)
    {
        return _mm_add_epi32(_mm_madd_epi16(high, p), _mm_mulhi_epu16(low, p2));
    }

    static void transpose(Reg& a, Reg& b, Reg& c, Reg& d)
    {
        const Reg ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
        const Reg cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
        a = _mm_unpacklo_epi64(ab0, cd0);
        b = _mm_unpackhi_epi64(ab0, cd0);
        c = _mm_unpacklo_epi64(ab1, cd1);
        d = _mm_unpackhi_epi64(ab1, cd1);
    }

    // Samples i..i+3 of four rows as four registers of four lanes.
    static void transposeRows(const int32_t* const* rows, int i, Reg* out)
    {
        for (int k = 0; k < kLanes; ++k)
            out[k] = _mm_loadu_si128(reinterpret_cast<const Reg*>(rows[k] + i));
        transpose(out[0], out[1], out[2], out[3]);
    }

    // Adds the four partial sums of each sample to the mix (wrapping).
    static void addSums(const Reg* sums, int32_t* mix, int n)
    {
        int i = 0;
        for (; i + kLanes <= n; i += kLanes)
        {
            Reg a = sums[i], b = sums[i + 1], c = sums[i + 2], d = sums[i + 3];
            transpose(a, b, c, d);
            Reg* target = reinterpret_cast<Reg*>(mix + i);
            _mm_storeu_si128(
                target,
                _mm_add_epi32(_mm_loadu_si128(target), _mm_add_epi32(_mm_add_epi32(a, b), _mm_add_epi32(c, d))));
        }
        for (; i < n; ++i)
        {
            const Reg s = _mm_add_epi32(sums[i], _mm_srli_si128(sums[i], 8));
            const Reg total = _mm_add_epi32(s, _mm_srli_si128(s, 4));
            mix[i] = _mm_cvtsi128_si32(_mm_add_epi32(_mm_cvtsi32_si128(mix[i]), total));
        }
    }
};

} // namespace

} // namespace qm
