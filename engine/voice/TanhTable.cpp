/*
 * Builds the tanh table once, on first call, and returns a pointer to that single static array.
 */
#include "engine/voice/TanhTable.h"

#include <array>
#include <cmath>

namespace qm {

const int16_t* tanhTable()
{
    // Function-local static: initialised once, thread-safe, then read-only.
    static const std::array<int16_t, kTanhTableSize> table = [] {
        std::array<int16_t, kTanhTableSize> t {};
        for (int i = 0; i < kTanhTableSize - 1; ++i)
            t[static_cast<size_t>(i)] =
                static_cast<int16_t>(std::lround(32767.0 * std::tanh((i - kTanhTableCentre) / 256.0)));
        // The loop stops one short, so the last entry is pinned at 32767.
        t[kTanhTableSize - 1] = 32767;
        return t;
    }();
    return table.data();
}

} // namespace qm
