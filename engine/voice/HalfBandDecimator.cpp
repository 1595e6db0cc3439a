/*
 * Decimates by two in three steps that process runs in order. load appends the new input after the
 * history, filter computes each output from the 47 samples around it, and keepHistory slides the
 * tail to the front. keepHistory must therefore come after filter has read the chunk.
 */
#include "engine/voice/HalfBandDecimator.h"

#include <algorithm>

namespace qm {

// The taps sum to 65538, a DC gain of about 1.00003 in Q16.
const int32_t halfBandTaps[kHalfBandTaps] = { -5,    0, 26,    0, -70,   0, 154,   0, -296,  0, 521,   0,
                                              -865,  0, 1385,  0, -2193, 0, 3574,  0, -6579, 0, 20733, 32768,
                                              20733, 0, -6579, 0, 3574,  0, -2193, 0, 1385,  0, -865,  0,
                                              521,   0, -296,  0, 154,   0, -70,   0, 26,    0, -5 };

void HalfBandDecimator::reset() { x.fill(0); }

bool HalfBandDecimator::silent() const
{
    int32_t any = 0;
    for (int i = 0; i < kDecimatorHistory; ++i)
        any |= x[static_cast<size_t>(i)];
    return any == 0;
}

void HalfBandDecimator::process(const int32_t* input, int count, int32_t* output)
{
    filter(load(input, count), 0, count, output);
    keepHistory(count);
}

const int32_t* HalfBandDecimator::load(const int32_t* input, int count)
{
    if (input != inputArea())
        std::copy(input, input + 2 * count, x.begin() + kDecimatorHistory);
    return x.data();
}

void HalfBandDecimator::filter(const int32_t* x, int first, int count, int32_t* output)
{
    for (int k = first; k < count; ++k)
    {
        // Output k is centred on buffer sample 24 + 2k, so for k = 0 it reads samples 1..47.
        const int c = kHalfBandCentre + 1 + 2 * k;
        int64_t sum = static_cast<int64_t>(halfBandTaps[kHalfBandCentre]) * x[c];
        // Only odd distances carry nonzero taps, and each pair of mirrored samples shares one
        // multiply.
        for (int m = 1; m <= kHalfBandCentre; m += 2)
            sum +=
                static_cast<int64_t>(halfBandTaps[kHalfBandCentre - m]) * (static_cast<int64_t>(x[c - m]) + x[c + m]);
        output[k] = static_cast<int32_t>(sum >> 16);
    }
}

void HalfBandDecimator::keepHistory(int count)
{
    // The last 46 samples become the history of the next chunk.
    const int n = 2 * count;
    // With count 32, samples 64..109 move to 0..45.
    std::copy(x.begin() + n, x.begin() + n + kDecimatorHistory, x.begin());
}

} // namespace qm
