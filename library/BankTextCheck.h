// Whether the bytes of a user's bank file are bank text as this program
// writes it. The reader takes anything and skips what it does not know; a
// bank that needed skipping is not written back, so nothing it held is lost.
#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace qm {

// Empty when the bytes are clean bank text: well-formed UTF-8 without zero
// bytes or control characters other than tab and line ends, the magic line
// first, and then only "[bank]" and "[preset]" lines, "key=value" lines and
// blank lines. Otherwise what is wrong, with the line it is on. Empty files
// are clean (an empty bank).
juce::String bankTextProblem(std::string_view bytes);

} // namespace qm
