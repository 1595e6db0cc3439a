/*
 * Measures a rendered chord from note-on: the overall peak, the loudness of the held part through
 * integratedLoudness, and the tail after the release. A single pass over the samples tracks the
 * peak, the peak from the tail limit on, and the last sample at or above the -80 dBFS floor after
 * the release.
 */
#include "ChordMeasures.h"

#include "tools/cli/Loudness.h"

#include <algorithm>
#include <cmath>

namespace qm::cli {

namespace {

double toDbfs(double magnitude) { return magnitude > 1.0e-10 ? 20.0 * std::log10(magnitude) : -200.0; }

} // namespace

ChordMeasures measureChord(const std::vector<float>& left, const std::vector<float>& right, double rate,
                           double holdSeconds, double tailLimitSeconds)
{
    ChordMeasures m;
    const size_t n = std::min(left.size(), right.size());
    const auto release = std::min(n, static_cast<size_t>(holdSeconds * rate));
    const auto limit = std::min(n, release + static_cast<size_t>(tailLimitSeconds * rate));
    // The dBFS floor is converted to a linear magnitude once, so the loop compares samples
    // directly.
    const float floor = static_cast<float>(std::pow(10.0, kTailFloorDbfs / 20.0));
    float tailPeak = 0.0f;
    // Starting at the release makes tailSeconds 0 when nothing after it reaches the floor.
    size_t lastLoud = release;
    for (size_t i = 0; i < n; ++i)
    {
        const float magnitude = std::max(std::fabs(left[i]), std::fabs(right[i]));
        m.peak = std::max(m.peak, magnitude);
        if (i >= limit)
            tailPeak = std::max(tailPeak, magnitude);
        if (i >= release && magnitude >= floor)
            lastLoud = i + 1;
    }
    m.loudnessLufs = integratedLoudness(left, right, release, rate);
    m.tailDbfs = toDbfs(tailPeak);
    m.tailSeconds = static_cast<double>(lastLoud - release) / rate;
    // tailEnds is true when the last loud sample precedes the render's end.
    m.tailEnds = lastLoud < n;
    return m;
}

} // namespace qm::cli
