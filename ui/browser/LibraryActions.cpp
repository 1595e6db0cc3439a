/*
 * Implements the browser's work on the sound library. filterPresets walks the banks and their
 * presets in library order and keeps each (bank, preset) pair that passes the bank, favourite,
 * category and search tests. importPresetFiles runs the caller's importer on each file and appends
 * the presets to the selected user bank, or to a new bank for each file, while collecting report
 * lines into the summary message. exportBank writes a bank's text to a file with the bank
 * extension.
 */
#include "ui/browser/LibraryActions.h"

#include "library/PresetText.h"
#include "library/TextFileWriter.h"

namespace qm::ui {

namespace {
const char* const kNothingFound = "no presets found";
const char* const kBankExtension = ".qmbank";
constexpr int kNoBreakSpace = 0xa0;

// Negative browser choices such as kAllBanks (-2) and kFavouriteBanks (-1) fail this check, as do
// indexes past the end.
bool validBank(const SoundLibrary& library, int bank)
{
    return bank >= 0 && bank < static_cast<int>(library.banks.size());
}

// No bounds check: callers must pass an index that names an existing bank.
Bank& bankAt(SoundLibrary& library, int bank) { return library.banks[static_cast<size_t>(bank)]; }

// A name in a message: its spaces made non-breaking, so the message box never
// wraps it across two lines.
juce::String unbroken(const juce::String& name)
{
    return name.replaceCharacter(' ', static_cast<juce::juce_wchar>(kNoBreakSpace));
}
} // namespace

bool isUserBank(const SoundLibrary& library, int bank)
{
    // The range check comes first, so an out-of-range index never reaches the vector.
    return validBank(library, bank) && !library.banks[static_cast<size_t>(bank)].isFactory;
}

std::vector<int> userBanks(const SoundLibrary& library)
{
    std::vector<int> indexes;
    for (int i = 0; i < static_cast<int>(library.banks.size()); ++i)
        if (isUserBank(library, i))
            indexes.push_back(i);
    return indexes;
}

std::vector<PresetEntry> filterPresets(const SoundLibrary& library, int selectedBank, int selectedCategory,
                                       const juce::String& search)
{
    std::vector<PresetEntry> entries;
    const juce::String text = search.trim();
    const auto& categories = SoundLibrary::categories();
    // An index outside the category list, including kAllCategories (-1), turns the category test
    // off.
    const bool byCategory = selectedCategory >= 0 && selectedCategory < categories.size();
    const juce::String category = byCategory ? categories[selectedCategory] : juce::String();
    for (int i = 0; i < static_cast<int>(library.banks.size()); ++i)
    {
        // Both kAllBanks and kFavouriteBanks are negative, so both scan every bank; favourites are
        // narrowed per preset below.
        if (selectedBank >= 0 && i != selectedBank)
            continue;
        const auto& presets = library.banks[static_cast<size_t>(i)].presets;
        for (int j = 0; j < static_cast<int>(presets.size()); ++j)
        {
            const Preset& preset = presets[static_cast<size_t>(j)];
            if (selectedBank == kFavouriteBanks && !library.isFavourite(i, j))
                continue;
            if (byCategory && preset.category != category)
                continue;
            // An empty or blank search keeps every name. For example, "  pad " is trimmed to "pad"
            // and matches "Warm PAD".
            if (text.isNotEmpty() && !preset.name.containsIgnoreCase(text))
                continue;
            entries.push_back({ i, j });
        }
    }
    return entries;
}

ImportSummary importPresetFiles(SoundLibrary& library, const juce::Array<juce::File>& files, int selectedBank,
                                const PresetImporter& importer)
{
    ImportSummary summary;
    juce::String report;
    // A factory, negative or out-of-range selection sends each file to a new bank of its own
    // instead.
    const bool intoSelected = isUserBank(library, selectedBank);
    // Asked once for the whole import. When it is non-empty, every file that has presets is
    // reported with it and skipped.
    const juce::String refusal = intoSelected ? library.saveRefusal(selectedBank) : juce::String();
    bool firstFound = false;
    for (const auto& file : files)
    {
        std::vector<Preset> presets;
        juce::String bankName;
        juce::String message;
        // The importer's returned count is ignored; only the size of the presets vector counts.
        // Without an importer, every file gets the "no presets found" line.
        if (importer)
            importer(file, presets, bankName, message);
        if (presets.empty())
        {
            report << file.getFileName() << ": " << (message.isNotEmpty() ? message : juce::String(kNothingFound))
                   << "\n";
            continue;
        }
        if (refusal.isNotEmpty())
        {
            report << file.getFileName() << ": " << refusal << "\n";
            continue;
        }
        // A new bank is named with the bankName the importer gave for this file.
        const int target = intoSelected ? selectedBank : library.newBank(bankName);
        if (target < 0)
        {
            report << file.getFileName() << ": no bank could be created for it\n";
            continue;
        }
        const auto placement = library.appendPresets(target, presets);
        // Taken from the first file that reached appendPresets, even when that bank later fails to
        // save.
        if (!firstFound)
        {
            summary.firstPosition = placement.position.index;
            firstFound = true;
        }
        if (!placement.written)
            report << file.getFileName() << ": the bank \"" << unbroken(bankAt(library, target).name)
                   << "\" could not be saved\n";
        // Presets are counted even when their bank could not be saved.
        summary.total += static_cast<int>(presets.size());
        summary.lastBank = target;
    }
    // Three presets give "3 presets imported into bank "X".", then a newline and the report lines.
    // With none, the message is "0 presets imported." followed by the report.
    summary.message << summary.total << " presets imported";
    if (summary.total > 0)
        summary.message << " into bank \"" << unbroken(bankAt(library, summary.lastBank).name) << "\"";
    summary.message << ".\n" << report;
    return summary;
}

bool exportBank(const Bank& bank, const juce::File& target)
{
    // withFileExtension replaces any extension already present, so "pads.txt" is written as
    // "pads.qmbank".
    return replaceFileWithText(target.withFileExtension(kBankExtension), writeBankText(bank));
}

} // namespace qm::ui
