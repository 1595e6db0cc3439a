/*
 * Reads the lines of Scala text without copying it. ScalaLines holds only a view of the text and
 * walks it with an offset, skipping a leading UTF-8 byte order mark. It splits lines at "\n", "\r"
 * or "\r\n" and counts raw lines as it goes. next and nextValue filter comments and blank lines on
 * top of readLine. The free functions take the first word of a line and parse it with plain digit
 * arithmetic. The text given to the constructor must outlive the reader and every line view it
 * hands out.
 */
#include "library/ScalaLines.h"

namespace qm {

namespace {

// Capping at fifteen digits keeps v * 10 + digit in readWholeNumber far below the long long limit,
// so no overflow check is needed there.
constexpr int kMaxDigits = 15; // exact in a double, far beyond any sensible value

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Strips the sign; true for a minus.
bool takeSign(std::string_view& word)
{
    if (!word.empty() && (word.front() == '+' || word.front() == '-'))
    {
        const bool negative = word.front() == '-';
        word.remove_prefix(1);
        return negative;
    }
    return false;
}

} // namespace

ScalaLines::ScalaLines(std::string_view t) : text(t)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // substr clamps at the text's end, so a text shorter than three bytes simply compares unequal.
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        at = byteOrderMark.size();
}

bool ScalaLines::readLine(std::string_view& line)
{
    if (at >= text.size())
        return false;
    size_t end = at;
    // Only a line end stops the scan; a final line without one runs to the end of the text.
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    line = text.substr(at, end - at);
    at = end;
    if (at < text.size())
    {
        // "\r\n" counts as one line end and a lone "\r" as another. For example, "a\r\r\nb" yields
        // "a", "", "b".
        const bool carriageReturn = text[at] == '\r';
        ++at;
        if (carriageReturn && at < text.size() && text[at] == '\n')
            ++at;
    }
    // Every raw line is counted, comments and blanks included, so lineNumber names positions as a
    // person sees them in the file.
    ++number;
    return true;
}

bool ScalaLines::next(std::string_view& line)
{
    while (readLine(line))
        if (trimmed(line).substr(0, 1) != "!")
            return true;
    return false;
}

bool ScalaLines::nextValue(std::string_view& line)
{
    while (next(line))
        if (!trimmed(line).empty())
            return true;
    return false;
}

std::string_view firstWord(std::string_view line)
{
    line = trimmed(line);
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    return line.substr(0, end);
}

bool readWholeNumber(std::string_view word, long long& value)
{
    const bool negative = takeSign(word);
    // A bare sign, more than fifteen digits, or any other character such as '.' or '/' is refused,
    // so ratios must be split before calling. For example, "-12" reads as 12 and is then negated.
    if (word.empty() || word.size() > kMaxDigits)
        return false;
    long long v = 0;
    for (const char c : word)
    {
        if (!isDigit(c))
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

bool readDecimal(std::string_view word, double& value)
{
    const bool negative = takeSign(word);
    double v = 0.0;
    double scale = 1.0;
    bool point = false;
    int digits = 0;
    for (const char c : word)
    {
        // A second point falls through to the refusal, so "1.2.3" fails. Each digit after the
        // point shrinks scale: "-1.25" builds v = 125 and scale = 0.01, giving -1.25.
        if (c == '.' && !point)
            point = true;
        else if (isDigit(c) && digits < kMaxDigits)
        {
            ++digits;
            if (point)
                scale /= 10.0;
            v = v * 10.0 + (c - '0');
        }
        else
            return false;
    }
    // "." or "-" alone holds no digit and is refused, while "5." and ".5" are accepted.
    if (digits == 0)
        return false;
    value = (negative ? -v : v) * scale;
    return true;
}

std::string atLine(int number, const std::string& what) { return "Line " + std::to_string(number) + ": " + what; }

} // namespace qm
