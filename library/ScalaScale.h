// A scale in the Scala archive's text format (.scl): comment lines starting
// with '!', a description line (may be empty), the number of pitches, then
// the pitches above the unison, each in cents (a number with a decimal
// point) or as a ratio ("3/2" or a whole number). The last pitch is the
// period the scale repeats at, an octave or anything else above the unison.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class ScalaScale
{
public:
    static constexpr int kMaxPitches = 1024;
    static constexpr double kMaxCents = 100000.0; // about 83 octaves either way

    // The scale, or nothing and `problem` says what is wrong and on which line.
    static std::optional<ScalaScale> parse(std::string_view text, std::string& problem);

    // Twelve steps of 100 cents, the period 2/1.
    static ScalaScale twelveEqual();

    const std::string& description() const { return descriptionLine; }
    int size() const { return static_cast<int>(cents.size()); } // pitches, the period included
    double periodCents() const { return cents.back(); }

    // Cents of any degree above (or below) the unison: degree 0 is the
    // unison, degree size() the period, and so on in both directions.
    double degreeCents(long long degree) const;

private:
    ScalaScale() = default;

    std::string descriptionLine;
    std::vector<double> cents; // of degrees 1..size(), never empty
};

} // namespace qm
