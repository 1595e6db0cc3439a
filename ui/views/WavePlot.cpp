/*
 * Lays out the stacked plot and builds each wave's path and stroke. forBounds turns a view's size
 * into per-wave offsets, and wavePath traces one wave at those offsets with a scale the caller
 * derives from rawPeak. waveAtX inverts the horizontal layout for mouse picking, and waveStroke
 * picks each wave's highlight.
 */
#include "ui/views/WavePlot.h"

#include "ui/look/Palette.h"

#include <cmath>
#include <cstdlib>

namespace qm::ui {

namespace {

constexpr float kPlotWidthOfView = 0.56f;
constexpr float kSideMargins = 20.0f; // left margin 10 plus the same on the right
constexpr float kLeftMargin = 10.0f;
constexpr float kBaseFromBottom = 6.0f;
constexpr float kTopReserve = 20.0f; // room for the captions
constexpr float kAmplitudeOfHeight = 0.2f;
constexpr int kSampleStep = 2;
constexpr float kLastSampleIndex = 127.0f;

// The farthest waves fade to a constant level; nearer ones grow brighter.
constexpr int kFarWaves = 59;
constexpr float kFarAlpha = 0.22f;
constexpr float kNearAlphaBase = 0.13f;
constexpr float kNearAlphaRange = 0.25f;
constexpr float kChosenWidth = 2.4f;
constexpr float kSubWidth = 1.8f;
constexpr float kLiveWidth = 1.6f;
constexpr float kLiveAlpha = 0.9f;
constexpr float kHoverWidth = 1.8f;

} // namespace

WavePlotGeometry WavePlotGeometry::forBounds(juce::Rectangle<int> bounds)
{
    const float x = static_cast<float>(bounds.getX());
    const float y = static_cast<float>(bounds.getY());
    const float w = static_cast<float>(bounds.getWidth());
    const float h = static_cast<float>(bounds.getHeight());
    WavePlotGeometry geo;
    geo.plotWidth = kPlotWidthOfView * w;
    // Example: width 400 gives a 224-wide plot and dx = (400 - 224 - 20) / 63 ≈ 2.48, so wave 63's
    // plot ends at 10 + 156 + 224 = 390, also 10 from the right edge.
    geo.dx = (w - geo.plotWidth - kSideMargins) / static_cast<float>(kLastWave);
    geo.left = x + kLeftMargin;
    geo.base = y + h - kBaseFromBottom;
    const float usable = geo.base - (y + kTopReserve);
    geo.amplitude = kAmplitudeOfHeight * usable;
    // The back wave's top meets the caption reserve exactly. With height 200 the usable height is
    // 174, amplitude is 34.8 and dy is 104.4 / 63, so wave 63 peaks at 194 - 34.8 - 104.4 - 34.8 =
    // 20.
    geo.dy = (usable - 2.0f * geo.amplitude) / static_cast<float>(kLastWave);
    return geo;
}

int waveAtX(float x, float width)
{
    const float plotWidth = kPlotWidthOfView * width;
    const float dx = (width - plotWidth - kSideMargins) / static_cast<float>(kLastWave);
    if (!(dx > 0.0f))
        return 0; // a view too narrow to tell the waves apart
    // Uses forBounds' layout for bounds at x 0, measured from each plot's centre. With width 400,
    // x 134.4 gives round(12.4 / 2.48) = 5. Widths under about 45.5 make dx negative.
    const float i = std::round((x - (kLeftMargin + 0.5f * plotWidth)) / dx);
    return static_cast<int>(juce::jlimit(0.0f, static_cast<float>(kLastWave), i));
}

int rawPeak(const qm::WaveSet& set)
{
    // Starting at 1 keeps a silent set from giving callers a zero divisor.
    int peak = 1;
    for (const auto& wave : set.raw)
        for (const int16_t sample : wave)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

juce::Path wavePath(const qm::WaveSet& set, int wave, const WavePlotGeometry& geometry, float k)
{
    const float x0 = geometry.waveX(wave);
    const float y0 = geometry.waveY(wave);
    juce::Path path;
    path.preallocateSpace(3 * qm::kRawWaveLength / kSampleStep + 3);
    for (int j = 0; j < qm::kRawWaveLength; j += kSampleStep)
    {
        const float px = x0 + static_cast<float>(j) * geometry.plotWidth / kLastSampleIndex;
        const float py = y0 - static_cast<float>(set.raw[wave][j]) * k;
        if (j == 0)
            path.startNewSubPath(px, py);
        else
            path.lineTo(px, py);
    }
    return path;
}

WaveStroke waveStroke(int wave, int osc, int sub, int live, int hover)
{
    WaveStroke stroke;
    const float nearness = 1.0f - static_cast<float>(wave) / static_cast<float>(kLastWave);
    stroke.colour =
        Palette::accentLight.withAlpha(wave > kFarWaves ? kFarAlpha : kNearAlphaBase + kNearAlphaRange * nearness);
    // Later checks override earlier ones: hover beats the chosen wave, which beats the live and
    // sub waves. An unhighlighted wave 10 gets alpha 0.13 + 0.25 × 0.84 ≈ 0.34.
    if (sub >= 0 && wave == sub)
        stroke = { Palette::orange, kSubWidth };
    if (wave == osc)
        stroke = { Palette::accent, kChosenWidth };
    else if (wave == live)
        stroke = { Palette::pink.withAlpha(kLiveAlpha), kLiveWidth };
    if (wave == hover)
        stroke = { Palette::white, kHoverWidth };
    return stroke;
}

} // namespace qm::ui
