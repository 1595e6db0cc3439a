// Splits a span into pieces that end where control chunks of 32 samples end.
#pragma once

#include "engine/voice/RateTables.h"

namespace qm {

// fn(offset, count, chunkStart) for each piece of a span of n samples whose
// first sample lies `position` samples into its chunk: a piece ends where
// the span or the chunk ends. Chunks run on from one span into the next, so
// `position` is left where the span ends.
template <typename Fn> inline void forEachControlChunk(int n, int& position, Fn&& fn)
{
    for (int s = 0; s < n;)
    {
        const int count = n - s < kControlChunk - position ? n - s : kControlChunk - position;
        fn(s, count, position == 0);
        position = (position + count) % kControlChunk;
        s += count;
    }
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
