// Presets from VST program (FXP) and bank (FXB) files, recognised by their
// "CcnK" header: a single program, a bank of programs, or a bank stored as
// one opaque chunk that holds program chunks of its own.
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

// True when the bytes begin with the chunk header of a VST file.
bool isVstPresetFile(const uint8_t* bytes, size_t size);

// Appends the programs of the file and returns how many. A single program
// without a name of its own is named `fileName`. In banks, damaged programs
// and stray bytes are skipped up to the next program header. At most
// `maxPresets` are appended.
int importVstPresets(const uint8_t* bytes, size_t size, const juce::String& fileName, std::vector<Preset>& presets,
                     size_t maxPresets = SIZE_MAX);

} // namespace qm
