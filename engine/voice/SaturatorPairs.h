// The filter's tanh saturator in a form without branches: the tanh table as
// (value, step to the next value) pairs, one 32-bit load per lookup, with an
// entry at each end that holds the saturated value and a step of 0. Any
// input then reads a clamped index and comes out exactly as the saturator
// with its range tests (saturate() in Filter.h) gives it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qm {

// Laid out as one little-endian 32-bit word: value in the low half.
struct SaturatorPair
{
    int16_t value;
    int16_t step; // next value - value; 0 in the two end entries
};

constexpr int kSaturatorPairs = 4097;
constexpr int kSaturatorCentre = 2048;
constexpr int32_t kSaturatorIndexLimit = 2048; // (v >> 12) is clamped to +-this

// Entry i reads tanhTable() at i for 1 <= i <= 4095; entries 0 and 4096 are
// the saturated ends (-32767 and 32767). Built once per process.
const SaturatorPair* saturatorPairs();

// The pair interpolation: (value * 256 + step * r) >> 8, the tanh of a Q20
// input in Q15 (r the 8 bits below the index). Times 32 gives Q20.
inline int32_t saturatorValue(SaturatorPair pair, int32_t r) { return (pair.value * 256 + pair.step * r) >> 8; }

// tanh of a Q20 value in Q20, equal to saturate(v, tanhTable()) for every v.
inline int32_t saturateBranchFree(int64_t v, const SaturatorPair* pairs)
{
    const int64_t i = std::clamp<int64_t>(v >> 12, -kSaturatorIndexLimit, kSaturatorIndexLimit) + kSaturatorCentre;
    const int32_t r = static_cast<int32_t>(v >> 4) & 255;
    return saturatorValue(pairs[i], r) * 32;
}

// The same table as two columns of 32-bit values, for chains where the
// lookup's latency counts: no half-word to extract, the value already
// times 256. Indexed by (v >> 12) from -2048 to 2047 through `centre`
// (entry kSaturatorCentre), which reads the pair at the same position.
struct SaturatorColumns
{
    int32_t scaled[kSaturatorPairs]; // value * 256
    int32_t step[kSaturatorPairs];
};

const SaturatorColumns& saturatorColumns();

// The saturator in Q15 (its Q20 value is this times 32) at index i = v >> 12
// and r = (v >> 4) & 255, for -2048 <= i <= 2047: there it is the pairs'
// lookup without its clamp, (value * 256 + step * r) >> 8.
// Worked out at 64 bits so that no sign extension follows on the chain.
inline int64_t saturatorColumnValue(const SaturatorColumns& c, int64_t i, int32_t r)
{
    return (static_cast<int64_t>(c.scaled[kSaturatorCentre + i])
            + static_cast<int64_t>(c.step[kSaturatorCentre + i]) * r)
        >> 8;
}

// Start-up check that the pairs reproduce the saturator with range tests at
// the edges of its range and through its middle, and the columns within
// theirs. Builds both tables.
bool saturatorPairsMatchTable();

} // namespace qm
