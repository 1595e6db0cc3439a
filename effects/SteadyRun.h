// How long a ring buffer has been written with one value: the newest writes,
// counted back while they equal the newest. A run as long as the ring means
// the ring holds that value everywhere, so every read of it, interpolated or
// not, gives the value. The effects use it to tell when their state has
// settled and a span of steady input would change nothing but positions.
#pragma once

#include <algorithm>
#include <cstdint>

namespace qm {

struct SteadyRun
{
    int32_t value = 0;
    int length = 0; // at most the ring's size

    // A ring of `size` entries that holds `v` everywhere (a cleared line).
    void fill(int32_t v, int size)
    {
        value = v;
        length = size;
    }

    bool covers(int32_t v, int size) const { return length >= size && value == v; }

    // After `count` writes that end just before index `next` of the ring. The
    // walk stops at the first older write that differs, so a changing signal
    // costs a compare or two.
    void observe(const int32_t* ring, int size, int next, int count)
    {
        if (count <= 0 || size <= 0)
            return;
        const int walk = std::min(count, size);
        int index = next > 0 ? next - 1 : size - 1;
        const int32_t newest = ring[index];
        int same = 1;
        while (same < walk)
        {
            index = index > 0 ? index - 1 : size - 1;
            if (ring[index] != newest)
                break;
            ++same;
        }
        if (same == walk && newest == value)
            length = std::min(length + walk, size); // the run goes on from before these writes
        else
        {
            value = newest;
            length = same;
        }
    }
};

} // namespace qm
