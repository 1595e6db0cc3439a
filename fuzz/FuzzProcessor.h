// One processor for every input of a fuzz program, as a host reuses its
// plug-in, with JUCE's message thread it needs. Made on first use, after
// the scratch folder has become HOME (the processor reads the user folder).
#pragma once

#include "fuzz/FuzzSupport.h"
#include "plugin/QuenmoraProcessor.h"

#include <juce_events/juce_events.h>

namespace qm::fuzz {

inline QuenmoraProcessor& fuzzProcessor()
{
    static const auto* const juce = (scratchFolder(), new juce::ScopedJuceInitialiser_GUI());
    static auto* const instance = new QuenmoraProcessor();
    (void)juce;
    return *instance;
}

} // namespace qm::fuzz
