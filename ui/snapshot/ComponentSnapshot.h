// Offscreen pictures of editor components: software rendering into an image,
// no window and no display needed.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::ui {

constexpr float kMinZoom = 0.5f;
constexpr float kMaxZoom = 2.5f;

// The component and its children painted at zoom times their size over a
// background colour (transparent when the colour is transparent).
juce::Image renderComponent(juce::Component& component, float zoom, juce::Colour background);

// Writes the image as PNG through a temporary file beside the target, so a
// failure leaves no partial file. False with a message on failure.
bool writePng(const juce::Image& image, const juce::File& target, juce::String& problem);

} // namespace qm::ui
