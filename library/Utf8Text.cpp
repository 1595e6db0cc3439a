/*
 * Copies a byte string one validated sequence at a time and replaces each byte that does not start
 * a well-formed sequence with U+FFFD. Only then does it build a JUCE string.
 */
#include "library/Utf8Text.h"

#include <string>

namespace qm {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD"; // U+FFFD

bool isContinuation(int c) { return (c & 0xC0) == 0x80; }

} // namespace

size_t utf8SequenceLength(std::string_view s, size_t i)
{
    const int b = static_cast<unsigned char>(s[i]);
    // Past the end this returns 0, which fails every range and continuation test, so a truncated
    // sequence yields 0 without reading beyond the view.
    const auto at = [&s, i](size_t k) {
        return i + k < s.size() ? static_cast<int>(static_cast<unsigned char>(s[i + k])) : 0;
    };
    // A zero byte is rejected. Bytes 0x80..0xC1 fall through to 0: these are stray continuations
    // and overlong two-byte leads.
    if (b >= 0x01 && b <= 0x7F)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return isContinuation(at(1)) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF)
    {
        // After E0, 0xA0 is the lowest second byte that is not overlong. After ED, 0x9F is the
        // highest, which excludes surrogates.
        const int lo = b == 0xE0 ? 0xA0 : 0x80;
        const int hi = b == 0xED ? 0x9F : 0xBF;
        return at(1) >= lo && at(1) <= hi && isContinuation(at(2)) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4)
    {
        // After F0, a second byte of 0x90 or above rules out overlong forms. After F4, a limit of
        // 0x8F keeps code points at or below U+10FFFF.
        const int lo = b == 0xF0 ? 0x90 : 0x80;
        const int hi = b == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= lo && at(1) <= hi && isContinuation(at(2)) && isContinuation(at(3)) ? 4 : 0;
    }
    return 0;
}

juce::String decodeUtf8(std::string_view bytes)
{
    std::string clean;
    clean.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
    {
        const size_t n = utf8SequenceLength(bytes, i);
        // Only the one byte is replaced and the scan resumes at the next. For example, E2 82 'A'
        // becomes U+FFFD, U+FFFD, 'A'.
        if (n == 0)
        {
            clean += kReplacement;
            ++i;
            continue;
        }
        clean.append(bytes.substr(i, n));
        i += n;
    }
    return juce::String::fromUTF8(clean.data(), static_cast<int>(clean.size()));
}

} // namespace qm
