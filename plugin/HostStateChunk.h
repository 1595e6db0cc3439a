// The state a host keeps with its project: the whole sound as one preset in
// the bank text format, with the library position it came from and the names
// it is found by again. The processor writes it for hosts; the factory preset
// generator writes the same chunk for every factory sound, so a preset loads
// exactly what choosing the sound in the library loads.
#pragma once

#include "library/LibraryPosition.h"
#include "library/Preset.h"

#include <juce_core/juce_core.h>

namespace qm {

// The tag of the chunk's one XML element.
constexpr const char* kHostStateTag = "Quenmora";

// The chunk's element; the processor adds what else an instance keeps.
juce::XmlElement hostStateElement(const Preset& sound, const LibraryPlace& place);

void writeHostStateChunk(const Preset& sound, const LibraryPlace& place, juce::MemoryBlock& destData);

} // namespace qm
