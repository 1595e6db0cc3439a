// Registration of the parameter table with JUCE's parameter tree.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qm {

constexpr int kParameterVersionHint = 1;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// The host parameter of one row, as the layout holds it.
std::unique_ptr<juce::RangedAudioParameter> createParameter(int row);

// The plain value a row's parameter holds once set to value through the
// host's 0..1 scale (stepped, clamped, snapped as the parameter does).
float valueAsHeld(const juce::RangedAudioParameter& parameter, float value);

// Skew of a continuous row: rows with a centre value put it at the middle of
// the control; all others are linear.
float parameterSkew(int row);

} // namespace qm
