// The texts of the wavetable list: the model's ROM tables (the two that the
// first model lacks are marked and fall back to its last table), the user
// table and the extra tables.
#pragma once

#include <juce_core/juce_core.h>

namespace qm::ui {

// Item text of wavetable `table` (0..64) for a model.
juce::String wavetableItemText(int model, int table);

// All 65 item texts, item index = wavetable number.
juce::StringArray wavetableItems(int model);

} // namespace qm::ui
