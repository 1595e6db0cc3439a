/*
 * Turns command-line text into library positions, presets and transient references. parseIndex
 * accepts only plain decimal digits, and parseBankIndex and findLibraryPosition then range-check
 * the result against the library. findLibraryPreset copies the preset found at a position.
 * readFirstPreset parses a bank text file found relative to the current folder, and
 * commandLineTransientRef makes a relative transient path absolute when a file exists there.
 */
#include "PresetLoading.h"

#include "library/LibraryFileRead.h"
#include "library/PresetText.h"
#include "library/Transients.h"

namespace qm::cli {

namespace {

bool parseIndex(const std::string& text, int& value)
{
    // At most nine digits, so stoi cannot overflow an int (999999999 fits); signs, spaces and
    // empty text are refused, so the value is never negative.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

} // namespace

bool parseBankIndex(const SoundLibrary& library, const std::string& text, int& bank)
{
    // bank is written even when it is out of range, so callers may use it only when this returns
    // true.
    return parseIndex(text, bank) && bank < static_cast<int>(library.banks.size());
}

bool findLibraryPosition(const SoundLibrary& library, const std::string& position, int& bank, int& index,
                         std::string& problem)
{
    // The first colon splits bank from preset: "2:5" gives bank 2, preset 5, while "2:5:1" fails
    // because "5:1" is not all digits.
    const auto colon = position.find(':');
    if (colon == std::string::npos || !parseIndex(position.substr(0, colon), bank)
        || !parseIndex(position.substr(colon + 1), index))
    {
        problem = "bad preset '" + position + "' (BANK:PRESET, see quenmora banks and quenmora presets)";
        return false;
    }
    // The bank is checked first, so its preset count is read only for a bank that exists.
    if (bank >= static_cast<int>(library.banks.size())
        || index >= static_cast<int>(library.banks[static_cast<size_t>(bank)].presets.size()))
    {
        problem = "no preset " + position + " (see quenmora presets)";
        return false;
    }
    return true;
}

bool findLibraryPreset(const SoundLibrary& library, const std::string& position, Preset& preset, std::string& problem)
{
    int bank = -1, index = -1;
    if (!findLibraryPosition(library, position, bank, index, problem))
        return false;
    preset = library.banks[static_cast<size_t>(bank)].presets[static_cast<size_t>(index)];
    return true;
}

bool readFirstPreset(const std::string& path, Preset& preset, std::string& problem)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(path));
    std::string bytes;
    juce::String why;
    // The read is capped at kMaxLibraryFileBytes; any result other than ok fails, and
    // readLibraryFile's reason is added when it gives one.
    if (readLibraryFile(file, kMaxLibraryFileBytes, bytes, why) != FileReadResult::ok)
    {
        problem = "cannot read preset file '" + path + "'" + (why.isNotEmpty() ? " (" + why.toStdString() + ")" : "");
        return false;
    }
    std::vector<Preset> presets;
    // Text that does not parse and a file without presets give the same problem.
    if (!readBankText(std::string_view(bytes), presets, nullptr, 1) || presets.empty())
    {
        problem = "no preset in '" + path + "'";
        return false;
    }
    preset = presets.front();
    return true;
}

juce::String commandLineTransientRef(const std::string& ref)
{
    const juce::String normalized = normalizeWtbRef(juce::String(ref));
    // ".wtb#" marks an entry of a disk image; entryAt + 4 keeps ".wtb" in filePart, so
    // "img.wtb#ENTRY" checks "img.wtb" and then appends "#ENTRY" to its absolute path.
    const int entryAt = normalized.indexOfIgnoreCase(".wtb#");
    const juce::String filePart = entryAt >= 0 ? normalized.substring(0, entryAt + 4) : normalized;
    // Empty or absolute references are returned as typed, not in normalized form.
    if (filePart.isEmpty() || juce::File::isAbsolutePath(filePart))
        return juce::String(ref);
    const juce::File here = juce::File::getCurrentWorkingDirectory().getChildFile(filePart);
    // With no file at that relative path, the text goes back unchanged for the library to resolve.
    if (!here.existsAsFile())
        return juce::String(ref);
    return here.getFullPathName() + (entryAt >= 0 ? normalized.substring(entryAt + 4) : juce::String());
}

} // namespace qm::cli
