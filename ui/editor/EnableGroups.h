// Groups of controls that are greyed out together while what they shape is
// switched off (an effect, the analog oscillator, the arpeggiator, ...).
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace qm::ui {

enum class EnableGroup
{
    analogOscillator,
    chorus,
    delay,
    reverb,
    arpeggiator,
    unison,
    subWaves,
    glide
};

constexpr int kEnableGroups = 8;

// Every group, in the order the editor evaluates them.
constexpr std::array<EnableGroup, kEnableGroups> kAllEnableGroups {
    EnableGroup::analogOscillator, EnableGroup::chorus, EnableGroup::delay,    EnableGroup::reverb,
    EnableGroup::arpeggiator,      EnableGroup::unison, EnableGroup::subWaves, EnableGroup::glide
};

// Whether the group's controls do anything with the current parameter values.
bool isGroupEnabled(EnableGroup group, juce::AudioProcessorValueTreeState& tree);

// Alpha of a control that is enabled or greyed out.
constexpr float kEnabledAlpha = 1.0f;
constexpr float kDisabledAlpha = 0.45f;

} // namespace qm::ui
