// Where a sound sits in the sound library: a bank index and a preset index
// in that bank, and where it sits after the library lost a preset or a bank.
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

struct LibraryPosition
{
    int bank = 0;
    int index = 0;

    bool operator==(const LibraryPosition& other) const { return bank == other.bank && index == other.index; }
    bool operator!=(const LibraryPosition& other) const { return !(*this == other); }
};

// A position with the bank's and the preset's names, by which the sound is
// found again after the library changed (position -1 and no names: a sound
// in no bank).
struct LibraryPlace
{
    LibraryPosition position { -1, -1 };
    juce::String bankName;
    juce::String presetName;

    bool operator==(const LibraryPlace& other) const
    {
        return position == other.position && bankName == other.bankName && presetName == other.presetName;
    }
    bool operator!=(const LibraryPlace& other) const { return !(*this == other); }
};

// After the preset at `removed` was taken out of its bank: the presets behind
// it in that bank move down by one; every other position stays.
LibraryPosition positionAfterPresetRemoved(LibraryPosition position, LibraryPosition removed);

// After the bank `removedBank` was taken out of the list: the banks behind it
// move down by one; a position in the removed bank goes to the first preset
// of the first bank.
LibraryPosition positionAfterBankRemoved(LibraryPosition position, int removedBank);

} // namespace qm
