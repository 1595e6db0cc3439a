// The line structure shared by scale (.scl) and keyboard map (.kbm) files:
// lines starting with '!' are comments, a value is the first word of its
// line and whatever follows it is ignored. Numbers are read by hand, not by
// the C library, so a host's locale cannot change what a file means.
#pragma once

#include <string>
#include <string_view>

namespace qm {

class ScalaLines
{
public:
    explicit ScalaLines(std::string_view text);

    // The next line that is not a comment, without its line end; false at
    // the end of the text.
    bool next(std::string_view& line);
    // The next line that is neither a comment nor blank.
    bool nextValue(std::string_view& line);
    // 1-based number of the line `next` last gave (or of the last line).
    int lineNumber() const { return number; }

private:
    bool readLine(std::string_view& line);

    std::string_view text;
    size_t at = 0;
    int number = 0;
};

// The first word of a line (blanks and tabs separate words).
std::string_view firstWord(std::string_view line);

// An optional sign and up to 15 digits; nothing else.
bool readWholeNumber(std::string_view word, long long& value);

// An optional sign, digits and at most one decimal point, at least one digit.
bool readDecimal(std::string_view word, double& value);

// "Line 12: what" — how every refusal names its line.
std::string atLine(int number, const std::string& what);

} // namespace qm
