// Finding the stored sound a command line names: a library preset or the
// first preset of a file.
#pragma once

#include "library/Preset.h"
#include "library/SoundLibrary.h"

#include <string>

namespace qm::cli {

// "N:M": preset M of bank N of the library. False with a one-line problem.
bool findLibraryPosition(const SoundLibrary& library, const std::string& position, int& bank, int& index,
                         std::string& problem);
bool findLibraryPreset(const SoundLibrary& library, const std::string& position, Preset& preset, std::string& problem);

// The first preset of a bank or preset file. False with a one-line problem.
bool readFirstPreset(const std::string& path, Preset& preset, std::string& problem);

// A transient reference typed on the command line, by one rule for every
// command: a path relative to the current folder becomes absolute when a
// file is there (a disk image's "#ENTRY" kept); anything else is left for
// the library to resolve (the transients folder, then a search by name).
juce::String commandLineTransientRef(const std::string& ref);

// A bank index given on the command line; false when it is not a whole
// number naming a bank of the library.
bool parseBankIndex(const SoundLibrary& library, const std::string& text, int& bank);

} // namespace qm::cli
