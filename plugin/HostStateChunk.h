// The state a host keeps with its project: the whole sound as one preset in
// the bank text format, with the library position it came from. The
// processor writes it for hosts; the LV2 preset generator writes the same
// chunk for every factory sound, so a preset loads exactly what choosing the
// sound in the library loads.
#pragma once

#include "library/LibraryPosition.h"
#include "library/Preset.h"

#include <juce_core/juce_core.h>

// The tag of the chunk's one XML element.
constexpr const char* kHostStateTag = "Quenmora";

void writeHostStateChunk(const Preset& sound, LibraryPosition position, juce::MemoryBlock& destData);
