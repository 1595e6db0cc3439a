#include "library/BankTextCheck.h"

#include "library/Utf8Text.h"

namespace {

constexpr std::string_view kMagicPrefix = "QUENMORA ";
constexpr std::string_view kMagicLine = "QUENMORA 1";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Trailing blanks only, as the reader trims them: "  [preset]" is no
// section header to the reader, so it is none here either.
std::string_view trimmedEnd(std::string_view line)
{
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

int lineNumberAt(std::string_view bytes, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    return line;
}

juce::String onLine(const char* what, int line) { return juce::String(what) + " on line " + juce::String(line); }

} // namespace

juce::String bankTextProblem(std::string_view bytes)
{
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());

    for (size_t i = 0; i < bytes.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0)
            return onLine("a zero byte", lineNumberAt(bytes, i));
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            return onLine("a control character", lineNumberAt(bytes, i));
    }
    const size_t malformed = firstMalformedUtf8(bytes);
    if (malformed != std::string_view::npos)
        return onLine("text that is not UTF-8", lineNumberAt(bytes, malformed));

    bool sawMagic = false;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < bytes.size())
    {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = trimmedEnd(bytes.substr(pos, end - pos));
        pos = end;
        if (pos < bytes.size())
            pos += (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? size_t { 2 } : size_t { 1 };
        ++lineNumber;

        if (line.empty())
            continue;
        if (isBlank(line.front()))
            return onLine("a line that begins with a blank", lineNumber);
        if (!sawMagic)
        {
            if (line.substr(0, kMagicPrefix.size()) == kMagicPrefix && line != kMagicLine)
                return "a newer bank format (" + juce::String::fromUTF8(line.data(), static_cast<int>(line.size())) + ")";
            if (line != kMagicLine)
                return onLine("no \"QUENMORA 1\" line", lineNumber);
            sawMagic = true;
            continue;
        }
        if (line == "[bank]" || line == "[preset]")
            continue;
        if (line.front() == '[')
            return onLine("an unknown section", lineNumber);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return onLine("a line that is not \"key=value\"", lineNumber);
    }
    return {};
}
