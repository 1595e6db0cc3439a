// Small helpers shared by the delay-line effects: line sizing and the
// interpolated tap read used by the chorus and the delay.
#pragma once

#include <cstdint>

namespace qm::delayline {

// Smallest power of two that is not below n (1 for n <= 1).
inline int nextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Reads a line of power-of-two length (mask = length - 1) at a delay given in
// 1/256 samples behind writeIndex. The whole part selects the newer sample a,
// the fraction blends linearly toward the next older sample b.
inline int32_t readTap(const int32_t* line, int mask, int writeIndex, int64_t delay)
{
    const int64_t j = writeIndex - (delay >> 8);
    const int32_t a = line[j & mask];
    const int32_t b = line[(j - 1) & mask];
    return static_cast<int32_t>(a + (((static_cast<int64_t>(b) - a) * (delay & 255)) >> 8));
}

} // namespace qm::delayline
