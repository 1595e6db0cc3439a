/*
 * Keeps the banks the preset browser lists, factory banks first and the user's banks after, plus
 * the set of favourite presets, and writes each change through to files in the user's documents
 * folder. rescan rebuilds everything from disk. The editing methods change a bank in memory, then
 * call saveBank, which writes the whole bank text through replaceFileWithText. A bank whose file
 * could not be read whole is marked unreadable, held empty and refused by every save path.
 * Favourites are keys of bank name, tab and preset name, kept in an ordered set and rewritten
 * whole on each change.
 */
#include "library/SoundLibrary.h"

#include "library/BankFileName.h"
#include "library/BankTextCheck.h"
#include "library/FactoryBanks.h"
#include "library/LibraryFileRead.h"
#include "library/PresetText.h"
#include "library/TextFileWriter.h"

#include <algorithm>
#include <string>

namespace qm {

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

// Enough for any bank a musician keeps (a preset takes about a kilobyte in
// memory), far too little to exhaust the host's memory.
constexpr size_t kMaxBankPresets = 50000;
constexpr juce::int64 kMaxFavouritesBytes = juce::int64 { 8 } * 1024 * 1024;
constexpr size_t kMaxFavourites = 100000;
// A temporary file younger than this may belong to a save still running in
// another instance of the plug-in.
constexpr juce::int64 kAbandonedTemporaryAgeMs = 60 * 1000;

juce::File bankFileFor(const juce::String& legalName)
{
    return fileInFolder(SoundLibrary::bankFolder(), legalName, kBankExtension);
}

bool isFactoryBankName(const juce::String& name)
{
    // Compared ignoring case, so a name differing from a factory bank's only in letter case still
    // counts as that bank's.
    for (const auto& bank : factoryBanks())
        if (bank.name.equalsIgnoreCase(name))
            return true;
    return false;
}

// Temporary files of saves that were killed before their rename.
void removeAbandonedTemporaries(const juce::File& folder, const juce::String& targetName = {})
{
    const juce::Time now = juce::Time::getCurrentTime();
    // Only files matching ".*.tmp" that isTemporaryFileName accepts for the target are candidates.
    // Of those, only ones older than kAbandonedTemporaryAgeMs are deleted, and symbolic links
    // never are.
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, ".*.tmp", juce::File::findFiles))
    {
        const juce::File file = entry.getFile();
        if (!file.isSymbolicLink() && isTemporaryFileName(file.getFileName(), targetName)
            && (now - file.getLastModificationTime()).inMilliseconds() > kAbandonedTemporaryAgeMs)
            file.deleteFile();
    }
}

} // namespace

// Constructing scans the disk at once, so it creates the bank folder and may write a default bank.
SoundLibrary::SoundLibrary() { rescan(); }

juce::File SoundLibrary::userFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile(kFolderName);
}

juce::File SoundLibrary::bankFolder() { return userFolder().getChildFile(kBankFolderName); }
juce::File SoundLibrary::favouritesFile() { return userFolder().getChildFile(kFavouritesName); }
juce::File SoundLibrary::transientsFolder() { return userFolder().getChildFile(kTransientsName); }

juce::String SoundLibrary::legalBankName(const juce::String& name) { return legalBankFileName(name); }

const juce::StringArray& SoundLibrary::categories()
{
    static const juce::StringArray list { "Bass",       "Lead", "Pad",        "Strings", "Brass",    "Keys",
                                          "Organ",      "Bell", "Pluck",      "Synth",   "Sweep",    "Vox",
                                          "Atmosphere", "Arp",  "Percussion", "FX",      "Transient" };
    return list;
}

