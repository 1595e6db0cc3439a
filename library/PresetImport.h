// Importing presets from a file: our own bank and preset files, System
// Exclusive dumps (also inside MIDI files) and VST program and bank files.
// Nothing is written to disk.
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <vector>

// Appends the presets found in `file` to `presets` and returns how many.
// `bankName` becomes the file's name without extension (or the "name=" of a
// bank file's bank section); `message` says what happened: "Cannot read
// file", "Unknown file format", "No compatible System Exclusive data found",
// "N presets imported", or nothing when a known format held no preset.
// Transient references that can be found from the file's folder are
// rewritten to the full path of the sample found.
int importFile(const juce::File& file, std::vector<Preset>& presets, juce::String& bankName, juce::String& message);
