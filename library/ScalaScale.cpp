/*
 * Parses Scala scale text into pitches in cents and answers the pitch of any scale degree. parse
 * reads through ScalaLines in a fixed order: the description line, the pitch count, exactly that
 * many pitch lines converted by readPitch, then a check that the period is above the unison and
 * that nothing follows. Each refusal returns nothing and leaves a message naming the line in
 * problem. degreeCents splits any degree into whole periods plus a step within one period.
 */
#include "library/ScalaScale.h"

#include "library/ScalaLines.h"

#include <cmath>

namespace qm {

namespace {

constexpr double kCentsPerOctave = 1200.0;

// The pitch of one line in cents; false with `problem` set when the line
// holds no pitch.
bool readPitch(std::string_view word, double& cents, std::string& problem)
{
    const std::string quoted = "\"" + std::string(word) + "\"";
    // Any word holding a point is read as cents, so "3/2.0" fails as cents rather than being tried
    // as a ratio.
    if (word.find('.') != std::string_view::npos)
    {
        if (!readDecimal(word, cents))
        {
            problem = quoted + " is not a pitch in cents";
            return false;
        }
        if (std::abs(cents) > ScalaScale::kMaxCents)
        {
            problem = quoted + " is too far from the unison";
            return false;
        }
        return true;
    }
    // Without a slash, find gives npos and substr(0, npos) is the whole word. The denominator then
    // stays 1, so "2" means 2/1.
    const size_t slash = word.find('/');
    long long numerator = 0;
    long long denominator = 1;
    if (!readWholeNumber(word.substr(0, slash), numerator)
        || (slash != std::string_view::npos && !readWholeNumber(word.substr(slash + 1), denominator)))
    {
        problem = quoted + " is not a pitch (cents need a decimal point, ratios are a/b or whole numbers)";
        return false;
    }
    // Zero and negative parts are refused, since log2 needs a positive ratio.
    if (numerator <= 0 || denominator <= 0)
    {
        problem = "the ratio " + quoted + " is not above zero";
        return false;
    }
    // For example, 3/2 gives 1200 * log2(1.5), about 701.955 cents, and 2/1 gives exactly 1200.
    cents = kCentsPerOctave * std::log2(static_cast<double>(numerator) / static_cast<double>(denominator));
    return true;
}

} // namespace

std::optional<ScalaScale> ScalaScale::parse(std::string_view text, std::string& problem)
{
    ScalaLines lines(text);
    ScalaScale scale;
    std::string_view line;
    // Uses next rather than nextValue, so the description may be a blank line. Only a text of
    // nothing but comments fails here.
    if (!lines.next(line))
    {
        problem = "the file has no description line";
        return std::nullopt;
    }
    scale.descriptionLine = std::string(line);

    long long count = 0;
    if (!lines.nextValue(line))
    {
        // lineNumber still names the last line read, so the missing count is reported on the line
        // after it, where the count was expected.
        problem = atLine(lines.lineNumber() + 1, "the number of pitches is missing");
        return std::nullopt;
    }
    // Only the first word of the count's line is read, so trailing text is allowed. Zero,
    // negatives and non-numbers all fail here.
    if (!readWholeNumber(firstWord(line), count) || count < 1)
    {
        problem = atLine(lines.lineNumber(), "\"" + std::string(firstWord(line)) + "\" is not a number of pitches");
        return std::nullopt;
    }
    // Checked before the reserve below, so an absurd count never drives an allocation.
    if (count > kMaxPitches)
    {
        problem = atLine(lines.lineNumber(),
                         std::to_string(count) + " pitches are more than the " + std::to_string(kMaxPitches)
                             + " a scale may have");
        return std::nullopt;
    }
    // Remembered because the later count mismatch messages must name the count's line, not the
    // line being read.
    const int countLine = lines.lineNumber();

    scale.cents.reserve(static_cast<size_t>(count));
    while (static_cast<long long>(scale.cents.size()) < count)
    {
        if (!lines.nextValue(line))
        {
            problem = atLine(countLine,
                             "the count says " + std::to_string(count) + " pitches, the file holds "
                                 + std::to_string(scale.cents.size()));
            return std::nullopt;
        }
        double cents = 0.0;
        std::string what;
        if (!readPitch(firstWord(line), cents, what))
        {
            problem = atLine(lines.lineNumber(), what);
            return std::nullopt;
        }
        scale.cents.push_back(cents);
    }
    // cents.back() exists here because count is at least 1 and each pass of the loop pushes one
    // pitch.
    if (scale.periodCents() <= 0.0)
    {
        problem = atLine(lines.lineNumber(), "the last pitch is the period and must be above the unison");
        return std::nullopt;
    }
    // A further non-blank, non-comment line is an error, but trailing comments and blank lines are
    // accepted.
    if (lines.nextValue(line))
    {
        problem = atLine(lines.lineNumber(),
                         "more pitches than the " + std::to_string(count) + " line " + std::to_string(countLine)
                             + " announces");
        return std::nullopt;
    }
    return scale;
}

ScalaScale ScalaScale::twelveEqual()
{
    ScalaScale scale;
    scale.descriptionLine = "Twelve equal steps";
    for (int step = 1; step <= 12; ++step)
        scale.cents.push_back(100.0 * step);
    return scale;
}

double ScalaScale::degreeCents(long long degree) const
{
    const long long n = size();
    // C++ division truncates toward zero, so negative degrees need the correction below. With 12
    // steps, degree -1 gives periods 0 and step -1, which becomes step 11 and periods -1: -1200 +
    // 1100 = -100 in twelveEqual.
    long long periods = degree / n;
    long long step = degree % n;
    if (step < 0)
    {
        step += n;
        --periods;
    }
    // The vector starts at degree 1, so step k reads cents[k - 1], and step 0 is the unison of its
    // period. For example, degree 14 in twelveEqual is 1 * 1200 + cents[1] = 1400.
    const double within = step == 0 ? 0.0 : cents[static_cast<size_t>(step - 1)];
    return static_cast<double>(periods) * periodCents() + within;
}

} // namespace qm
