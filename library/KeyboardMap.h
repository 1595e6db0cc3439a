// A keyboard map in the Scala archive's text format (.kbm): which scale
// degree each key plays and which key sounds at which frequency. After
// comment lines ('!'): the map size (0 for a linear map, every key the next
// degree), the first and last key retuned, the middle key (where the map's
// first entry lies), the reference key, its frequency in Hz, the degree that
// is the formal octave (0: the scale's period), then one entry per map
// position, a degree or "x" for a key that does not sound. Entries missing
// at the end are keys that do not sound.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class KeyboardMap
{
public:
    static constexpr int kMaxMapSize = 1024;
    static constexpr int kKeys = 128;
    static constexpr double kMaxReferenceHz = 100000.0;
    static constexpr int kUnmapped = -1;

    // The map, or nothing and `problem` says what is wrong and on which line.
    static std::optional<KeyboardMap> parse(std::string_view text, std::string& problem);

    int mapSize() const { return static_cast<int>(entries.size()); }
    int referenceKey() const { return reference; }
    double referenceHz() const { return frequency; }

    // Empty when every degree the map names lies within a scale of
    // `scaleSize` pitches (its period the last) and the reference key
    // sounds; otherwise what and where.
    std::string problemWithScale(int scaleSize) const;

    // The degree a key plays in a scale of `scaleSize` pitches, or nothing
    // for a key that does not sound.
    std::optional<long long> degreeOf(int key, int scaleSize) const;

private:
    KeyboardMap() = default;

    int firstKey = 0;
    int lastKey = kKeys - 1;
    int middleKey = 60;
    int reference = 69;
    int referenceLine = 0;
    double frequency = 440.0;
    int octaveDegree = 0;
    int octaveDegreeLine = 0;
    std::vector<int> entries;    // degrees, kUnmapped for "x"
    std::vector<int> entryLines; // the line of each entry, 0 when left out
};

} // namespace qm
