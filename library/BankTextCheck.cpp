#include "library/BankTextCheck.h"

#include "library/Utf8Text.h"

namespace qm {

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

// Where the line starting at `from` ends: its "\r" or "\n", or the end of
// the text. A plain loop: find_first_of() looks each byte up in the set.
size_t lineEndAt(std::string_view text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r')
            return i;
    return text.size();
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

    // One pass over the bytes (this runs for every bank at every start):
    // plain ASCII is checked here, anything else as UTF-8.
    for (size_t i = 0; i < bytes.size();)
    {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F)
        {
            ++i;
            continue;
        }
        if (c == 0)
            return onLine("a zero byte", lineNumberAt(bytes, i));
        if (c < 0x80 && c != '\t' && c != '\r' && c != '\n')
            return onLine("a control character", lineNumberAt(bytes, i));
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        const size_t length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return onLine("text that is not UTF-8", lineNumberAt(bytes, i));
        i += length;
    }

    bool sawMagic = false;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < bytes.size())
    {
        const size_t end = lineEndAt(bytes, pos);
        const std::string_view line = trimmedEnd(bytes.substr(pos, end - pos));
        pos = end;
        if (pos < bytes.size())
            pos +=
                (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? size_t { 2 } : size_t { 1 };
        ++lineNumber;

        if (line.empty())
            continue;
        if (isBlank(line.front()))
            return onLine("a line that begins with a blank", lineNumber);
        if (!sawMagic)
        {
            if (line.substr(0, kMagicPrefix.size()) == kMagicPrefix && line != kMagicLine)
                return "a newer bank format (" + juce::String::fromUTF8(line.data(), static_cast<int>(line.size()))
                    + ")";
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

} // namespace qm
