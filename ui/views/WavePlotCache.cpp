/*
 * Keeps the wave plot as device-pixel images, one per layer of eight waves. draw builds a key from
 * the set, the chosen and sub waves, the size and the pixel scale. On a mismatch it calls rebuild,
 * then composites the layers from back to front. Live and hover stay out of the key; the layer
 * holding either is stroked directly instead.
 */
#include "ui/views/WavePlotCache.h"

namespace qm::ui {

namespace {
constexpr float kClipInset = 2.0f;
constexpr float kStrokeRoom = 3.0f; // half the widest stroke and a pixel of antialiasing

// The local area the waves of a layer can reach.
juce::Rectangle<float> layerArea(int layer, const WavePlotGeometry& geometry)
{
    // Layer 2, for example, covers waves 16..23; its box spans from wave 16's lower left to wave
    // 23's upper right.
    const int front = layer * WavePlotCache::kLayerWaves;
    const int back = front + WavePlotCache::kLayerWaves - 1;
    const float left = geometry.waveX(front);
    const float right = geometry.waveX(back) + geometry.plotWidth;
    const float top = geometry.waveY(back) - geometry.amplitude;
    const float bottom = geometry.waveY(front) + geometry.amplitude;
    return juce::Rectangle<float>::leftTopRightBottom(left, top, right, bottom).expanded(kStrokeRoom);
}
} // namespace

bool WavePlotCache::Key::operator==(const Key& other) const
{
    return set == other.set && osc == other.osc && sub == other.sub && width == other.width && height == other.height
        && scale == other.scale;
}

void WavePlotCache::draw(juce::Graphics& g, std::shared_ptr<const qm::WaveSet> set, juce::Rectangle<int> bounds,
                         int osc, int sub, int live, int hover)
{
    if (set == nullptr || bounds.isEmpty())
        return;
    Key wanted;
    wanted.set = set.get();
    wanted.osc = osc;
    wanted.sub = sub;
    wanted.width = bounds.getWidth();
    wanted.height = bounds.getHeight();
    wanted.scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (!(wanted == key) || !built)
    {
        // This is compared before holder is replaced, so the peak is scanned again only for a new
        // set. Holding the set also stops another set from reusing its address and matching the
        // key.
        const bool sameSet = holder.get() == set.get();
        holder = std::move(set);
        // The key and the peak must be set before rebuild, because strokeLayer reads the chosen
        // and sub waves from the key and rebuild scales by the peak.
        key = wanted;
        if (!sameSet)
            peak = rawPeak(*holder);
        rebuild(*holder, bounds);
    }

    const juce::Rectangle<int> local(bounds.getWidth(), bounds.getHeight());
    const WavePlotGeometry geometry = WavePlotGeometry::forBounds(local);
    const float k = geometry.amplitude / static_cast<float>(peak);
    // A wave belongs to layer wave / 8, so live wave 19 makes layer 2 stroked directly; -1 belongs
    // to no layer.
    const auto holds = [](int layer, int wave) { return wave >= 0 && wave / kLayerWaves == layer; };

    const juce::Graphics::ScopedSaveState saved(g);
    g.setOrigin(bounds.getPosition());
    g.reduceClipRegion(local.reduced(static_cast<int>(kClipInset)));
    for (int layer = kLayers - 1; layer >= 0; --layer) // wave 0's layer last, in front
    {
        if (holds(layer, live) || holds(layer, hover))
        {
            strokeLayer(g, *holder, layer, geometry, k, live, hover);
            continue;
        }
        const Layer& cached = layers[static_cast<size_t>(layer)];
        if (!cached.image.isValid())
            continue;
        // Scaled back by exactly the factor it was drawn at, so the renderer
        // can copy the pixels instead of resampling them; at full opacity,
        // whatever colour a stroked layer left behind.
        g.setOpacity(1.0f);
        const float inverse = 1.0f / key.scale;
        // With scale 2 and an image placed at device x 40, the image's left edge lands at logical
        // x 20.
        g.drawImageTransformed(
            cached.image,
            juce::AffineTransform::scale(inverse).translated(static_cast<float>(cached.pixels.getX()) * inverse,
                                                             static_cast<float>(cached.pixels.getY()) * inverse));
    }
}

void WavePlotCache::strokeLayer(juce::Graphics& g, const qm::WaveSet& set, int layer, const WavePlotGeometry& geometry,
                                float k, int live, int hover) const
{
    const int front = layer * kLayerWaves;
    // Back wave first, so the layer's front waves cover it.
    for (int i = front + kLayerWaves - 1; i >= front; --i)
    {
        const WaveStroke stroke = waveStroke(i, key.osc, key.sub, live, hover);
        g.setColour(stroke.colour);
        g.strokePath(wavePath(set, i, geometry, k), juce::PathStrokeType(stroke.width));
    }
}

void WavePlotCache::rebuild(const qm::WaveSet& set, juce::Rectangle<int> bounds)
{
    ++rebuilds;
    built = true;
    const juce::Rectangle<int> local(bounds.getWidth(), bounds.getHeight());
    const WavePlotGeometry geometry = WavePlotGeometry::forBounds(local);
    const float k = geometry.amplitude / static_cast<float>(peak);
    const auto clip = local.toFloat().reduced(kClipInset);
    for (int layer = 0; layer < kLayers; ++layer)
    {
        Layer& target = layers[static_cast<size_t>(layer)];
        const auto area = layerArea(layer, geometry).getIntersection(clip);
        // Example: a logical box from x 9.5 to 100.25 at scale 2 becomes device pixels 19 to 201,
        // rounded outward.
        target.pixels = (area * key.scale).getSmallestIntegerContainer();
        if (target.pixels.isEmpty())
        {
            // A layer clipped away entirely keeps no image, and draw skips it.
            target.image = {};
            continue;
        }
        target.image = juce::Image(juce::Image::ARGB, target.pixels.getWidth(), target.pixels.getHeight(), true,
                                   juce::SoftwareImageType());
        juce::Graphics ig(target.image);
        // Logical points are scaled to device pixels and shifted so the layer's box starts at the
        // image's corner; the clip below stays in logical coordinates, as in draw.
        ig.addTransform(juce::AffineTransform::scale(key.scale).translated(static_cast<float>(-target.pixels.getX()),
                                                                           static_cast<float>(-target.pixels.getY())));
        ig.reduceClipRegion(local.reduced(static_cast<int>(kClipInset)));
        // Cached images never carry live or hover highlights, since draw strokes those layers
        // itself.
        strokeLayer(ig, set, layer, geometry, k, -1, -1);
    }
}

} // namespace qm::ui
