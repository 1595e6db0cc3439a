// Shared helpers of the wavetable tests: whole waves and the expected
// samples of stored bytes.
#pragma once

#include "wavetables/RomWaves.h"
#include "wavetables/WaveInterpolation.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace qm::test {

using Wave = std::array<int32_t, 128>;

inline Wave wave(int model, int table, int position, int bits = 2, bool legacy = false)
{
    Wave w {};
    makeWave(model, table, position, bits, w.data(), legacy);
    return w;
}

inline int32_t reduceWork(int32_t work, int bits)
{
    return bits == 0 ? (work & ~0xFFF) : (bits == 1 ? (work & ~0xFF) : work);
}

// The wave a key wave gives by itself, completed by point symmetry.
inline Wave keyWave(const uint8_t* bytes, int bits = 2)
{
    Wave w {};
    for (int k = 0; k < 64; ++k)
    {
        w[k] = (reduceWork(bytes[k] * 4096, bits) - 524288) >> 4;
        w[127 - k] = -w[k];
    }
    return w;
}

// Key waves a and b mixed with a 16-bit fraction the way interpolation does.
inline Wave mixedKeyWave(const uint8_t* a, const uint8_t* b, int64_t fraction, int bits = 2)
{
    Wave w {};
    for (int k = 0; k < 64; ++k)
    {
        const int64_t work = a[k] * 4096 + (((b[k] - a[k]) * fraction) >> 4);
        w[k] = (reduceWork(static_cast<int32_t>(work), bits) - 524288) >> 4;
        w[127 - k] = -w[k];
    }
    return w;
}

inline double rms(const Wave& w)
{
    double sum = 0;
    for (int32_t v : w)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / 128.0);
}

} // namespace qm::test
