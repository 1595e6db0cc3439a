// The period of a steady tone, for tests that check a pitch without a
// spectrum: the lag at which the signal best matches itself.
#pragma once

#include <cstddef>
#include <vector>

namespace qm::test {

// The lag in [minLag, maxLag] at which x, from `from` over `length`
// samples, best matches itself. Keep the range inside one octave: a tone
// matches itself at every multiple of its period too.
inline int periodOf(const std::vector<float>& x, size_t from, size_t length, int minLag, int maxLag)
{
    int best = minLag;
    double bestScore = -1.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (size_t i = from; i < from + length; ++i)
            sum += static_cast<double>(x[i]) * x[i + static_cast<size_t>(lag)];
        if (sum > bestScore)
        {
            bestScore = sum;
            best = lag;
        }
    }
    return best;
}

} // namespace qm::test
