#include "formats/lv2/Lv2StateText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qm::lv2 {

juce::String encodeStateText(const juce::MemoryBlock& state) { return state.toBase64Encoding(); }

std::optional<juce::MemoryBlock> decodeStateText(const char* text, size_t length)
{
    if (text == nullptr)
        return std::nullopt;
    length = strnlen(text, length);
    const char* dot = static_cast<const char*>(std::memchr(text, '.', length));
    if (dot == nullptr || dot == text)
        return std::nullopt;
    // JUCE's reader takes the size as it finds it and makes room for it
    // first: a negative or huge size from a damaged file must not get there.
    size_t declared = 0;
    for (const char* c = text; c < dot; ++c)
    {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        declared = declared * 10 + static_cast<size_t>(*c - '0');
        if (declared > kLargestState)
            return std::nullopt;
    }
    const size_t characters = static_cast<size_t>(text + length - (dot + 1));
    if (declared > (characters * 6 + 7) / 8)
        return std::nullopt;
    // The form is ASCII; anything else is no state (and would be read as
    // UTF-8 sequences running past the text's end).
    if (std::any_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return std::nullopt;
    juce::MemoryBlock state;
    if (!state.fromBase64Encoding(juce::String(std::string(text, length))))
        return std::nullopt;
    return state;
}

} // namespace qm::lv2
