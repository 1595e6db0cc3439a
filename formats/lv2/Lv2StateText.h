// The processor's state as the LV2 plug-in stores it: JUCE's base-64 text,
// "size.characters" (the form earlier versions wrote, which projects and
// the factory presets hold). Read from a project or preset file, the text
// is outside input.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace qm::lv2 {

juce::String encodeStateText(const juce::MemoryBlock& state);

// The state in the text, read up to `length` characters or the first NUL;
// nothing when the text is no state: no size before the dot, a size that is
// not a plain number, that the characters after it cannot carry, or above
// kLargestState, or characters outside ASCII.
std::optional<juce::MemoryBlock> decodeStateText(const char* text, size_t length);

constexpr size_t kLargestState = size_t { 64 } << 20;

} // namespace qm::lv2
