// A category for an imported sound that came without one, guessed from its
// settings (transient, arpeggio, envelope shapes, wavetable and key range).
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

namespace qm {

// One of the library's categories; the first rule that fits wins.
juce::String classifyCategory(const Preset& preset);

} // namespace qm
