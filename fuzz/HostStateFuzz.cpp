// The state chunk a host hands back to the processor (a project file from
// anywhere). One processor takes every input, as a host reuses its plug-in.
#include "fuzz/FuzzSupport.h"
#include "plugin/QuenmoraProcessor.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace {

qm::QuenmoraProcessor& processor()
{
    static const auto* const juce = new juce::ScopedJuceInitialiser_GUI(); // message thread for the processor
    static auto* const instance = new qm::QuenmoraProcessor();
    (void)juce;
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qm::fuzz::scratchFolder(); // HOME first: the processor reads the user folder
    processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qm::QuenmoraProcessor& p = processor();
    p.setStateInformation(data, static_cast<int>(size));
    juce::MemoryBlock state;
    p.getStateInformation(state);
    QMFUZZ_CHECK(state.getSize() > 0);
    return 0;
}
