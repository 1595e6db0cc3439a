#include "ui/browser/LibraryActions.h"

#include "library/PresetText.h"
#include "library/TextFileWriter.h"
#include "plugin/QuenmoraProcessor.h"

namespace qmui {

namespace {
const char* const kUnnamedPreset = "New Preset";
const char* const kNewUserBank = "User Bank";
const char* const kNothingFound = "no presets found";
const char* const kBankExtension = ".qmbank";

bool validBank(const SoundLibrary& library, int bank)
{
    return bank >= 0 && bank < static_cast<int>(library.banks.size());
}

Bank& bankAt(SoundLibrary& library, int bank) { return library.banks[static_cast<size_t>(bank)]; }
} // namespace

bool isUserBank(const SoundLibrary& library, int bank)
{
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
    const bool byCategory = selectedCategory >= 0 && selectedCategory < categories.size();
    const juce::String category = byCategory ? categories[selectedCategory] : juce::String();
    for (int i = 0; i < static_cast<int>(library.banks.size()); ++i)
    {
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
            if (text.isNotEmpty() && !preset.name.containsIgnoreCase(text))
                continue;
            entries.push_back({ i, j });
        }
    }
    return entries;
}

SavedSound saveCurrentSound(QuenmoraProcessor& processor, const juce::String& name, int category, int targetBank)
{
    auto& library = processor.library;
    const auto& categories = SoundLibrary::categories();
    const juce::String trimmed = name.trim();
    const juce::String presetName = trimmed.isNotEmpty() ? trimmed : juce::String(kUnnamedPreset);
    const juce::String categoryName = categories[juce::jlimit(0, categories.size() - 1, category)];

    SavedSound saved;
    saved.bank = isUserBank(library, targetBank) ? targetBank : library.newBank(kNewUserBank);
    saved.refusal = saved.bank >= 0 ? library.saveRefusal(saved.bank) : juce::String("No new bank could be created");
    if (saved.refusal.isNotEmpty())
        return saved;

    processor.currentName = presetName;
    processor.currentCategory = categoryName;
    const Preset preset = processor.makeCurrentPreset();

    auto& presets = bankAt(library, saved.bank).presets;
    for (int i = static_cast<int>(presets.size()) - 1; i >= 0; --i)
        if (presets[static_cast<size_t>(i)].name == presetName)
        {
            saved.position = i;
            break;
        }
    if (saved.position >= 0)
        presets[static_cast<size_t>(saved.position)] = preset;
    else
    {
        presets.push_back(preset);
        saved.position = static_cast<int>(presets.size()) - 1;
    }
    saved.written = library.saveBank(saved.bank);
    processor.currentBank = saved.bank;
    processor.currentIndex = saved.position;
    return saved;
}

bool deletePreset(QuenmoraProcessor& processor, int bank, int preset)
{
    auto& library = processor.library;
    if (!isUserBank(library, bank))
        return false;
    auto& presets = bankAt(library, bank).presets;
    if (preset < 0 || preset >= static_cast<int>(presets.size()))
        return false;
    presets.erase(presets.begin() + preset);
    library.saveBank(bank);
    if (processor.currentBank == bank && processor.currentIndex > preset)
        --processor.currentIndex;
    return true;
}

ImportSummary importPresetFiles(SoundLibrary& library, const juce::Array<juce::File>& files, int selectedBank,
                                const PresetImporter& importer)
{
    ImportSummary summary;
    juce::String report;
    const bool intoSelected = isUserBank(library, selectedBank);
    const juce::String refusal = intoSelected ? library.saveRefusal(selectedBank) : juce::String();
    bool firstFound = false;
    for (const auto& file : files)
    {
        std::vector<Preset> presets;
        juce::String bankName;
        juce::String message;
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
        const int target = intoSelected ? selectedBank : library.newBank(bankName);
        if (target < 0)
        {
            report << file.getFileName() << ": no bank could be created for it\n";
            continue;
        }
        auto& bank = bankAt(library, target);
        if (!firstFound)
        {
            summary.firstPosition = static_cast<int>(bank.presets.size());
            firstFound = true;
        }
        bank.presets.insert(bank.presets.end(), presets.begin(), presets.end());
        if (!library.saveBank(target))
            report << file.getFileName() << ": the bank \"" << bank.name << "\" could not be saved\n";
        summary.total += static_cast<int>(presets.size());
        summary.lastBank = target;
    }
    summary.message << summary.total << " presets imported";
    if (summary.total > 0)
        summary.message << " into bank \"" << bankAt(library, summary.lastBank).name << "\"";
    summary.message << ".\n" << report;
    return summary;
}

bool exportBank(const Bank& bank, const juce::File& target)
{
    return replaceFileWithText(target.withFileExtension(kBankExtension), writeBankText(bank));
}

} // namespace qmui
