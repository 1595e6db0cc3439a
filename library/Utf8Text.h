// Text from bytes that claim to be UTF-8 but may not be (files and host
// state from anywhere). JUCE strings assume well-formed UTF-8: a lead byte
// without its continuation bytes makes them read past the end of the text,
// so every such byte sequence is replaced before a string is made.
#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace qm {

// Well-formed sequences are kept; each byte that does not start one, and
// every zero byte, becomes U+FFFD.
juce::String decodeUtf8(std::string_view bytes);

// Length of the well-formed sequence starting at byte `i`, or 0. Overlong
// forms, surrogates, zero bytes and code points above U+10FFFF are not well
// formed.
size_t utf8SequenceLength(std::string_view bytes, size_t i);

} // namespace qm
