/*
 * Draws the shared display frame: a rounded fill in the display colour, with a one-pixel outline
 * drawn over it.
 */
#include "ui/views/ViewFrame.h"

#include "ui/look/Geometry.h"
#include "ui/look/Palette.h"

namespace qm::ui {

void drawViewFrame(juce::Graphics& g, juce::Rectangle<int> bounds, float corner, juce::Colour outline)
{
    g.setColour(Palette::display);
    g.fillRoundedRectangle(bounds.toFloat(), corner);
    g.setColour(outline);
    g.drawRoundedRectangle(movedAndShrunk(bounds, 0.5f, 1.0f), corner, 1.0f);
}

} // namespace qm::ui
