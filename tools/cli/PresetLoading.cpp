#include "PresetLoading.h"

#include "library/PresetText.h"

namespace qmcli {

namespace {

bool parseIndex(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

} // namespace

bool parseBankIndex(const SoundLibrary& library, const std::string& text, int& bank)
{
    return parseIndex(text, bank) && bank < static_cast<int>(library.banks.size());
}

bool findLibraryPosition(const SoundLibrary& library, const std::string& position, int& bank, int& index,
                         std::string& problem)
{
    const auto colon = position.find(':');
    if (colon == std::string::npos || !parseIndex(position.substr(0, colon), bank) || !parseIndex(position.substr(colon + 1), index))
    {
        problem = "bad preset '" + position + "' (BANK:PRESET, see quenmora banks and quenmora presets)";
        return false;
    }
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
    juce::FileInputStream stream(file);
    if (!file.existsAsFile() || !stream.openedOk())
    {
        problem = "cannot read preset file '" + path + "'";
        return false;
    }
    const juce::String text = stream.readEntireStreamAsString();
    std::vector<Preset> presets;
    if (stream.getStatus().failed() || !readBankText(text, presets) || presets.empty())
    {
        problem = "no preset in '" + path + "'";
        return false;
    }
    preset = presets.front();
    return true;
}

} // namespace qmcli
