/*
 * Converts presets and banks to and from a line-based text: a magic line, a [bank] section with
 * its name, then [preset] sections of key=value lines. Writing emits only the parameters that
 * differ from their defaults, plus the user wave as hex and the transient settings when they are
 * set. Reading walks lines with any line ending, tracks the current section and hands each
 * key=value line of a preset to readPresetKey. Numbers are parsed by hand, so bad input reads as
 * zero instead of failing. Unknown keys and lines without '=' are skipped, and the magic line is
 * not checked.
 */
#include "library/PresetText.h"

#include "library/ControlCharacters.h"
#include "library/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace qm {

namespace {

constexpr const char* kMagicLine = "QUENMORA 1";
constexpr std::string_view kPresetLine = "[preset]";
constexpr std::string_view kBankLine = "[bank]";
// Values this close to the default are left out of the text and read back as the default.
constexpr double kDefaultTolerance = 1.0e-6;
// Two hex digits per wave byte.
constexpr int kUserHexDigits = 2 * qm::kUserWaveBytes;
constexpr const char* kHexDigits = "0123456789abcdef";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the line starting at `from` ends: its "\r" or "\n", or the end of
// the text. A plain loop: find_first_of() looks each byte up in the set.
size_t lineEndAt(std::string_view text, size_t from)
{
    // Stopping at either character handles "\r\n" and a lone "\r" alike; the caller skips the
    // terminator itself.
    for (size_t i = from; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r')
            return i;
    return text.size();
}

std::string_view trimEnd(std::string_view line)
{
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The longest leading decimal number after leading blanks; 0 when there is
// none. Only plain decimal notation is taken (no "inf", "nan" or hex), and
// the reading does not depend on the locale.
double readDecimal(std::string_view text)
{
    text = skipBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t mantissaStart = i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // The digit count spans both sides of the point, so ".5" and "5." are numbers while "." or "-"
    // alone gives 0.
    if (digits == 0)
        return 0.0;
    size_t end = i;
    bool negativeExponent = false;
    // An 'e' without digits after it is left out, because end stays before it: "2e" and "2e+" both
    // read as 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        if (j < text.size() && isDigit(text[j]))
        {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            end = j;
        }
    }
    // from_chars takes no '+' in the exponent either; give it a clean copy.
    std::string number(text.substr(mantissaStart, end - mantissaStart));
    // Only the exponent's sign can remain at this point, since the mantissa's sign was taken
    // above: "1.5e+3" becomes "1.5e3" and reads 1500.
    number.erase(std::remove(number.begin(), number.end(), '+'), number.end());
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Overflow gives the largest double and underflow gives zero, keeping their sign; "-1e400"
    // reads as minus the largest double, and the parameter clamp then bounds it.
    if (result.ec == std::errc::result_out_of_range)
        value = negativeExponent ? 0.0 : std::numeric_limits<double>::max();
    return negative ? -value : value;
}

// The leading decimal integer after leading blanks, saturated to 32 bits; 0
// when there is none.
int readInteger(std::string_view text)
{
    text = skipBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t { std::numeric_limits<int>::max() } + 1;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    if (negative)
        value = -value;
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int hexValue(juce::juce_wchar c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return 0; // anything else counts as a zero digit
}

// Values may come from damaged files: malformed UTF-8 is replaced, never
// handed to a string as it is.
juce::String fromUtf8(std::string_view text) { return decodeUtf8(text); }

void readUserWave(std::string_view value, Preset& preset)
{
    // The wave counts as the sound's own even when the value is too short to read; the bytes then
    // stay as they were, the default unless an earlier user line set them. Characters beyond the
    // needed digits are ignored.
    preset.hasUserWave = true;
    // Counted in characters, not bytes, so a stray multi-byte character
    // cannot make a short value look long enough.
    const juce::String text = fromUtf8(value);
    if (text.length() < kUserHexDigits)
        return;
    auto p = text.getCharPointer();
    for (auto& byte : preset.userWave)
    {
        const int high = hexValue(p.getAndAdvance());
        const int low = hexValue(p.getAndAdvance());
        // Each pair makes one byte, high digit first: "ff" gives 255, stored as -1 in the signed
        // wave.
        byte = static_cast<int8_t>(static_cast<uint8_t>(high * 16 + low));
    }
}

void readTransientSettings(std::string_view value, Preset& preset)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= value.size(); ++i)
        if (i == value.size() || value[i] == ',')
        {
            pieces.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    // Commas split the value into pieces, empty pieces included, so "1,,3" gives three. Fewer than
    // five pieces change nothing, extra pieces are ignored, and an empty piece reads as 0.
    if (pieces.size() < 5)
        return;
    preset.transientRate = readInteger(pieces[0]);
    preset.transientRoot = readInteger(pieces[1]);
    preset.loopStart = readInteger(pieces[2]);
    preset.loopEnd = readInteger(pieces[3]);
    preset.loopOn = readInteger(pieces[4]) != 0;
}

void readPresetKey(std::string_view key, std::string_view value, Preset& preset)
{
    if (key == "name")
        preset.name = fromUtf8(value);
    else if (key == "cat")
        preset.category = fromUtf8(value);
    else if (key == "user")
        readUserWave(value, preset);
    else if (key == "tr")
        preset.transientRef = fromUtf8(value);
    else if (key == "trp")
        readTransientSettings(value, preset);
    else
    {
        // Any other key names a parameter by its id. An unknown id is ignored, and a value outside
        // the parameter's range is clamped, so 5 for a 0..1 parameter becomes 1.
        const int slot = qm::paramIndex(std::string(key).c_str());
        if (slot < 0 || slot >= qm::kNumParams)
            return;
        const qm::ParamDef& d = qm::paramDefs[slot];
        const double v = std::clamp(readDecimal(value), static_cast<double>(d.min), static_cast<double>(d.max));
        preset.values[static_cast<size_t>(slot)] = static_cast<float>(v);
    }
}

} // namespace

juce::String formatParamValue(float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    std::string s(text);
    // Three decimals, then trailing zeros and a bare point are dropped: 0.5 prints "0.500" and
    // ends as "0.5", 2.0 ends as "2", and -0.0004 ends as "-0".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0") // a tiny negative value rounds to zero, which has no sign
        s = "0";
    return juce::String(s);
}

namespace {

// One preset's text appended to `text`.
void appendPresetText(const Preset& preset, std::string& text)
{
    text += kPresetLine;
    // Control characters are stripped so that a newline inside a name cannot start a new key line.
    text += "\nname=" + withoutControlCharacters(preset.name).toStdString();
    text += "\ncat=" + withoutControlCharacters(preset.category).toStdString() + "\n";
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const float v = preset.values[static_cast<size_t>(i)];
        // Parameters at their default are skipped; the reader starts from a default-filled preset,
        // so they come back unchanged.
        if (std::fabs(static_cast<double>(v) - static_cast<double>(qm::paramDefs[i].def)) < kDefaultTolerance)
            continue;
        text += qm::paramDefs[i].id;
        text += '=';
        text += formatParamValue(v).toStdString();
        text += '\n';
    }
    // The wave is written only when it belongs to the sound, as lowercase hex that readUserWave
    // parses back.
    if (preset.hasUserWave)
    {
        text += "user=";
        for (const int8_t byte : preset.userWave)
        {
            const auto u = static_cast<uint8_t>(byte);
            text += kHexDigits[u >> 4];
            text += kHexDigits[u & 15];
        }
        text += '\n';
    }
    // Transient settings are written only with a reference. Without one, the rate, root and loop
    // fields are not stored and read back as their defaults.
    if (preset.transientRef.isNotEmpty())
    {
        text += "tr=" + withoutControlCharacters(preset.transientRef).toStdString() + "\n";
        // The field order must match readTransientSettings: rate, root, loop start, loop end, loop
        // flag.
        text += "trp=" + std::to_string(preset.transientRate) + "," + std::to_string(preset.transientRoot) + ","
            + std::to_string(preset.loopStart) + "," + std::to_string(preset.loopEnd) + ","
            + (preset.loopOn ? "1" : "0") + "\n";
    }
}

} // namespace

