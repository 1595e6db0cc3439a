#include "ui/views/WavePlotCache.h"

namespace qmui {

namespace {
constexpr float kClipInset = 2.0f;
} // namespace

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
    ig.reduceClipRegion(local.reduced(static_cast<int>(kClipInset)));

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
