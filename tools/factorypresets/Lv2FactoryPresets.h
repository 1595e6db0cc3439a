// The factory library as LV2 presets of the plug-in's bundle. Each preset's
// state is the chunk the processor keeps with a project after choosing that
// sound in the library, and its port values are the values the sound's
// parameters then hold, so a host loading the preset plays exactly that
// sound and its controls show it. Labels name the bank
// ("Bank: Sound") because hosts list presets in one flat menu; hosts that
// group presets get the bank as pset:bank as well.
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace qm::lv2 {

// The bundle's preset file, referred to by every preset in the manifest.
constexpr const char* kPresetFileName = "presets.ttl";

struct PresetTurtle
{
    juce::String manifestEntries; // banks and presets: labels, with the state in kPresetFileName
    juce::String presetFile;      // the whole of kPresetFileName
    int presetCount = 0;
};

PresetTurtle writeFactoryPresets(const std::vector<Bank>& banks, const juce::String& pluginUri);

juce::String presetUri(const juce::String& pluginUri, int bank, int index);
juce::String presetLabel(const Bank& bank, const Preset& preset);

// Text as a Turtle string literal, quotes included.
juce::String turtleString(const juce::String& text);

} // namespace qm::lv2
