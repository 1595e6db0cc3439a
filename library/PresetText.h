// The bank and preset text format: a magic line, a "[bank]" section with the
// bank's name, and one "[preset]" section per sound with "key=value" lines.
// Parameters at their default are left out; the user wavetable travels as hex.
// Names, categories and sample references are written without control
// characters, so each stays on its line.
// Texts are built with "\n" line ends; files get "\r\n" (see TextFileWriter).
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <string_view>
#include <vector>

namespace qm {

// A parameter value as written: three decimals, trailing zeros and dot removed.
juce::String formatParamValue(float value);

juce::String writePresetText(const Preset& preset);
juce::String writeBankText(const Bank& bank);

// Appends every preset of `text` to `presets` and stores the bank section's
// name in *bankName when given. True when the text held a "[preset]" line.
// Never fails: malformed lines are skipped and values clamped to their range.
bool readBankText(const juce::String& text, std::vector<Preset>& presets, juce::String* bankName = nullptr);

// As above, from bytes that should be UTF-8 (malformed sequences and zero
// bytes in values are replaced), keeping at most `maxPresets` presets; then
// *cutShort (when given) says whether the text held more.
bool readBankText(std::string_view utf8, std::vector<Preset>& presets, juce::String* bankName, size_t maxPresets,
                  bool* cutShort = nullptr);

} // namespace qm