juce::String writePresetText(const Preset& preset)
{
    std::string text;
    text.reserve(256);
    appendPresetText(preset, text);
    return juce::String(text);
}

// Built in one std::string that grows geometrically: appending to a
// juce::String reallocates to the exact size each time, which made saving
// a bank of thousands of presets quadratic.
juce::String writeBankText(const Bank& bank)
{
    std::string text;
    text.reserve(64 + 256 * bank.presets.size());
    text += kMagicLine;
    text += "\n";
    text += kBankLine;
    text += "\nname=" + withoutControlCharacters(bank.name).toStdString() + "\n";
    for (const auto& preset : bank.presets)
        appendPresetText(preset, text);
    return juce::String(text);
}

bool readBankText(const juce::String& text, std::vector<Preset>& presets, juce::String* bankName)
{
    // Converts to UTF-8 once and reads with no preset limit.
    const std::string utf8 = text.toStdString();
    return readBankText(std::string_view(utf8), presets, bankName, std::numeric_limits<size_t>::max());
}

bool readBankText(std::string_view all, std::vector<Preset>& presets, juce::String* bankName, size_t maxPresets,
                  bool* cutShort)
{
    enum class Section
    {
        none,
        bank,
        preset
    };
    Section section = Section::none;
    Preset* current = nullptr;
    bool sawPreset = false;
    size_t kept = 0;
    if (cutShort != nullptr)
        *cutShort = false;

    size_t pos = 0;
    while (pos < all.size())
    {
        const size_t end = lineEndAt(all, pos);
        // Only trailing blanks are trimmed. A "[preset]" line with leading spaces is therefore not
        // a header, and a key with leading spaces matches nothing.
        const std::string_view line = trimEnd(all.substr(pos, end - pos));
        pos = end;
        // Skips the line ending, taking "\r\n" as one so that it does not produce an extra empty
        // line.
        if (pos < all.size()) // "\n", "\r\n" or "\r"
            pos += (all[pos] == '\r' && pos + 1 < all.size() && all[pos + 1] == '\n') ? size_t { 2 } : size_t { 1 };

        if (line == kPresetLine)
        {
            sawPreset = true;
            section = Section::preset;
            // At the limit, reading stops at the next [preset] header, so exactly maxPresets are
            // kept and the rest of the text, including any later bank name, is not read.
            if (kept >= maxPresets)
            {
                if (cutShort != nullptr)
                    *cutShort = true;
                break;
            }
            presets.emplace_back();
            // Points into the vector; it stays valid until the next emplace_back, after which it
            // is reassigned.
            current = &presets.back();
            ++kept;
            continue;
        }
        if (line == kBankLine)
        {
            section = Section::bank;
            // A [bank] header after presets stops later keys from reaching the last preset.
            current = nullptr;
            continue;
        }
        const size_t equals = line.find('=');
        // Lines before any header, lines without '=' and lines with an empty key are ignored. The
        // value may be empty and may itself contain '=', since only the first '=' splits.
        if (equals == std::string_view::npos || equals == 0 || section == Section::none)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (section == Section::bank)
        {
            // Writing the name is optional for the caller, and a later name line overrides an
            // earlier one.
            if (key == "name" && bankName != nullptr)
                *bankName = fromUtf8(value);
        }
        else if (current != nullptr)
            readPresetKey(key, value, *current);
    }
    // True when any [preset] header appeared, even one with no keys or one past the limit; empty
    // text or a bank section alone gives false.
    return sawPreset;
}

} // namespace qm
