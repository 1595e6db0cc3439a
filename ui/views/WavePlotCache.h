// The wave display's plot kept as an image, so it is drawn again only when
// what it shows changes.
#pragma once

#include "ui/views/WavePlot.h"

#include <memory>

namespace qmui {

// The plot without the live and hovered waves, kept as an image in device
// pixels. It is drawn again only when the set, the chosen or sub wave, a hover
// over the chosen wave, the size or the scale change.
class WavePlotCache
{
public:
    struct Key
    {
        const qm::WaveSet* set = nullptr;
        int osc = -1;
        int sub = -1;
        bool oscHovered = false;
        int width = 0;
        int height = 0;
        float scale = 0.0f;
        bool operator==(const Key& other) const;
    };

    // Draws the cached plot over the bounds, rebuilding it first if needed.
    void draw(juce::Graphics& g, std::shared_ptr<const qm::WaveSet> set, juce::Rectangle<int> bounds, int osc, int sub,
              bool oscHovered);

    int getPeak() const { return peak; }
    int getRebuildCount() const { return rebuilds; }

private:
    void rebuild(const qm::WaveSet& set, juce::Rectangle<int> bounds);

    std::shared_ptr<const qm::WaveSet> holder; // keeps the keyed set alive
    Key key;
    juce::Image image;
    int peak = 1;
    int rebuilds = 0;
};

} // namespace qmui
