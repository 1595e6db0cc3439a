#include "tools/cli/WavetablePicture.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 540;
constexpr int kWaveWidth = 448; // pixels per cycle
constexpr int kStepX = 3;       // shift per wave towards the back
constexpr int kStepY = 5;
constexpr int kAmplitude = 72; // pixels for a sample of 32768
constexpr int kMargin = 16;
constexpr uint32_t kBackground = 0x101418;

uint32_t mix(uint32_t a, uint32_t b, double t)
{
    auto channel = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1.0 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<uint32_t>(std::lround(x)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Front waves bright, back waves dim; the four fixed waves stand out in amber.
uint32_t waveColour(int wave)
{
    if (wave >= 60)
        return mix(0xFFB040, 0x806020, (wave - 60) / 3.0);
    return mix(0x7FF0FF, 0x2850A0, wave / 59.0);
}

double sampleAt(const int32_t* wave, double position)
{
    const int i = static_cast<int>(position);
    const double f = position - i;
    const double a = wave[i & 127];
    const double b = wave[(i + 1) & 127];
    const double v = a + (b - a) * f;
    return std::clamp(v, -40000.0, 40000.0);
}

} // namespace

RgbImage drawWavetable(const int32_t (&waves)[64][128])
{
    RgbImage image(kWidth, kHeight, kBackground);
    const double scale = static_cast<double>(kAmplitude) / 32768.0;

    for (int w = 63; w >= 0; --w)
    {
        const int left = kMargin + w * kStepX;
        const int zeroY = kHeight - kMargin - kAmplitude - w * kStepY;
        const int bandBottom = zeroY + kAmplitude;
        const uint32_t colour = waveColour(w);
        int previousY = -1;
        for (int x = 0; x < kWaveWidth; ++x)
        {
            // The last column reaches sample 127 exactly, so the cycle is drawn whole.
            const double position = x * 127.0 / (kWaveWidth - 1);
            const int y = zeroY - static_cast<int>(std::lround(sampleAt(waves[w], position) * scale));
            // Hide the waves behind, below this one's curve.
            for (int yy = y + 1; yy <= bandBottom; ++yy)
                image.set(left + x, yy, kBackground);
            const int from = previousY < 0 ? y : std::min(previousY, y);
            const int to = previousY < 0 ? y : std::max(previousY, y);
            for (int yy = from; yy <= to; ++yy)
                image.set(left + x, yy, colour);
            previousY = y;
        }
    }
    return image;
}

} // namespace qm
