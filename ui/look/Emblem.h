// The emblem and the chrome title lettering of the panel's header and the
// about page.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm::ui {

// The emblem, centred in the largest square that fits the rectangle.
void drawEmblem(juce::Graphics& g, float x, float y, float w, float h);

// Chrome-style title lettering, fitted left-aligned into the rectangle.
void drawTitleText(juce::Graphics& g, const juce::String& text, int x, int y, float w, float h, float size);

// The left end of the header band: emblem, title lettering and the subtitle
// with the release number.
void drawHeaderTitle(juce::Graphics& g);

} // namespace qm::ui
