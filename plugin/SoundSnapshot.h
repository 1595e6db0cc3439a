// A whole sound as the player hears and sees it: the preset it makes and
// where it sits in the library. Undo steps and the A/B slots hold these.
#pragma once

#include "library/LibraryPosition.h"
#include "library/Preset.h"

#include <juce_core/juce_core.h>

namespace qm {

struct SoundSnapshot
{
    Preset preset;
    LibraryPlace place;
};

// Whether two snapshots sound and read the same (values compared as the
// preset text stores them).
bool sameSound(const SoundSnapshot& a, const SoundSnapshot& b);

// The parts that differ between `from` and `to` (each parameter on its own;
// name, category, drawn wave, transient and library position each as a
// whole) are set in `target` as `to` has them; the rest of `target` stays.
// Undoing a knob drag so leaves alone what automation moved since.
void applyChange(SoundSnapshot& target, const SoundSnapshot& from, const SoundSnapshot& to);

} // namespace qm