void SoundLibrary::rescan()
{
    // Each rescan rebuilds the list starting from the factory banks, so bank indices held from
    // before a rescan may now point at another bank.
    banks = factoryBanks();

    const juce::File folder = bankFolder();
    folder.createDirectory();
    removeAbandonedTemporaries(folder);
    // The favourites file lives in the user folder, so only temporaries named for it are cleared
    // there.
    removeAbandonedTemporaries(userFolder(), kFavouritesName);
    auto files = folder.findChildFiles(juce::File::findFiles, false, juce::String("*") + kBankExtension);
    // Sorts ignoring case, with an exact comparison as tie-break, so "a.qmbank" and "A.qmbank" on
    // a case-sensitive disk still get one fixed order.
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        const int c = a.getFullPathName().compareIgnoreCase(b.getFullPathName());
        return c != 0 ? c < 0 : a.getFullPathName() < b.getFullPathName();
    });

    // With no bank file at all, a "User Bank" holding one Init preset is written and then read
    // back from disk like any other file.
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
    bank.name = file.getFileNameWithoutExtension(); // the file's "name=" line is not used

    std::string bytes;
    juce::String problem;
    const FileReadResult read = readLibraryFile(file, kMaxLibraryFileBytes, bytes, problem);
    // A refusal keeps readLibraryFile's reason, and text that did read is checked by
    // bankTextProblem. Any other result leaves the bank empty but not marked unreadable.
    if (read == FileReadResult::refused)
        bank.unreadableReason = problem;
    else if (read == FileReadResult::ok)
        bank.unreadableReason = bankTextProblem(bytes);
    if (read == FileReadResult::ok && bank.unreadableReason.isEmpty())
    {
        bool cutShort = false;
        // Reading stops at kMaxBankPresets. cutShort then marks the bank unreadable, so a later
        // save cannot write back a truncated copy.
        readBankText(std::string_view(bytes), bank.presets, nullptr, kMaxBankPresets, &cutShort);
        if (cutShort)
            bank.unreadableReason = "more than " + juce::String(static_cast<int>(kMaxBankPresets)) + " presets";
    }
    if (bank.unreadableReason.isNotEmpty())
    {
        bank.unreadable = true;
        bank.presets.clear(); // a part of a bank would look like the whole of it
    }
    return bank;
}

void SoundLibrary::readFavourites()
{
    favourites.clear();
    // Reset first, so a file that reads now lifts an earlier read-only state.
    favouritesReadOnly = false;
    std::string bytes;
    juce::String problem;
    const FileReadResult read = readLibraryFile(favouritesFile(), kMaxFavouritesBytes, bytes, problem);
    if (read != FileReadResult::ok)
    {
        // A missing file gives an empty, writable list. A refused one makes saveFavourites return
        // without writing, so the file on disk is not overwritten.
        favouritesReadOnly = read == FileReadResult::refused;
        return;
    }
    juce::StringArray lines;
    lines.addLines(juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()))); // "\n", "\r\n" and "\r"
    for (const auto& line : lines)
    {
        // Blank lines are skipped, and duplicate lines collapse into one key in the set.
        if (line.isEmpty())
            continue;
        if (favourites.size() >= kMaxFavourites)
        {
            favouritesReadOnly = true; // a save would drop the rest
            break;
        }
        favourites.insert(line);
    }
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
    // A factory bank's name would make its favourites this bank's as well.
    juce::File file = bankFileFor(base);
    // Numbers are appended until the file is free and not a factory name. For example, with "My
    // Bank.qmbank" present, it tries "My Bank 2", then "My Bank 3". Only the disk is checked, not
    // banks held in memory.
    for (int n = 2; file.exists() || isFactoryBankName(file.getFileNameWithoutExtension()); ++n)
        file = bankFileFor(legalBankName(base + " " + juce::String(n)));

    Bank bank;
    bank.name = file.getFileNameWithoutExtension();
    bank.bankFile = file;
    banks.push_back(std::move(bank));
    const int index = static_cast<int>(banks.size()) - 1;
    // The new bank holds no presets and is written at once, so a rescan finds it.
    if (!saveBank(index))
    {
        banks.pop_back(); // a bank that is not on the disk would vanish at the next scan
        return -1;
    }
    return index;
}

juce::String SoundLibrary::renameRefusal(int bankIndex, const juce::String& newName) const
{
    if (!isUserBank(bankIndex))
        return "Factory banks cannot be renamed.";
    if (banks[static_cast<size_t>(bankIndex)].unreadable)
        return "This bank could not be read, so it cannot be renamed.";
    const juce::String legal = legalBankName(newName);
    if (legal.isEmpty())
        return "A bank needs a name.";
    if (isFactoryBankName(legal))
        return "\"" + legal + "\" is the name of a factory bank.";
    // exists() asks the file system, so on one that ignores case, changing only a name's letter
    // case is refused here.
    if (bankFileFor(legal).exists())
        return "A bank named \"" + legal + "\" already exists.";
    return {};
}

