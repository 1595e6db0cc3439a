/*
 * Replaces control characters with spaces so a text stays on one line of bank text.
 */
#include "library/ControlCharacters.h"

namespace qm {

namespace {

constexpr juce::juce_wchar kLineSeparator = 0x2028;
constexpr juce::juce_wchar kParagraphSeparator = 0x2029;

bool isControl(juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == kLineSeparator || c == kParagraphSeparator;
}

} // namespace

juce::String withoutControlCharacters(const juce::String& text)
{
    // Clean text is returned as it is, without building a copy.
    bool clean = true;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (isControl(*p))
        {
            clean = false;
            break;
        }
    if (clean)
        return text;

    juce::String result;
    // Each replacement is a one-byte space for a character of one to three bytes, so the input's
    // size plus the terminator always suffices.
    result.preallocateBytes(text.getNumBytesAsUTF8() + 1);
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        result += isControl(*p) ? juce::juce_wchar(' ') : *p;
    return result;
}

} // namespace qm
