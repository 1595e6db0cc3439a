#include "library/SoundLibrary.h"

#include "library/FactoryBanks.h"
#include "library/PresetText.h"
#include "library/TextFileWriter.h"

#include <algorithm>

namespace {

constexpr const char* kFolderName = "Quenmora";
constexpr const char* kBankFolderName = "Banks";
constexpr const char* kFavouritesName = "favourites.txt";
constexpr const char* kTransientsName = "Transients";
constexpr const char* kBankExtension = ".qmbank";
constexpr const char* kDefaultBankName = "User Bank";
constexpr const char* kNewBankName = "New Bank";
constexpr const char* kUnnamedPreset = "New Preset";
constexpr const char* kInitPresetName = "Init";
constexpr const char* kInitCategory = "Synth";

juce::File bankFileFor(const juce::String& legalName)
{
    return SoundLibrary::bankFolder().getChildFile(legalName + kBankExtension);
}

// The whole file as text; false when it exists but cannot be read.
bool readWholeFile(const juce::File& file, juce::String& text)
{
    text.clear();
    if (!file.existsAsFile())
        return !file.exists();
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return false;
    text = stream.readEntireStreamAsString();
    return stream.getStatus().wasOk();
}

} // namespace

SoundLibrary::SoundLibrary() { rescan(); }

juce::File SoundLibrary::userFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile(kFolderName);
}

juce::File SoundLibrary::bankFolder() { return userFolder().getChildFile(kBankFolderName); }
juce::File SoundLibrary::favouritesFile() { return userFolder().getChildFile(kFavouritesName); }
juce::File SoundLibrary::transientsFolder() { return userFolder().getChildFile(kTransientsName); }

juce::String SoundLibrary::legalBankName(const juce::String& name)
{
    return juce::File::createLegalFileName(name);
}

const juce::StringArray& SoundLibrary::categories()
{
    static const juce::StringArray list { "Bass", "Lead",  "Pad",  "Strings", "Brass",      "Keys",
                                          "Organ", "Bell", "Pluck", "Synth",  "Sweep",      "Vox",
                                          "Atmosphere", "Arp", "Percussion", "FX", "Transient" };
    return list;
}

void SoundLibrary::rescan()
{
    banks = factoryBanks();

    const juce::File folder = bankFolder();
    folder.createDirectory();
    auto files = folder.findChildFiles(juce::File::findFiles, false, juce::String("*") + kBankExtension);
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        const int c = a.getFullPathName().compareIgnoreCase(b.getFullPathName());
        return c != 0 ? c < 0 : a.getFullPathName() < b.getFullPathName();
    });

    if (files.isEmpty())
    {
        Bank bank;
        bank.name = kDefaultBankName;
        bank.bankFile = bankFileFor(kDefaultBankName);
        Preset init;
        init.name = kInitPresetName;
        init.category = kInitCategory;
        bank.presets.push_back(init);
        replaceFileWithText(bank.bankFile, writeBankText(bank));
        files.add(bank.bankFile);
    }

    for (const auto& file : files)
        banks.push_back(readUserBank(file));

    readFavourites();
}

Bank SoundLibrary::readUserBank(const juce::File& file)
{
    Bank bank;
    bank.isFactory = false;
    bank.bankFile = file;
    juce::String text;
    if (readWholeFile(file, text))
        readBankText(text, bank.presets);
    else
        bank.unreadable = true;
    bank.name = file.getFileNameWithoutExtension(); // the file's "name=" line is not used
    return bank;
}

void SoundLibrary::readFavourites()
{
    favourites.clear();
    juce::String text;
    readWholeFile(favouritesFile(), text);
    juce::StringArray lines;
    lines.addLines(text); // "\n", "\r\n" and "\r"
    for (const auto& line : lines)
        if (line.isNotEmpty())
            favourites.insert(line);
}

bool SoundLibrary::isValidBank(int bankIndex) const
{
    return bankIndex >= 0 && bankIndex < static_cast<int>(banks.size());
}

bool SoundLibrary::isUserBank(int bankIndex) const
{
    return isValidBank(bankIndex) && !banks[static_cast<size_t>(bankIndex)].isFactory;
}

int SoundLibrary::newBank(const juce::String& wantedName)
{
    juce::String base = legalBankName(wantedName.isEmpty() ? juce::String(kNewBankName) : wantedName);
    if (base.isEmpty()) // nothing but forbidden characters
        base = kNewBankName;
    juce::File file = bankFileFor(base);
    for (int n = 2; file.exists(); ++n)
        file = bankFileFor(base + " " + juce::String(n));

    Bank bank;
    bank.name = file.getFileNameWithoutExtension();
    bank.bankFile = file;
    banks.push_back(std::move(bank));
    const int index = static_cast<int>(banks.size()) - 1;
    saveBank(index);
    return index;
}

