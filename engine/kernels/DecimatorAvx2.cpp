// The half-band decimator with four output samples in AVX2 lanes. The
// outputs of a group sit two input samples apart, so one unaligned load of
// eight inputs holds, in the low halves of its 64-bit lanes, the tap's input
// for all four; _mm256_mul_epi32 multiplies exactly those low halves into
// 64-bit products. Each pair of equal taps takes two products instead of one
// product of the pair's sum: the same 64-bit sum. Compiled with -mavx2,
// called only when the processor has AVX2.
#include "engine/kernels/VoiceKernelEntries.h"

#if QUENMORA_X86_KERNELS

#include "engine/voice/HalfBandDecimator.h"

#include <immintrin.h>

namespace qm::avx2 {

int decimate(const int32_t* x, int count, int32_t* output)
{
    const int groups = count / 4;
    // The low 32 bits of each lane after >> 16 are the int32 result, whether
    // the shift is arithmetic or logical; they gather into the low half.
    const __m256i pickLow = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i centreTap = _mm256_set1_epi64x(halfBandTaps[kHalfBandCentre]);
    for (int g = 0; g < groups; ++g)
    {
        const int32_t* c = x + kHalfBandCentre + 1 + 8 * g; // centre of the group's first output
        __m256i sum = _mm256_mul_epi32(centreTap, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)));
        for (int m = 1; m <= kHalfBandCentre; m += 2)
        {
            const __m256i tap = _mm256_set1_epi64x(halfBandTaps[kHalfBandCentre - m]);
            const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c - m));
            const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(c + m));
            sum = _mm256_add_epi64(sum, _mm256_mul_epi32(tap, before));
            sum = _mm256_add_epi64(sum, _mm256_mul_epi32(tap, after));
        }
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_srli_epi64(sum, 16), pickLow);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 4 * g), _mm256_castsi256_si128(packed));
    }
    return 4 * groups;
}

} // namespace qm::avx2

#endif
