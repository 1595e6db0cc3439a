// The plug-in's settings file before juce::PropertiesFile reads it: that
// class keeps its entries in a list searched from the start for every entry
// added, so a file of 300,000 entries takes minutes to read, and it opens
// whatever the path names (a FIFO blocks it for ever).
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

constexpr juce::int64 kMaxSettingsBytes = 1024 * 1024;
constexpr int kMaxSettingsEntries = 1000;

// Leaves a settings file of a regular file within kMaxSettingsBytes and
// kMaxSettingsEntries as it is. Any other file is renamed to NAME.set-aside
// (nothing is deleted) and, when it was a settings file with too many
// entries, replaced by one holding its first kMaxSettingsEntries entries.
// True when the file was left as it was.
bool capSettingsFile(const juce::File& file);

} // namespace qm
