// Registration of the parameter table with JUCE's parameter tree.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qm {

constexpr int kParameterVersionHint = 1;

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Skew of a continuous row: rows with a centre value put it at the middle of
// the control; all others are linear.
float parameterSkew(int row);

} // namespace qm
