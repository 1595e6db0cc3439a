// The state text of the LV2 plug-in, as a project or preset file holds it
// (JUCE's base-64 form): read, and when it is a state, handed to the
// processor as the plug-in does.
#include "formats/lv2/Lv2StateText.h"
#include "fuzz/FuzzProcessor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qm::fuzz::fuzzProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto state = qm::lv2::decodeStateText(reinterpret_cast<const char*>(data), size);
    if (!state)
        return 0;
    QMFUZZ_CHECK(state->getSize() <= qm::lv2::kLargestState);
    qm::QuenmoraProcessor& p = qm::fuzz::fuzzProcessor();
    p.setStateInformation(state->getData(), static_cast<int>(state->getSize()));
    juce::MemoryBlock saved;
    p.getStateInformation(saved);
    QMFUZZ_CHECK(saved.getSize() > 0);
    return 0;
}
