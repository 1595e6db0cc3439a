// Names, categories and sample references are single lines of bank text: a
// line break inside one would start a new line (a new key, even a new
// preset) when the bank is read back.
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

// The text with every control character (C0, DEL, C1, and the Unicode line
// and paragraph separators) replaced by a space; other text unchanged.
juce::String withoutControlCharacters(const juce::String& text);

} // namespace qm
