// What the preset browser does to the sound library, apart from its dialogs
// and the operations the processor and the library offer: filtering the
// preset list, importing files into banks and exporting a bank.
#pragma once

#include "library/Preset.h"
#include "library/SoundLibrary.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace qm::ui {

struct PresetEntry
{
    int bank = 0;
    int preset = 0;
    bool operator==(const PresetEntry& o) const { return bank == o.bank && preset == o.preset; }
};

// The browser's bank choices besides real banks.
constexpr int kAllBanks = -2;
constexpr int kFavouriteBanks = -1;
constexpr int kAllCategories = -1;

// The presets shown for a bank choice (a bank index, kAllBanks or
// kFavouriteBanks), a category (an index into the library's categories or
// kAllCategories; names must match exactly) and a search text (trimmed,
// found anywhere in the name regardless of case), in library order.
std::vector<PresetEntry> filterPresets(const SoundLibrary& library, int selectedBank, int selectedCategory,
                                       const juce::String& search);

bool isUserBank(const SoundLibrary& library, int bank);

// Indexes of the user banks, in bank order.
std::vector<int> userBanks(const SoundLibrary& library);

// One file's presets appended to `presets`: a count, the name its bank should
// get and a message when nothing was found.
using PresetImporter = std::function<int(const juce::File& file, std::vector<Preset>& presets, juce::String& bankName,
                                         juce::String& message)>;

struct ImportSummary
{
    int total = 0;         // presets imported
    int lastBank = -1;     // the last bank written, -1 when none
    int firstPosition = 0; // where the first file's presets begin in its bank
    juce::String message;  // the report shown to the user
};

// Imports files in order: into the selected bank when it is a user bank,
// otherwise each file into a new bank named after it. Every written bank is
// saved; files without presets, and a selected bank that refuses saving,
// get a report line.
ImportSummary importPresetFiles(SoundLibrary& library, const juce::Array<juce::File>& files, int selectedBank,
                                const PresetImporter& importer);

// Writes a bank as a bank file (extension ".qmbank"). False when the file
// could not be written.
bool exportBank(const Bank& bank, const juce::File& target);

} // namespace qm::ui
