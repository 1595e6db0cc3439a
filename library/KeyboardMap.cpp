/*
 * Parses a Scala keyboard mapping: five whole-number header fields, a reference frequency, the
 * formal octave degree, then up to map-size entries, each a scale degree or x. ScalaLines yields
 * the value lines and their numbers, which parse stores beside the fields so problemWithScale,
 * called later with the scale's size, can name the line at fault. degreeOf turns a key into a
 * scale degree by repeating the entries around the middle key.
 */
#include "library/KeyboardMap.h"

#include "library/ScalaLines.h"
#include "library/ScalaScale.h"

#include <cmath>

namespace qm {

namespace {

// A header field's name for messages and its inclusive range.
struct HeaderField
{
    const char* name;
    long long lowest;
    long long highest;
};

constexpr int kLastKey = KeyboardMap::kKeys - 1;

// The header's whole-number lines in file order; the reference frequency
// comes between the reference key and the octave degree.
constexpr std::array<HeaderField, 5> kKeyFields { { { "map size", 0, KeyboardMap::kMaxMapSize },
                                                    { "first key", 0, kLastKey },
                                                    { "last key", 0, kLastKey },
                                                    { "middle key", 0, kLastKey },
                                                    { "reference key", 0, kLastKey } } };

// Rounds toward minus infinity, unlike /: floorDivide(-1, 12) is -1 where -1 / 12 is 0, so keys
// below the middle key take entries from the map's end.
long long floorDivide(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

std::optional<KeyboardMap> KeyboardMap::parse(std::string_view text, std::string& problem)
{
    ScalaLines lines(text);
    std::string_view line;
    const auto missing = [&](const std::string& what) {
        // Points one past the last line read, where the field was expected; returns nullopt so
        // parse can return the call's result.
        problem = atLine(lines.lineNumber() + 1, "the " + what + " is missing");
        return std::nullopt;
    };
    // False with `problem` set unless the next value line holds the field.
    const auto wholeField = [&](const HeaderField& field, long long& value) {
        if (!lines.nextValue(line))
        {
            missing(field.name);
            return false;
        }
        const std::string_view word = firstWord(line);
        if (!readWholeNumber(word, value) || value < field.lowest || value > field.highest)
        {
            problem = atLine(lines.lineNumber(),
                             "\"" + std::string(word) + "\" is not a " + field.name + " ("
                                 + std::to_string(field.lowest) + " to " + std::to_string(field.highest) + ")");
            return false;
        }
        return true;
    };

    // Kept by index in kKeyFields order: 0 map size, 1 first key, 2 last key, 3 middle key, 4
    // reference key.
    std::array<long long, kKeyFields.size()> header {};
    std::array<int, kKeyFields.size()> headerLines {};
    for (size_t i = 0; i < kKeyFields.size(); ++i)
    {
        if (!wholeField(kKeyFields[i], header[i]))
            return std::nullopt;
        headerLines[i] = lines.lineNumber();
    }
    KeyboardMap map;
    map.referenceLine = headerLines[4];
    map.firstKey = static_cast<int>(header[1]);
    map.lastKey = static_cast<int>(header[2]);
    map.middleKey = static_cast<int>(header[3]);
    map.reference = static_cast<int>(header[4]);
    // First and last key may be equal: one key retuned.
    if (map.firstKey > map.lastKey)
    {
        problem = atLine(headerLines[2], "the last key retuned lies below the first");
        return std::nullopt;
    }

    if (!lines.nextValue(line))
        return missing("reference frequency");
    const std::string_view hz = firstWord(line);
    // Written as !(frequency > 0) so NaN fails as well as zero and negatives.
    if (!readDecimal(hz, map.frequency) || !(map.frequency > 0.0) || map.frequency > kMaxReferenceHz)
    {
        problem = atLine(lines.lineNumber(), "\"" + std::string(hz) + "\" is not a reference frequency in Hz");
        return std::nullopt;
    }

    long long octave = 0;
    // 0 is allowed here; degreeOf then uses the scale's size as the period.
    if (!wholeField({ "formal octave degree", 0, ScalaScale::kMaxPitches }, octave))
        return std::nullopt;
    map.octaveDegree = static_cast<int>(octave);
    map.octaveDegreeLine = lines.lineNumber();

    const auto size = static_cast<size_t>(header[0]);
    map.entries.assign(size, kUnmapped);
    map.entryLines.assign(size, 0);
    for (size_t i = 0; i < size && lines.nextValue(line); ++i)
    {
        const std::string_view word = firstWord(line);
        long long degree = 0;
        if (word == "x" || word == "X")
            degree = kUnmapped;
        else if (!readWholeNumber(word, degree) || degree < 0 || degree > ScalaScale::kMaxPitches)
        {
            problem = atLine(lines.lineNumber(), "\"" + std::string(word) + "\" is neither a scale degree nor x");
            return std::nullopt;
        }
        map.entries[i] = static_cast<int>(degree);
        map.entryLines[i] = lines.lineNumber();
    }
    // Any value line after size entries is an error; with size 0 no entry may follow at all.
    if (lines.nextValue(line))
    {
        problem = atLine(lines.lineNumber(), "more entries than the map size " + std::to_string(size));
        return std::nullopt;
    }
    return map;
}

std::string KeyboardMap::problemWithScale(int scaleSize) const
{
    const auto past = [scaleSize](int line, int degree) {
        return atLine(line,
                      "degree " + std::to_string(degree) + " lies past the scale's " + std::to_string(scaleSize)
                          + " pitches");
    };
    // Only degrees above scaleSize are reported; a degree equal to it passes.
    if (octaveDegree > scaleSize)
        return past(octaveDegreeLine, octaveDegree);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] > scaleSize)
            return past(entryLines[i], entries[i]);
    // The reference key must map to a degree, or the reference frequency has no pitch to attach
    // to.
    if (!degreeOf(reference, scaleSize).has_value())
        return atLine(referenceLine, "the reference key " + std::to_string(reference) + " does not sound");
    return {};
}

std::optional<long long> KeyboardMap::degreeOf(int key, int scaleSize) const
{
    if (key < firstKey || key > lastKey)
        return std::nullopt;
    const long long steps = key - middleKey;
    // Map size 0 maps keys linearly: each key one degree from the middle key.
    if (entries.empty())
        return steps;
    const auto size = static_cast<long long>(entries.size());
    // Map size 12, middle key 60, key 57: steps -3, repeats -1, entry index 9; the degree is
    // entries[9] minus one period.
    const long long repeats = floorDivide(steps, size);
    const int entry = entries[static_cast<size_t>(steps - repeats * size)];
    if (entry == kUnmapped)
        return std::nullopt;
    // Each repeat shifts by the formal octave degree, or by scaleSize when that is 0.
    return entry + repeats * (octaveDegree == 0 ? scaleSize : octaveDegree);
}

} // namespace qm
