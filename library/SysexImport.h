// Presets from System Exclusive dumps of the original instrument: every
// message of its manufacturer holds blocks of 102 bytes, nibble-encoded,
// and each block carries two sounds (A and B) of which we take the eight
// semitone steps of the wavetable.
#pragma once

#include "library/Preset.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

// Scans the bytes for messages (F0, manufacturer byte, two more header
// bytes, payload, F7; a message without F7 runs to the end) and appends two
// presets per whole block, named "SysEx 001 A", "SysEx 001 B", ... counted
// anew in every message; at most `maxPresets`. Returns the number appended.
int importSysex(const uint8_t* bytes, size_t size, std::vector<Preset>& presets, size_t maxPresets = SIZE_MAX);

} // namespace qm
