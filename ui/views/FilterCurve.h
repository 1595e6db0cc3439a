// The filter display's frequency grid, decibel scale and caption.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace qm::ui {

constexpr int kResponsePoints = 120;
constexpr double kResponseRate = 44100.0;

// 20 Hz to 20 kHz, spaced logarithmically.
const std::array<double, kResponsePoints>& responseFrequencies();

// Plot y of a level in dB; the plot spans +24 dB (top) to -48 dB (bottom).
float decibelsToY(double decibels, juce::Rectangle<int> bounds);
// Plot x of a frequency in hertz.
float frequencyToX(double hz, juce::Rectangle<int> bounds);

// The corner frequency of the drawn response for a cutoff value: the
// filter's own cutoff scale.
double cutoffCornerHz(double cutoff);
// That frequency as the caption shows it: "9.70 kHz", "270 Hz".
juce::String cutoffText(float cutoff);
// The whole caption: filter kind, model, slope and cutoff.
juce::String filterCaption(bool analog, int model, int slope, float cutoff);

// The response curve for these filter settings as a path over the bounds.
juce::Path responsePath(int model, bool analog, int slope, double cutoff, double emphasis, juce::Rectangle<int> bounds);

} // namespace qm::ui