bool SoundLibrary::renameBank(int bankIndex, const juce::String& newName)
{
    if (renameRefusal(bankIndex, newName).isNotEmpty())
        return false;
    Bank& bank = banks[static_cast<size_t>(bankIndex)];
    const juce::File newFile = bankFileFor(legalBankName(newName));

    // Written under the new name first: a failed write loses nothing.
    const juce::File oldFile = bank.bankFile;
    const juce::String oldName = bank.name;
    bank.bankFile = newFile;
    bank.name = newFile.getFileNameWithoutExtension();
    // saveBank writes to the new file. On failure the old file and name are restored, and the old
    // file was never touched.
    if (!saveBank(bankIndex))
    {
        bank.bankFile = oldFile;
        bank.name = oldName;
        return false;
    }
    // The old file goes only after the new one is written. If the delete fails, both files exist
    // and both appear at the next rescan.
    if (oldFile != juce::File() && oldFile != newFile)
        oldFile.deleteFile();
    // Favourite keys begin with the bank name, so they must follow the rename or they would stop
    // matching.
    moveFavourites(oldName, bank.name);
    return true;
}

void SoundLibrary::moveFavourites(const juce::String& oldBankName, const juce::String& newBankName)
{
    const juce::String oldPrefix = oldBankName + "\t";
    std::vector<juce::String> moved;
    // The tab ends the bank name, so renaming "Pad" leaves keys of "Pads" alone. lower_bound jumps
    // to the first key with the prefix, and all such keys are contiguous in the ordered set. For
    // example, "Pad\tWarm" becomes "Lead\tWarm" when "Pad" is renamed "Lead".
    for (auto it = favourites.lower_bound(oldPrefix); it != favourites.end() && it->startsWith(oldPrefix);)
    {
        moved.push_back(newBankName + "\t" + it->substring(oldPrefix.length()));
        it = favourites.erase(it);
    }
    if (moved.empty())
        return;
    // New keys are inserted only after the scan, so the loop cannot meet them. The file is saved
    // only when something moved.
    favourites.insert(moved.begin(), moved.end());
    saveFavourites();
}

bool SoundLibrary::deleteBank(int bankIndex)
{
    if (!isUserBank(bankIndex))
        return false;
    const auto at = banks.begin() + bankIndex;
    if (at->bankFile != juce::File())
        at->bankFile.deleteFile(); // a file that will not go is left behind
    // The bank leaves the list even when its file stays; such a file brings it back at the next
    // rescan.
    banks.erase(at);
    return true;
}

bool SoundLibrary::saveBank(int bankIndex)
{
    if (!isUserBank(bankIndex))
        return false;
    Bank& bank = banks[static_cast<size_t>(bankIndex)];
    if (bank.unreadable || bank.presets.size() > kMaxBankPresets) // the latter would not read back
        return false;
    // A bank without a file gets one from its legal name, or "New Bank" when no legal character
    // remains.
    if (bank.bankFile == juce::File())
    {
        const juce::String legal = legalBankName(bank.name);
        bank.bankFile = bankFileFor(legal.isNotEmpty() ? legal : juce::String(kNewBankName));
    }
    // Recreated in case the folder vanished since the scan; replaceFileWithText then writes the
    // complete bank text.
    bankFolder().createDirectory();
    return replaceFileWithText(bank.bankFile, writeBankText(bank));
}

SoundLibrary::Placement SoundLibrary::appendPresets(int bankIndex, const std::vector<Preset>& presets)
{
    Placement placement;
    if (!isUserBank(bankIndex) || presets.empty())
        return placement;
    // Checked before inserting, so a bank that may not be written is not changed in memory either.
    placement.refusal = saveRefusal(bankIndex);
    if (placement.refusal.isNotEmpty())
        return placement;
    auto& bankPresets = banks[static_cast<size_t>(bankIndex)].presets;
    // The position is that of the first appended preset, the bank's size before the insert.
    placement.position = { bankIndex, static_cast<int>(bankPresets.size()) };
    bankPresets.insert(bankPresets.end(), presets.begin(), presets.end());
    // If the write fails, the presets stay in memory and written is false.
    placement.written = saveBank(bankIndex);
    return placement;
}

