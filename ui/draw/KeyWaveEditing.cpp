/*
 * Maps mouse positions in the drawing area to key samples and edits one key of kKeySamples signed
 * 8-bit samples. Edits are straight-line strokes between two positions and the shaping operations.
 * It also converts 16-bit engine samples to key samples. Values are limited to -127..127 by
 * clampSample and the end checks.
 */
#include "ui/draw/KeyWaveEditing.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace qm::ui {

namespace {
constexpr int kHalf = kKeySamples / 2;
constexpr double kSineAmplitude = 120.0;
constexpr int kSquareLevel = 110;
constexpr int kNormalizeTarget = 124;
constexpr int kWaveToKeyDivisor = 256; // engine samples are 16-bit, key samples 8-bit
constexpr int32_t kWaveFloor = -32767;

int8_t clampSample(int v) { return static_cast<int8_t>(std::max(-kSampleMax, std::min(kSampleMax, v))); }

// The negation of a sample that stays in range: -128 becomes 127.
int8_t negated(int8_t v) { return static_cast<int8_t>(std::min(-static_cast<int>(v), kSampleMax)); }
} // namespace

int sampleValueAt(double y, juce::Rectangle<int> area)
{
    const double centre = area.getY() + area.getHeight() / 2.0;
    // The centre maps to 0 and kDrawScale of the height above it to 127: in a 300-pixel area at y
    // 0, y 12 gives (150-12)/138 × 127 = 127; further out is clamped.
    const double scaled = (centre - y) / (kDrawScale * area.getHeight()) * kSampleMax;
    const long v = std::lround(scaled);
    return static_cast<int>(std::max<long>(-kSampleMax, std::min<long>(kSampleMax, v)));
}

int sampleIndexAt(double x, juce::Rectangle<int> area)
{
    if (area.getWidth() <= 0)
        return 0;
    // With width 256, x 100 pixels in gives 50; the negated test also sends NaN to index 0.
    const double j = (x - area.getX()) / area.getWidth() * kKeySamples;
    if (!(j > 0.0))
        return 0;
    return std::min(kKeySamples - 1, static_cast<int>(j));
}

void drawKeyLine(int8_t* key, int ja, int va, int jb, int vb)
{
    ja = std::max(0, std::min(kKeySamples - 1, ja));
    jb = std::max(0, std::min(kKeySamples - 1, jb));
    // A zero span writes only the end value.
    const int n = std::abs(jb - ja);
    if (n == 0)
    {
        key[jb] = clampSample(vb);
        return;
    }
    for (int t = 0; t <= n; ++t)
    {
        const int j = ja < jb ? ja + t : ja - t;
        // Integer division truncates toward zero: from (0, 0) to (4, 10) the samples are 0, 2, 5,
        // 7, 10, in either direction.
        key[j] = clampSample(va + t * (vb - va) / n);
    }
}

void applyWaveOperation(WaveOperation operation, int8_t* q)
{
    switch (operation)
    {
        case WaveOperation::sine:
            for (int i = 0; i < kKeySamples; ++i)
                q[i] = static_cast<int8_t>(
                    std::lround(std::sin(2.0 * juce::MathConstants<double>::pi * i / kKeySamples) * kSineAmplitude));
            break;
        case WaveOperation::saw:
            for (int i = 0; i < kKeySamples; ++i)
                q[i] = static_cast<int8_t>(kSampleMax - 2 * i);
            break;
        case WaveOperation::square:
            for (int i = 0; i < kKeySamples; ++i)
                q[i] = static_cast<int8_t>(i < kHalf ? kSquareLevel : -kSquareLevel);
            break;
        case WaveOperation::invert:
            for (int i = 0; i < kKeySamples; ++i)
                q[i] = negated(q[i]);
            break;
        case WaveOperation::smooth:
        {
            std::array<int8_t, kKeySamples> old {};
            std::copy(q, q + kKeySamples, old.begin());
            for (int i = 0; i < kKeySamples; ++i)
            {
                // A 1-2-1 average that wraps at the ends, read from a copy so new values don't
                // feed later ones; division truncates toward zero.
                const int before = old[static_cast<size_t>((i + kKeySamples - 1) % kKeySamples)];
                const int after = old[static_cast<size_t>((i + 1) % kKeySamples)];
                q[i] = static_cast<int8_t>((before + 2 * old[static_cast<size_t>(i)] + after) / 4);
            }
            break;
        }
        case WaveOperation::normalize:
        {
            // Starting at 1 leaves an all-zero key at zero; a peak of 62 scales every sample by
            // 124/62, doubling it.
            int peak = 1;
            for (int i = 0; i < kKeySamples; ++i)
                peak = std::max(peak, std::abs(static_cast<int>(q[i])));
            for (int i = 0; i < kKeySamples; ++i)
                q[i] = clampSample(q[i] * kNormalizeTarget / peak);
            break;
        }
        case WaveOperation::mirrorHalf:
            // Sample 127 takes the negation of sample 0 and sample 64 that of sample 63.
            for (int i = 0; i < kHalf; ++i)
                q[kKeySamples - 1 - i] = negated(q[i]);
            break;
    }
}

int8_t keySampleFromWave(int32_t sample)
{
    // Division truncates toward zero, so -32767 gives -127 and 32767 gives 127; -32768 would give
    // -128 and is pinned here instead.
    if (sample < kWaveFloor)
        return -kSampleMax;
    return static_cast<int8_t>(std::min(sample / kWaveToKeyDivisor, kSampleMax));
}

} // namespace qm::ui
