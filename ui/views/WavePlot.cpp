#include "ui/views/WavePlot.h"

#include "ui/look/Palette.h"

#include <cmath>
#include <cstdlib>

namespace qmui {

namespace {

constexpr float kPlotWidthOfView = 0.56f;
constexpr float kSideMargins = 20.0f; // left margin 10 plus the same on the right
constexpr float kLeftMargin = 10.0f;
constexpr float kBaseFromBottom = 6.0f;
constexpr float kTopReserve = 20.0f; // room for the captions
constexpr float kAmplitudeOfHeight = 0.2f;
constexpr int kSampleStep = 2;
constexpr float kLastSampleIndex = 127.0f;
constexpr float kClipInset = 2.0f;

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

juce::Rectangle<float> plotClip(juce::Rectangle<int> bounds)
{
    return bounds.toFloat().reduced(kClipInset);
}

} // namespace

WavePlotGeometry WavePlotGeometry::forBounds(juce::Rectangle<int> bounds)
{
    const float x = static_cast<float>(bounds.getX());
    const float y = static_cast<float>(bounds.getY());
    const float w = static_cast<float>(bounds.getWidth());
    const float h = static_cast<float>(bounds.getHeight());
    WavePlotGeometry geo;
    geo.plotWidth = kPlotWidthOfView * w;
    geo.dx = (w - geo.plotWidth - kSideMargins) / static_cast<float>(kLastWave);
    geo.left = x + kLeftMargin;
    geo.base = y + h - kBaseFromBottom;
    const float usable = geo.base - (y + kTopReserve);
    geo.amplitude = kAmplitudeOfHeight * usable;
    geo.dy = (usable - 2.0f * geo.amplitude) / static_cast<float>(kLastWave);
    return geo;
}

int waveAtX(float x, float width)
{
    const float plotWidth = kPlotWidthOfView * width;
    const float dx = (width - plotWidth - kSideMargins) / static_cast<float>(kLastWave);
    if (!(dx > 0.0f))
        return 0; // a view too narrow to tell the waves apart
    const float i = std::round((x - (kLeftMargin + 0.5f * plotWidth)) / dx);
    return static_cast<int>(juce::jlimit(0.0f, static_cast<float>(kLastWave), i));
}

int rawPeak(const qm::WaveSet& set)
{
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
    stroke.colour = Palette::accentLight.withAlpha(wave > kFarWaves ? kFarAlpha
                                                                    : kNearAlphaBase + kNearAlphaRange * nearness);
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

bool WavePlotCache::Key::operator==(const Key& other) const
{
    return set == other.set && osc == other.osc && sub == other.sub && oscHovered == other.oscHovered
        && width == other.width && height == other.height && scale == other.scale;
}

void WavePlotCache::draw(juce::Graphics& g, std::shared_ptr<const qm::WaveSet> set, juce::Rectangle<int> bounds,
                         int osc, int sub, bool oscHovered)
{
    if (set == nullptr || bounds.isEmpty())
        return;
    Key wanted;
    wanted.set = set.get();
    wanted.osc = osc;
    wanted.sub = sub;
    wanted.oscHovered = oscHovered;
    wanted.width = bounds.getWidth();
    wanted.height = bounds.getHeight();
    wanted.scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (!(wanted == key) || !image.isValid())
    {
        const bool sameSet = holder.get() == set.get();
        holder = std::move(set);
        key = wanted;
        if (!sameSet)
            peak = rawPeak(*holder);
        rebuild(*holder, bounds);
    }
    // Scaled back by exactly the factor it was drawn at, so the renderer can
    // copy the pixels instead of resampling them.
    g.drawImageTransformed(image, juce::AffineTransform::scale(static_cast<float>(bounds.getWidth()) / static_cast<float>(image.getWidth()),
                                                               static_cast<float>(bounds.getHeight()) / static_cast<float>(image.getHeight()))
                                      .translated(static_cast<float>(bounds.getX()), static_cast<float>(bounds.getY())));
}

void WavePlotCache::rebuild(const qm::WaveSet& set, juce::Rectangle<int> bounds)
{
    ++rebuilds;
    const int pixelWidth = std::max(1, juce::roundToInt(static_cast<float>(bounds.getWidth()) * key.scale));
    const int pixelHeight = std::max(1, juce::roundToInt(static_cast<float>(bounds.getHeight()) * key.scale));
    image = juce::Image(juce::Image::ARGB, pixelWidth, pixelHeight, true, juce::SoftwareImageType());

    juce::Graphics ig(image);
    ig.addTransform(juce::AffineTransform::scale(static_cast<float>(pixelWidth) / static_cast<float>(bounds.getWidth()),
                                                 static_cast<float>(pixelHeight) / static_cast<float>(bounds.getHeight())));
    const juce::Rectangle<int> local(bounds.getWidth(), bounds.getHeight());
    ig.reduceClipRegion(plotClip(local).toNearestInt());

    const WavePlotGeometry geometry = WavePlotGeometry::forBounds(local);
    const float k = geometry.amplitude / static_cast<float>(peak);
    const int hover = key.oscHovered ? key.osc : -1;
    for (int i = kLastWave; i >= 0; --i) // wave 0 last, in front
    {
        const WaveStroke stroke = waveStroke(i, key.osc, key.sub, -1, hover);
        ig.setColour(stroke.colour);
        ig.strokePath(wavePath(set, i, geometry, k), juce::PathStrokeType(stroke.width));
    }
}

} // namespace qmui
