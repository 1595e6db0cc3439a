// The release number, as the build declares it (CMake's project version,
// which JUCE hands to every plug-in format as JucePlugin_VersionString).
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

// "1.0.0": what hosts and the command line show.
inline juce::String productVersion() { return JucePlugin_VersionString; }

// "1.0": major and minor, as the editor letters it.
inline juce::String shortProductVersion() { return productVersion().upToLastOccurrenceOf(".", false, false); }

} // namespace qm
