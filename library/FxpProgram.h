// One program chunk of a VST program or bank file ("CcnK" header, big-endian
// fields): its name, its values in either layout, a category guessed from
// them and, in the chunk layout, the transient sample it names.
#pragma once

#include "library/Preset.h"

#include <cstddef>
#include <cstdint>

namespace qm {

enum class FxpChunkKind
{
    notAChunk,   // no chunk header here (the result is 0)
    notAProgram, // a chunk of another kind, skipped by its size
    damaged,     // a program chunk whose opaque data is unusable: name cleared
    program,     // a program, read into the preset
};

// Reads the chunk at `bytes` (with `available` bytes up to the end of the
// data) into `preset`. Returns the number of bytes the chunk occupies, or 0
// when no whole chunk starts here. A program with a blank name is named
// "Imported"; chunks that are no program leave the preset untouched.
size_t readFxpProgram(const uint8_t* bytes, size_t available, Preset& preset, FxpChunkKind* kind = nullptr);

} // namespace qm
