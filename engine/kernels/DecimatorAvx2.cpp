// The half-band decimator with four output samples in AVX2 lanes. The
// outputs of a group sit two input samples apart, so one unaligned load of
// eight inputs holds, in the low halves of its 64-bit lanes, the tap's input
// for all four; _mm256_mul_epi32 multiplies exactly those low halves into
// 64-bit products. Compiled with -mavx2, called only when the processor has
// AVX2.
#include "engine/kernels/VoiceKernelEntries.h"

#if QUENMORA_X86_KERNELS

#include "engine/voice/HalfBandDecimator.h"

#include <immintrin.h>

namespace qm::avx2 {

namespace {

// Inputs within [-2^30, 2^30): the sum of a pair of equal taps' inputs then
// fits 32 bits, and one product of the sum is the pair's two products.
constexpr uint32_t kPairSumReach = uint32_t { 1 } << 30;

// Whether every one of the n inputs lies within the pair sums' reach.
// x ^ (x >> 31) is |x| or |x| - 1, below 2^30 exactly when x is in range.
bool pairsFit(const int32_t* x, int n)
{
    __m256i bits = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + i));
        bits = _mm256_or_si256(bits, _mm256_xor_si256(v, _mm256_srai_epi32(v, 31)));
    }
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), bits);
    uint32_t any = 0;
    for (uint32_t lane : lanes)
        any |= lane;
    for (; i < n; ++i)
        any |= static_cast<uint32_t>(x[i] ^ (x[i] >> 31));
    return any < kPairSumReach;
}

// PairSums: each pair of equal taps multiplies the 32-bit sum of its inputs
// (pairsFit holds); otherwise it takes two products, the same 64-bit sum.
template <bool PairSums> void filterGroups(const int32_t* x, int groups, int32_t* output)
{
    // The low 32 bits of each lane after >> 16 are the int32 result, whether
    // the shift is arithmetic or logical; they gather into the low half.
    const __m256i pickLow = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i centreTap = _mm256_set1_epi64x(halfBandTaps[kHalfBandCentre]);
    for (int g = 0; g < groups; ++g)
    {
        const int32_t* c = x + kHalfBandCentre + 1 + 8 * g; // centre of the group's first output
        // Two sums: half the additions wait for each other.
        __m256i sum = _mm256_mul_epi32(centreTap, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)));
        __m256i other = _mm256_setzero_si256();
        for (int m = 1; m <= kHalfBandCentre; m += 2)
        {
            const __m256i tap = _mm256_set1_epi64x(halfBandTaps[kHalfBandCentre - m]);
            const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c - m));
            const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + m));
            __m256i& into = (m & 2) != 0 ? sum : other;
            if (PairSums)
                into = _mm256_add_epi64(into, _mm256_mul_epi32(tap, _mm256_add_epi32(before, after)));
            else
            {
                into = _mm256_add_epi64(into, _mm256_mul_epi32(tap, before));
                into = _mm256_add_epi64(into, _mm256_mul_epi32(tap, after));
            }
        }
        sum = _mm256_add_epi64(sum, other);
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_srli_epi64(sum, 16), pickLow);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 4 * g), _mm256_castsi256_si128(packed));
    }
}

} // namespace

int decimate(const int32_t* x, int count, int32_t* output)
{
    const int groups = count / 4;
    // The groups read the history and 8 * groups inputs after it.
    if (pairsFit(x, kDecimatorHistory + 8 * groups))
        filterGroups<true>(x, groups, output);
    else
        filterGroups<false>(x, groups, output);
    return 4 * groups;
}

} // namespace qm::avx2

#endif
