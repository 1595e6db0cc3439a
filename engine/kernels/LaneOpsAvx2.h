// The AVX2 operations of the SIMD kernels: eight 32-bit lanes to a
// register. AVX2 multiplies signed 32 x 32 -> 64 bits, gathers in one
// instruction and has 32-bit min and max.
//
// Include only from *Avx2.cpp files (compiled with -mavx2 and called only
// when the processor has AVX2): the struct lives in an anonymous namespace,
// so no function compiled with AVX2 is shared with code that runs elsewhere.
#pragma once

#include "engine/voice/SaturatorPairs.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace qm {

namespace {

struct Avx2
{
    using Reg = __m256i;
    static constexpr int kLanes = 8;

    static Reg zero() { return _mm256_setzero_si256(); }
    static Reg splat(int32_t v) { return _mm256_set1_epi32(v); }
    static Reg load(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const Reg*>(p)); }
    static void store(int32_t* p, Reg v) { _mm256_store_si256(reinterpret_cast<Reg*>(p), v); }
    static Reg add(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm256_sub_epi32(a, b); }
    static Reg loadu(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
    static void storeu(int32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
    static Reg andBits(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg orBits(Reg a, Reg b) { return _mm256_or_si256(a, b); }
    static Reg madd(Reg a, Reg b) { return _mm256_madd_epi16(a, b); }
    template <int S> static Reg shr(Reg a) { return _mm256_srli_epi32(a, S); }
    static Reg shrBy(Reg a, __m128i count) { return _mm256_srl_epi32(a, count); }
    static Reg shlBy(Reg a, __m128i count) { return _mm256_sll_epi32(a, count); }

    // Lane indices for several tables: the register itself.
    using Indices = Reg;
    static Indices indices(Reg index) { return index; }

    // The 32-bit words at table + index (two neighbouring 16-bit samples).
    static Reg gatherWords(const int16_t* table, Reg index)
    {
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 2);
    }

    template <int S> static Reg shl(Reg a) { return _mm256_slli_epi32(a, S); }
    template <int S> static Reg sar(Reg a) { return _mm256_srai_epi32(a, S); }
    static __m128i shiftCount(int s) { return _mm_cvtsi32_si128(s); }
    static Reg sarBy(Reg a, __m128i count) { return _mm256_sra_epi32(a, count); }

    static Reg odd(Reg c) { return _mm256_srli_epi64(c, 32); }

    // Low 32 bits of (x * c) >> S per lane: signed products of the even and
    // the odd lanes, shifted into place and blended.
    template <int S> static Reg mulShift(Reg x, Reg c, Reg cOdd)
    {
        const Reg even = _mm256_srli_epi64(_mm256_mul_epi32(x, c), S);
        const Reg odd = _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(x, 32), cOdd), 32 - S);
        return _mm256_blend_epi32(even, odd, 0xAA);
    }

    // The products are exact: nothing to take off, no bias.
    template <int S> static Reg mulShiftOffset(Reg) { return _mm256_setzero_si256(); }
    static Reg prebias(Reg x) { return x; }
    template <int S> static Reg mulShiftPrebiased(Reg x, Reg c, Reg cOdd) { return mulShift<S>(x, c, cOdd); }

    static Reg clamp(Reg v, int32_t limit)
    {
        return _mm256_max_epi32(_mm256_min_epi32(v, _mm256_set1_epi32(limit)), _mm256_set1_epi32(-limit));
    }

