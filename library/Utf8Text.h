// Text from bytes that claim to be UTF-8 but may not be (files and host
// state from anywhere). JUCE strings assume well-formed UTF-8: a lead byte
// without its continuation bytes makes them read past the end of the text,
// so every such byte sequence is replaced before a string is made.
#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

// Well-formed sequences are kept; each byte that does not start one, and
// every zero byte, becomes U+FFFD.
juce::String decodeUtf8(std::string_view bytes);

// The offset of the first byte that does not start a well-formed sequence
// (zero bytes included), or std::string_view::npos when there is none.
size_t firstMalformedUtf8(std::string_view bytes);
