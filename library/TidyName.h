// Cleans a sample description from a disk image for display: drops the
// sample library's trailing tags and shortens its stock words.
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

juce::String tidyName(const juce::String& name);

} // namespace qm