bool SoundLibrary::renameBank(int bankIndex, const juce::String& newName)
{
    if (!isUserBank(bankIndex) || newName.isEmpty())
        return false;
    Bank& bank = banks[static_cast<size_t>(bankIndex)];
    const juce::String legal = legalBankName(newName);
    if (bank.unreadable || legal.isEmpty())
        return false;
    const juce::File newFile = bankFileFor(legal);
    if (newFile.exists())
        return false;

    // Written under the new name first: a failed write loses nothing.
    const juce::File oldFile = bank.bankFile;
    const juce::String oldName = bank.name;
    bank.bankFile = newFile;
    bank.name = newFile.getFileNameWithoutExtension();
    if (!saveBank(bankIndex))
    {
        bank.bankFile = oldFile;
        bank.name = oldName;
        return false;
    }
    if (oldFile != juce::File() && oldFile != newFile)
        oldFile.deleteFile();
    return true;
}

bool SoundLibrary::deleteBank(int bankIndex)
{
    if (!isUserBank(bankIndex))
        return false;
    const auto at = banks.begin() + bankIndex;
    if (at->bankFile != juce::File())
        at->bankFile.deleteFile(); // a file that will not go is left behind
    banks.erase(at);
    return true;
}

bool SoundLibrary::saveBank(int bankIndex)
{
    if (!isUserBank(bankIndex))
        return false;
    Bank& bank = banks[static_cast<size_t>(bankIndex)];
    if (bank.unreadable)
        return false;
    if (bank.bankFile == juce::File())
    {
        const juce::String legal = legalBankName(bank.name);
        bank.bankFile = bankFileFor(legal.isNotEmpty() ? legal : juce::String(kNewBankName));
    }
    bankFolder().createDirectory();
    return replaceFileWithText(bank.bankFile, writeBankText(bank));
}

SoundLibrary::Placement SoundLibrary::appendPresets(int bankIndex, const std::vector<Preset>& presets)
{
    Placement placement;
    if (!isUserBank(bankIndex) || presets.empty())
        return placement;
    auto& bankPresets = banks[static_cast<size_t>(bankIndex)].presets;
    placement.position = { bankIndex, static_cast<int>(bankPresets.size()) };
    bankPresets.insert(bankPresets.end(), presets.begin(), presets.end());
    placement.written = saveBank(bankIndex);
    return placement;
}

SoundLibrary::Placement SoundLibrary::savePresetAs(int targetBank, Preset preset)
{
    const juce::String trimmed = preset.name.trim();
    preset.name = trimmed.isNotEmpty() ? trimmed : juce::String(kUnnamedPreset);

    Placement placement;
    const int bankIndex = isUserBank(targetBank) ? targetBank : newBank(kDefaultBankName);
    auto& presets = banks[static_cast<size_t>(bankIndex)].presets;
    int index = -1;
    for (int i = static_cast<int>(presets.size()) - 1; i >= 0 && index < 0; --i)
        if (presets[static_cast<size_t>(i)].name == preset.name)
            index = i;
    if (index >= 0)
        presets[static_cast<size_t>(index)] = std::move(preset);
    else
    {
        presets.push_back(std::move(preset));
        index = static_cast<int>(presets.size()) - 1;
    }
    placement.position = { bankIndex, index };
    placement.written = saveBank(bankIndex);
    return placement;
}

bool SoundLibrary::deletePreset(int bankIndex, int presetIndex)
{
    if (!isUserBank(bankIndex))
        return false;
    auto& presets = banks[static_cast<size_t>(bankIndex)].presets;
    if (presetIndex < 0 || presetIndex >= static_cast<int>(presets.size()))
        return false;
    presets.erase(presets.begin() + presetIndex);
    saveBank(bankIndex); // an unwritable file keeps the preset until the next rescan
    return true;
}

juce::String SoundLibrary::favouriteKey(int bankIndex, int presetIndex) const
{
    if (!isValidBank(bankIndex))
        return {};
    const Bank& bank = banks[static_cast<size_t>(bankIndex)];
    if (presetIndex < 0 || presetIndex >= static_cast<int>(bank.presets.size()))
        return {};
    return bank.name + "\t" + bank.presets[static_cast<size_t>(presetIndex)].name;
}

void SoundLibrary::toggleFavourite(int bankIndex, int presetIndex)
{
    const juce::String key = favouriteKey(bankIndex, presetIndex);
    if (key.isEmpty())
        return;
    if (favourites.erase(key) == 0)
        favourites.insert(key);
    saveFavourites();
}

bool SoundLibrary::isFavourite(int bankIndex, int presetIndex) const
{
    const juce::String key = favouriteKey(bankIndex, presetIndex);
    return key.isNotEmpty() && favourites.count(key) > 0;
}

bool SoundLibrary::saveFavourites() const
{
    juce::String text;
    for (const auto& key : favourites)
        text << key << "\n";
    userFolder().createDirectory();
    return replaceFileWithText(favouritesFile(), text);
}
