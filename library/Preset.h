// One stored sound and one bank of sounds, as the library, the bank files and
// the host state hold them.
#pragma once

#include "params/ParamDefs.h"
#include "wavetables/WaveInterpolation.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace qm {

using PresetValues = std::array<float, qm::kNumParams>;

// The four default user key waves (ramp, square, pulse, sine).
const qm::UserWave& defaultUserWave();

struct Preset
{
    juce::String name;
    juce::String category;
    PresetValues values = qm::defaultParamValues(); // plain values, in slot order
    bool hasUserWave = false;                       // the user wavetable belongs to the sound
    qm::UserWave userWave = defaultUserWave();
    juce::String transientRef; // empty: no transient sample
    int transientRate = 0;     // Hz; 0 or less: the sample's own rate
    int transientRoot = 60;    // MIDI key; 0 or less: the sample's own root key
    int loopStart = 0;         // samples
    int loopEnd = 0;           // samples; a loop exists only when loopStart < loopEnd
    bool loopOn = false;
};

struct Bank
{
    juce::String name;
    bool isFactory = false; // built in and read-only
    juce::File bankFile;    // empty for factory banks
    std::vector<Preset> presets;
    // The file exists but could not be read, or did not read cleanly as bank
    // text: its presets are unknown, so the bank is never written over
    // (saving and renaming refuse). The reason says what was wrong.
    bool unreadable = false;
    juce::String unreadableReason;
};

} // namespace qm
