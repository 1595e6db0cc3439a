// Texts of knob values and the reading of typed values.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qm::ui {

// Decimals a continuous row shows: fewer for wide ranges.
int decimalsForRange(float min, float max);

// The value text of a knob while it is hovered or dragged: the parameter's
// own text for integer, switch and choice rows; for continuous rows the plain
// value with range-dependent decimals and the unit label, if any.
juce::String knobValueText(int row, const juce::RangedAudioParameter& parameter);
juce::String continuousValueText(float plain, float min, float max, const juce::String& unit);

// The transient's root key as a note name ("C4" is key 60) and its sample
// rate ("22050 Hz").
juce::String keyNameText(int key);
juce::String sampleRateText(int hz);

// A typed value: the text read as a number (anything else reads as 0),
// clamped to the range.
float typedValue(const juce::String& text, float min, float max);

} // namespace qm::ui
