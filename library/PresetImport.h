// Importing presets from a file: our own bank and preset files, System
// Exclusive dumps (also inside MIDI files) and VST program and bank files.
// Nothing is written to disk.
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace qm {

// Most presets one import takes; the rest of a larger file is left out.
constexpr size_t kMaxImportPresets = 10000;

// Appends the presets found in `file` (a regular file of at most
// kMaxLibraryFileBytes) to `presets` and returns how many. `bankName` becomes
// the file's name without extension (or the "name=" of a bank file's bank
// section); `message` says what happened: "Cannot read file: REASON", "The
// file is empty", "The file is too short to hold a preset (N bytes)",
// "Unknown file format", "No compatible System Exclusive data found", "No
// presets found in FILE", "Only the first 10000 presets of FILE imported
// ..." or "N presets imported". Control characters in names, categories and
// references become spaces. Transient references that can be found from the
// file's folder are rewritten to the full path of the sample found.
int importFile(const juce::File& file, std::vector<Preset>& presets, juce::String& bankName, juce::String& message);

} // namespace qm
