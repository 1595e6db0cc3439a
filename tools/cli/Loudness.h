// Loudness as hosts and streaming services meter it (ITU-R BS.1770): both
// channels through the K-weighting (a high shelf for the head, then the RLB
// high-pass), mean square per 400 ms block, blocks overlapping by 75 %,
// gated absolutely at -70 LUFS and relatively 10 LU below the mean of the
// blocks above that. Header-only so that the tests can check it directly.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qm::cli {

namespace loudness {

constexpr double kPi = 3.14159265358979323846;
// The filter design of BS.1770 re-derived for any rate: these give its
// published 48 kHz coefficients.
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kShelfBandExponent = 0.4996667741545416;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

constexpr double kBlockSeconds = 0.400;
constexpr double kHopSeconds = 0.100;
constexpr double kOffsetDb = -0.691;
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;
constexpr double kNone = -200.0;

inline double lufsOf(double power) { return power > 0.0 ? kOffsetDb + 10.0 * std::log10(power) : kNone; }

} // namespace loudness

// One biquad section: b0, b1, b2, a1, a2 (a0 normalised to 1).
using Biquad = std::array<double, 5>;

// The K-weighting's first stage: the head's high shelf.
inline Biquad kWeightingShelf(double rate)
{
    using namespace loudness;
    const double k = std::tan(kPi * kShelfHz / rate);
    const double vh = std::pow(10.0, kShelfGainDb / 20.0);
    const double vb = std::pow(vh, kShelfBandExponent);
    const double a0 = 1.0 + k / kShelfQ + k * k;
    return { (vh + vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / kShelfQ + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / kShelfQ + k * k) / a0 };
}

// The second stage: the RLB high-pass.
inline Biquad kWeightingHighPass(double rate)
{
    using namespace loudness;
    const double k = std::tan(kPi * kHighPassHz / rate);
    const double a0 = 1.0 + k / kHighPassQ + k * k;
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kHighPassQ + k * k) / a0 };
}

// The K-weighted signal's squares, both channels summed (each weighted 1).
inline std::vector<double> kWeightedPower(const std::vector<float>& left, const std::vector<float>& right,
                                          size_t length, double rate)
{
    const Biquad stages[] = { kWeightingShelf(rate), kWeightingHighPass(rate) };
    std::vector<double> power(length, 0.0);
    for (const auto* channel : { &left, &right })
    {
        double state[2][4] = {}; // x1, x2, y1, y2 per stage
        for (size_t i = 0; i < length; ++i)
        {
            double x = (*channel)[i];
            for (int s = 0; s < 2; ++s)
            {
                const auto& c = stages[s];
                auto& z = state[s];
                const double y = c[0] * x + c[1] * z[0] + c[2] * z[1] - c[3] * z[2] - c[4] * z[3];
                z[1] = z[0], z[0] = x, z[3] = z[2], z[2] = y;
                x = y;
            }
            power[i] += x * x;
        }
    }
    return power;
}

// Gated loudness of [0, length) of a stereo signal in LUFS; -200 when every
// block is below the absolute gate or the signal is shorter than one block.
inline double integratedLoudness(const std::vector<float>& left, const std::vector<float>& right, size_t length,
                                 double rate)
{
    using namespace loudness;
    length = std::min({ length, left.size(), right.size() });
    const auto block = static_cast<size_t>(kBlockSeconds * rate);
    const auto hop = static_cast<size_t>(kHopSeconds * rate);
    if (block == 0 || length < block)
        return kNone;
    const auto power = kWeightedPower(left, right, length, rate);
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= length; start += hop)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + block; ++i)
            sum += power[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    const auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        int count = 0;
        for (const double p : blocks)
            if (lufsOf(p) > gateLufs)
                sum += p, ++count;
        return count > 0 ? sum / count : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGateLufs);
    if (ungated <= 0.0)
        return kNone;
    return lufsOf(gatedMean(std::max(kAbsoluteGateLufs, lufsOf(ungated) + kRelativeGateLu)));
}

} // namespace qm::cli
