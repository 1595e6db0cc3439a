// The state chunk a host hands back to the processor (a project file from
// anywhere). One processor takes every input, as a host reuses its plug-in.
#include "fuzz/FuzzProcessor.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qm::fuzz::fuzzProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qm::QuenmoraProcessor& p = qm::fuzz::fuzzProcessor();
    p.setStateInformation(data, static_cast<int>(size));
    juce::MemoryBlock state;
    p.getStateInformation(state);
    QMFUZZ_CHECK(state.getSize() > 0);
    return 0;
}
