// An in-place radix-2 FFT for measuring rendered audio: the preset QA and the
// sound tests. Not for the audio path (it is neither fast nor allocation-free).
#pragma once

#include <complex>
#include <cstddef>
#include <utility>
#include <vector>

namespace qm::cli {

// data.size() must be a power of two.
inline void fft(std::vector<std::complex<double>>& data)
{
    constexpr double kPi = 3.14159265358979323846;
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) // bit-reversed order
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k, w *= step)
            {
                const auto u = data[i + k];
                const auto v = data[i + k + len / 2] * w;
                data[i + k] = u + v;
                data[i + k + len / 2] = u - v;
            }
        }
    }
}

} // namespace qm::cli
