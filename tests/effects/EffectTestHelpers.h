// Shared helpers for the effect tests: stereo test signals and a few
// measurements on Q20 sample arrays.
#pragma once

#include "core/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qm::test {

constexpr int32_t fullScale = 1 << 20;

struct Stereo
{
    std::vector<int32_t> left;
    std::vector<int32_t> right;

    explicit Stereo(int n = 0) : left(static_cast<size_t>(n), 0), right(static_cast<size_t>(n), 0) {}
    int size() const { return static_cast<int>(left.size()); }
};

// Runs process(left, right, count) over samples [from, to) of s in blocks of
// at most `block` samples, as the engine calls the effects.
template <typename Process> void runInBlocks(Stereo& s, int from, int to, int block, Process&& process)
{
    for (int at = from; at < to; at += block)
        process(s.left.data() + at, s.right.data() + at, std::min(block, to - at));
}

// Deterministic noise of roughly +-amplitude on both channels (different per channel).
inline Stereo noise(int n, uint32_t seed, int32_t amplitude = fullScale / 2)
{
    Stereo s(n);
    qm::Random random(seed * 2654435761u + 1u);
    auto next = [&random, amplitude]() {
        const int64_t r = static_cast<int64_t>(random.next() >> 8) - (1 << 23); // +-2^23
        return static_cast<int32_t>((r * amplitude) >> 23);
    };
    for (int i = 0; i < n; ++i)
    {
        s.left[static_cast<size_t>(i)] = next();
        s.right[static_cast<size_t>(i)] = next();
    }
    return s;
}

inline Stereo impulse(int n, int32_t leftAmplitude, int32_t rightAmplitude, int at = 0)
{
    Stereo s(n);
    s.left[static_cast<size_t>(at)] = leftAmplitude;
    s.right[static_cast<size_t>(at)] = rightAmplitude;
    return s;
}

// Centre of mass (in samples) of x over [from, to).
inline double centroid(const std::vector<int32_t>& x, int from, int to)
{
    double weighted = 0.0;
    double total = 0.0;
    for (int i = from; i < to; ++i)
    {
        weighted += static_cast<double>(x[static_cast<size_t>(i)]) * i;
        total += x[static_cast<size_t>(i)];
    }
    return total != 0.0 ? weighted / total : -1.0;
}

inline double sum(const std::vector<int32_t>& x, int from, int to)
{
    double s = 0.0;
    for (int i = from; i < to; ++i)
        s += x[static_cast<size_t>(i)];
    return s;
}

inline double energy(const std::vector<int32_t>& x, int from, int to)
{
    double e = 0.0;
    for (int i = from; i < to; ++i)
        e += static_cast<double>(x[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
    return e;
}

inline int32_t peak(const std::vector<int32_t>& x, int from, int to)
{
    int32_t m = 0;
    for (int i = from; i < to; ++i)
        m = std::max(m, static_cast<int32_t>(std::abs(x[static_cast<size_t>(i)])));
    return m;
}

} // namespace qm::test