SoundLibrary::Placement SoundLibrary::savePresetAs(int targetBank, Preset preset)
{
    const juce::String trimmed = preset.name.trim();
    preset.name = trimmed.isNotEmpty() ? trimmed : juce::String(kUnnamedPreset);

    Placement placement;
    // A factory or invalid target creates a new bank from "User Bank", numbered when that name is
    // taken, and saves there.
    const int bankIndex = isUserBank(targetBank) ? targetBank : newBank(kDefaultBankName);
    placement.refusal = bankIndex >= 0 ? saveRefusal(bankIndex) : juce::String("No new bank could be created");
    if (placement.refusal.isNotEmpty())
        return placement;
    auto& presets = banks[static_cast<size_t>(bankIndex)].presets;
    int index = -1;
    // Searches from the end for the last preset with exactly the same name (case counts) and
    // replaces it in place; a new name is appended.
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
    // Refused and factory banks are never edited, so memory keeps matching their files.
    if (!isUserBank(bankIndex) || saveRefusal(bankIndex).isNotEmpty())
        return false;
    auto& presets = banks[static_cast<size_t>(bankIndex)].presets;
    if (presetIndex < 0 || presetIndex >= static_cast<int>(presets.size()))
        return false;
    presets.erase(presets.begin() + presetIndex);
    saveBank(bankIndex); // an unwritable file keeps the preset until the next rescan
    return true;
}

LibraryPosition SoundLibrary::find(const juce::String& bankName, const juce::String& presetName,
                                   LibraryPosition hint) const
{
    auto names = [this, &presetName](int bank, int index) {
        const auto& presets = banks[static_cast<size_t>(bank)].presets;
        return index >= 0 && index < static_cast<int>(presets.size())
            && presets[static_cast<size_t>(index)].name == presetName;
    };
    // The hint's bank may have moved (a rescan sorts the user's banks), its
    // place in the bank rarely.
    LibraryPosition first { -1, -1 };
    // Each bank of that name is tried at the hint's index, and a hit there returns at once, even
    // in a later bank. Otherwise the result is the earliest match by bank, then index, or { -1, -1
    // } when none matches.
    for (int b = 0; b < static_cast<int>(banks.size()); ++b)
    {
        if (banks[static_cast<size_t>(b)].name != bankName)
            continue;
        if (names(b, hint.index))
            return { b, hint.index };
        const int count = static_cast<int>(banks[static_cast<size_t>(b)].presets.size());
        for (int i = 0; i < count && first.bank < 0; ++i)
            if (names(b, i))
                first = { b, i };
    }
    return first;
}

juce::String SoundLibrary::favouriteKey(int bankIndex, int presetIndex) const
{
    if (!isValidBank(bankIndex))
        return {};
    const Bank& bank = banks[static_cast<size_t>(bankIndex)];
    if (presetIndex < 0 || presetIndex >= static_cast<int>(bank.presets.size()))
        return {};
    // For example, bank "Pads" with preset "Warm" gives the key "Pads\tWarm".
    return bank.name + "\t" + bank.presets[static_cast<size_t>(presetIndex)].name;
}

void SoundLibrary::toggleFavourite(int bankIndex, int presetIndex)
{
    const juce::String key = favouriteKey(bankIndex, presetIndex);
    if (key.isEmpty())
        return;
    // erase returns how many keys it removed, so an absent key is inserted instead and one call
    // toggles either way.
    if (favourites.erase(key) == 0)
        favourites.insert(key);
    // Saved after every toggle. When the list is read-only, the change lives in memory only.
    saveFavourites();
}

bool SoundLibrary::isFavourite(int bankIndex, int presetIndex) const
{
    const juce::String key = favouriteKey(bankIndex, presetIndex);
    return key.isNotEmpty() && favourites.count(key) > 0;
}

juce::String SoundLibrary::saveRefusal(int bankIndex) const
{
    if (!isValidBank(bankIndex))
        return "There is no such bank";
    const Bank& bank = banks[static_cast<size_t>(bankIndex)];
    if (bank.isFactory)
        return "Bank \"" + bank.name + "\" is a factory bank and cannot be changed";
    if (bank.unreadable)
        return "Bank \"" + bank.name + "\" is unreadable (" + bank.unreadableReason + ") and is never written";
    if (bank.presets.size() > kMaxBankPresets)
        return "Bank \"" + bank.name + "\" would hold more than " + juce::String(static_cast<int>(kMaxBankPresets))
            + " presets";
    return {};
}

bool SoundLibrary::saveFavourites() const
{
    // Read-only means the file was refused or held more than kMaxFavourites keys, and writing
    // would lose what was not read.
    if (favouritesReadOnly)
        return false;
    std::string text;
    for (const auto& key : favourites)
        text += key.toStdString() + "\n";
    userFolder().createDirectory();
    return replaceFileWithText(favouritesFile(), juce::String(text));
}

} // namespace qm
