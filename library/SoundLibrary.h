// The banks the user browses and plays: the factory banks, then the user's
// banks stored as ".qmbank" files in the user folder, and the favourites.
// Banks and presets are addressed by index; an index outside the lists makes
// an operation do nothing and return false.
#pragma once

#include "library/LibraryPosition.h"
#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <set>
#include <vector>

namespace qm {

class SoundLibrary
{
public:
    SoundLibrary(); // scans at once

    // Rebuilds the bank list (factory banks, then the user's bank files sorted
    // by path regardless of case; "User Bank" is created when there are none)
    // and reads the favourites. Bank files that are not regular files, too
    // large or not clean bank text are listed as unreadable, without presets;
    // temporary files of interrupted saves are removed.
    void rescan();

    // documents folder / "Quenmora", as the platform reports it; not created.
    static juce::File userFolder();
    static juce::File bankFolder();       // user folder / "Banks"
    static juce::File favouritesFile();   // user folder / "favourites.txt"
    static juce::File transientsFolder(); // user folder / "Transients"

    // The name made into a legal file name (see legalBankFileName()).
    static juce::String legalBankName(const juce::String& name);

    // Creates and saves an empty user bank; "New Bank" when the name is empty,
    // numbered " 2", " 3", ... when the file exists or a factory bank has the
    // name. Returns its index, or -1 when the file could not be written.
    int newBank(const juce::String& wantedName);
    // Refused for factory banks, unreadable banks, empty names, names of
    // factory banks and names whose file exists. The bank is written under its
    // new name before the old file goes; its favourites move with it.
    bool renameBank(int bankIndex, const juce::String& newName);
    // Why renameBank would refuse the name, for the player; empty when it
    // would try (the write itself may still fail).
    juce::String renameRefusal(int bankIndex, const juce::String& newName) const;
    bool deleteBank(int bankIndex);
    // Writes a user bank's file through a temporary file; false when refused
    // or when the write failed (the previous file then stays as it was).
    bool saveBank(int bankIndex);
    // Why saving into a bank is refused (a factory or unreadable bank, one
    // too large to read back); empty when it is allowed.
    juce::String saveRefusal(int bankIndex) const;

    // Where presets went in a user bank and whether its file was written
    // (never for an unreadable bank); bank -1 when the operation was refused
    // and nothing changed.
    struct Placement
    {
        LibraryPosition position { -1, -1 }; // the first preset placed
        bool written = false;
        juce::String refusal; // why nothing was placed (an unreadable bank, no new bank), or empty
    };
    // Appends presets to a user bank and saves it. Refused for factory banks
    // and empty lists.
    Placement appendPresets(int bankIndex, const std::vector<Preset>& presets);
    // Stores a sound under its name (trimmed; "New Preset" when empty) in a
    // user bank: the last preset of that name is replaced, otherwise it is
    // appended. Any other target gets a new bank named "User Bank" (numbered
    // when taken). The bank is saved.
    Placement savePresetAs(int targetBank, Preset preset);
    // Removes a preset from a user bank and saves the bank. False for factory
    // banks and positions outside the library.
    bool deletePreset(int bankIndex, int presetIndex);

    // Where the preset of that name sits in the bank of that name: at the
    // hint's index when the preset there has the name (several presets may
    // share a name), else the first of that name; bank -1 when either is
    // gone.
    LibraryPosition find(const juce::String& bankName, const juce::String& presetName, LibraryPosition hint) const;

    void toggleFavourite(int bankIndex, int presetIndex);
    bool isFavourite(int bankIndex, int presetIndex) const;
    // Refused (false) while the favourites file could not be read whole.
    bool saveFavourites() const;

    // The categories the library offers, in the order the browser lists them.
    static const juce::StringArray& categories();

    std::vector<Bank> banks;
    std::set<juce::String> favourites; // bank name, tab, preset name
    // The favourites file exists but was refused or cut short (not a regular
    // file, too large, too many lines): it is never written over.
    bool favouritesReadOnly = false;

private:
    bool isValidBank(int bankIndex) const;
    bool isUserBank(int bankIndex) const;
    juce::String favouriteKey(int bankIndex, int presetIndex) const; // empty when out of range
    static Bank readUserBank(const juce::File& file);
    void readFavourites();
    void moveFavourites(const juce::String& oldBankName, const juce::String& newBankName);
};

} // namespace qm
