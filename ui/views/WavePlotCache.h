// The wave display's plot kept as images, so it is drawn again only when
// what it shows changes.
#pragma once

#include "ui/views/WavePlot.h"

#include <array>
#include <memory>

namespace qm::ui {

// The plot kept in layers of eight neighbouring waves, each an image in device
// pixels covering only its waves. A layer holding the live or the hovered wave
// is stroked afresh instead, so those waves lie in their place in the stack:
// the waves in front still cover them. The images are drawn again only when
// the set, the chosen or sub wave, the size or the scale change.
class WavePlotCache
{
public:
    struct Key
    {
        const qm::WaveSet* set = nullptr;
        int osc = -1;
        int sub = -1;
        int width = 0;
        int height = 0;
        float scale = 0.0f;
        bool operator==(const Key& other) const;
    };

    // Draws the plot over the bounds, back to front, rebuilding the layers
    // first if needed; live and hover are -1 when there is none.
    void draw(juce::Graphics& g, std::shared_ptr<const qm::WaveSet> set, juce::Rectangle<int> bounds, int osc, int sub,
              int live, int hover);

    int getPeak() const { return peak; }
    int getRebuildCount() const { return rebuilds; }

    static constexpr int kLayerWaves = 8;
    static constexpr int kLayers = kPlotWaves / kLayerWaves;

private:
    struct Layer
    {
        juce::Image image;
        juce::Rectangle<int> pixels; // the image's place in device pixels of the view
    };

    void rebuild(const qm::WaveSet& set, juce::Rectangle<int> bounds);
    void strokeLayer(juce::Graphics& g, const qm::WaveSet& set, int layer, const WavePlotGeometry& geometry, float k,
                     int live, int hover) const;

    std::shared_ptr<const qm::WaveSet> holder; // keeps the keyed set alive
    Key key;
    std::array<Layer, kLayers> layers;
    bool built = false;
    int peak = 1;
    int rebuilds = 0;
};

} // namespace qm::ui
