// The factory library as VST3 preset files (".vstpreset"), one per sound,
// for the preset folders VST3 hosts list (on Linux
// /usr/share/vst3/presets/<vendor>/<plug-in>/ and the user's
// ~/.vst3/presets/...). Each file carries the sound's host state chunk as
// the component state, so loading it is the same as a project restoring
// that sound; the plug-in keeps its single program.
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace qm::vst3 {

// A preset file: the header ("VST3", version 1, the component's class ID
// as 32 hex digits, the offset of the chunk list), the component state,
// and the chunk list naming it ("Comp", offset, size). Little-endian.
juce::MemoryBlock presetFile(const juce::String& classId, const juce::MemoryBlock& componentState);

// "Bank - Sound", made a legal file name; the file name is the label hosts show.
juce::String presetFileName(const Bank& bank, const Preset& preset);

// Writes every factory sound into `folder` (created when missing), after
// removing the preset files a previous run left there. Returns the number
// written, or -1 when a file could not be written.
int writeFactoryPresetFiles(const std::vector<Bank>& banks, const juce::String& classId, const juce::File& folder);

} // namespace qm::vst3