    // The saturator, tanh in Q15 (times 32 gives Q20): the clamped index
    // gathers (value, step) pairs, interpolated by a 16-bit multiply-add with
    // (256, r), r = (v >> 4) & 255.
    template <int R> static void saturate(const Reg* v, Reg* out, const SaturatorPair* pairs)
    {
        const int* table = reinterpret_cast<const int*>(pairs);
        for (int r = 0; r < R; ++r)
        {
            const Reg index = _mm256_add_epi32(clamp(_mm256_srai_epi32(v[r], 12), kSaturatorIndexLimit),
                                               _mm256_set1_epi32(kSaturatorCentre));
            const Reg words = _mm256_i32gather_epi32(table, index, 4);
            const Reg weights = _mm256_or_si256(
                _mm256_and_si256(_mm256_slli_epi32(v[r], 12), _mm256_set1_epi32(0x00FF0000)), _mm256_set1_epi32(256));
            out[r] = _mm256_srai_epi32(_mm256_madd_epi16(words, weights), 8);
        }
    }

    // high * p + ((low * 2p) >> 16): a signed 16-bit multiply-add (p in the
    // low half, 0 above) and the high half of an unsigned 16-bit product.
    static Reg panProduct(Reg high, Reg low, Reg p, Reg p2)
    {
        return _mm256_add_epi32(_mm256_madd_epi16(high, p), _mm256_mulhi_epu16(low, p2));
    }

    // Eight registers of eight values, rows to columns.
    static void transpose(Reg* m)
    {
        const Reg t0 = _mm256_unpacklo_epi32(m[0], m[1]), t1 = _mm256_unpackhi_epi32(m[0], m[1]);
        const Reg t2 = _mm256_unpacklo_epi32(m[2], m[3]), t3 = _mm256_unpackhi_epi32(m[2], m[3]);
        const Reg t4 = _mm256_unpacklo_epi32(m[4], m[5]), t5 = _mm256_unpackhi_epi32(m[4], m[5]);
        const Reg t6 = _mm256_unpacklo_epi32(m[6], m[7]), t7 = _mm256_unpackhi_epi32(m[6], m[7]);
        const Reg u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
        const Reg u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
        const Reg u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
        const Reg u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
        m[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
        m[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
        m[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
        m[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
        m[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
        m[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
        m[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
        m[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
    }

    // Samples i..i+7 of eight rows as eight registers of eight lanes.
    static void transposeRows(const int32_t* const* rows, int i, Reg* out)
    {
        for (int k = 0; k < kLanes; ++k)
            out[k] = _mm256_loadu_si256(reinterpret_cast<const Reg*>(rows[k] + i));
        transpose(out);
    }

    // Adds the eight partial sums of each sample to the mix (wrapping).
    static void addSums(const Reg* sums, int32_t* mix, int n)
    {
        int i = 0;
        for (; i + kLanes <= n; i += kLanes)
        {
            const Reg h0 = _mm256_hadd_epi32(sums[i], sums[i + 1]);
            const Reg h1 = _mm256_hadd_epi32(sums[i + 2], sums[i + 3]);
            const Reg h2 = _mm256_hadd_epi32(sums[i + 4], sums[i + 5]);
            const Reg h3 = _mm256_hadd_epi32(sums[i + 6], sums[i + 7]);
            const Reg q0 = _mm256_hadd_epi32(h0, h1); // samples i..i+3, each lane half a sum
            const Reg q1 = _mm256_hadd_epi32(h2, h3); // samples i+4..i+7
            const Reg total =
                _mm256_add_epi32(_mm256_permute2x128_si256(q0, q1, 0x20), _mm256_permute2x128_si256(q0, q1, 0x31));
            Reg* target = reinterpret_cast<Reg*>(mix + i);
            _mm256_storeu_si256(target, _mm256_add_epi32(_mm256_loadu_si256(target), total));
        }
        for (; i < n; ++i)
        {
            const __m128i half = _mm_add_epi32(_mm256_castsi256_si128(sums[i]), _mm256_extracti128_si256(sums[i], 1));
            const __m128i s = _mm_add_epi32(half, _mm_srli_si128(half, 8));
            const __m128i total = _mm_add_epi32(s, _mm_srli_si128(s, 4));
            mix[i] = _mm_cvtsi128_si32(_mm_add_epi32(_mm_cvtsi32_si128(mix[i]), total));
        }
    }
};

} // namespace

} // namespace qm
