// Named shapes of the engine's fixed-point arithmetic. Products that may
// exceed 32 bits are formed in 64 bits; right shifts of negative values are
// arithmetic (rounding toward minus infinity), as everywhere in the engine.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qm {

constexpr int kQ15Shift = 15;

// (a * b) >> shift, with the product in 64 bits.
constexpr int64_t mulShift(int64_t a, int64_t b, int shift) { return (a * b) >> shift; }

// A value scaled by a Q15 factor: (x * q15) >> 15.
constexpr int32_t mulQ15(int32_t x, int32_t q15) { return static_cast<int32_t>(mulShift(x, q15, kQ15Shift)); }

// Linear interpolation with an 8-bit fraction: a + (b - a) * frac / 256.
constexpr int32_t lerp8(int32_t a, int32_t b, int32_t frac) { return a + (((b - a) * frac) >> 8); }

// Clamps a 64-bit intermediate into [lo, hi] and narrows it.
constexpr int32_t saturate(int64_t v, int32_t lo, int32_t hi)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

// Percent (0..100) as a Q15 amount: 100 % = 32767.
constexpr double kQ15PerPercent = 327.67;

inline int32_t percentToQ15(float percent) { return static_cast<int32_t>(percent * kQ15PerPercent); }

} // namespace qm
