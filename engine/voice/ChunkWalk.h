// Splits a span into control chunks of at most 32 samples.
#pragma once

#include "engine/voice/RateTables.h"

namespace qm {

// fn(offset, count) for offsets 0, 32, 64, ... below n.
template <typename Fn> inline void forEachControlChunk(int n, Fn&& fn)
{
    for (int s = 0; s < n; s += kControlChunk)
        fn(s, n - s < kControlChunk ? n - s : kControlChunk);
}

// The audio thread's rhythm of rebuild requests while the published wave set
// is stale: the first stale render asks, then one in every eight. The count
// is never reset, so it carries over from one stale period to the next.
struct StaleSetThrottle
{
    static constexpr uint32_t kInterval = 8;
    uint32_t mismatchCount = 0;

    bool shouldRequest()
    {
        const bool request = mismatchCount % kInterval == 0;
        ++mismatchCount;
        return request;
    }
};

} // namespace qm
