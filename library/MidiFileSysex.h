// The System Exclusive messages of a Standard MIDI File. In a file they are
// stored as events (F0, a variable-length count, the bytes) and may be split
// into packets continued by F7 events, so a plain byte scan would not see the
// manufacturer byte right after F0; this walks the tracks and rebuilds each
// message as it went over the wire.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm {

// True when the bytes begin with a MIDI file header ("MThd").
bool isMidiFile(const uint8_t* bytes, size_t size);

// Every System Exclusive message of every track, in file order, each as F0,
// its bytes and F7, one after another. Damaged or truncated tracks give the
// messages found before the damage.
std::vector<uint8_t> midiFileSysex(const uint8_t* bytes, size_t size);

} // namespace qm
