#include "engine/voice/SaturatorPairs.h"

#include "engine/voice/Filter.h"
#include "engine/voice/TanhTable.h"

#include <array>

namespace qm {

const SaturatorPair* saturatorPairs()
{
    static const std::array<SaturatorPair, kSaturatorPairs> pairs = [] {
        const int16_t* t = tanhTable();
        std::array<SaturatorPair, kSaturatorPairs> p {};
        for (int i = 1; i < kSaturatorPairs - 1; ++i)
            p[static_cast<size_t>(i)] = SaturatorPair { t[i], static_cast<int16_t>(t[i + 1] - t[i]) };
        // Reached only by inputs beyond the saturator's range.
        p[0] = SaturatorPair { -32767, 0 };
        p[kSaturatorPairs - 1] = SaturatorPair { 32767, 0 };
        return p;
    }();
    return pairs.data();
}

const SaturatorColumns& saturatorColumns()
{
    static const SaturatorColumns columns = [] {
        const SaturatorPair* pairs = saturatorPairs();
        SaturatorColumns c {};
        for (int i = 0; i < kSaturatorPairs; ++i)
        {
            c.scaled[i] = pairs[i].value * 256;
            c.step[i] = pairs[i].step;
        }
        return c;
    }();
    return columns;
}

bool saturatorPairsMatchTable()
{
    const SaturatorPair* pairs = saturatorPairs();
    const int16_t* t = tanhTable();
    // Both sides of each range limit, the limits of the clamped index, the
    // centre, and a walk through the whole range in uneven steps.
    const int64_t edges[] = { -8384513, -8384512, -8384511, 8388606,          8388607,
                              8388608,  -8388609, -8388608, 8392703,          8392704,
                              -1,       0,        1,        INT64_C(1) << 40, -(INT64_C(1) << 40) };
    for (int64_t v : edges)
        if (saturateBranchFree(v, pairs) != saturate(v, t))
            return false;
    for (int64_t v = -8400000; v <= 8400000; v += 4099)
        if (saturateBranchFree(v, pairs) != saturate(v, t))
            return false;
    // The columns within their index range, the ends included.
    const SaturatorColumns& columns = saturatorColumns();
    for (int64_t v = -(INT64_C(1) << 23); v < (INT64_C(1) << 23); v += 4093)
        for (int64_t w : { v, -v - 1 })
            if (saturatorColumnValue(columns, w >> 12, static_cast<int32_t>(w >> 4) & 255) * 32 != saturate(w, t))
                return false;
    return true;
}

} // namespace qm
