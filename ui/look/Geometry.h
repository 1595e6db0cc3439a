// Small rectangle helpers shared by the drawing code.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace qm::ui {

// The bounds moved right and down by move and made shrink smaller in width
// and height (never below zero): move 0.5 / shrink 1 puts a 1-unit outline
// on the pixel grid, move 1 / shrink 2 keeps a 1-unit margin.
inline juce::Rectangle<float> movedAndShrunk(juce::Rectangle<int> bounds, float move, float shrink)
{
    return { static_cast<float>(bounds.getX()) + move, static_cast<float>(bounds.getY()) + move,
             std::max(0.0f, static_cast<float>(bounds.getWidth()) - shrink),
             std::max(0.0f, static_cast<float>(bounds.getHeight()) - shrink) };
}

} // namespace qm::ui
