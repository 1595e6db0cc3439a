// WAV and AIFF files through the transient loader. The first byte chooses
// the file's extension (and so the reader), the rest is the file.
#include "fuzz/FuzzSupport.h"
#include "library/Transients.h"

#include <juce_events/juce_events.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const juce::File file = qm::fuzz::scratchFolder().getChildFile((data[0] & 1) != 0 ? "sample.aif" : "sample.wav");
    qm::fuzz::writeInput(file, data + 1, size - 1);
    juce::String error;
    const auto transient = qm::openTransient(file.getFullPathName(), error);
    QMFUZZ_CHECK(transient != nullptr || error.isNotEmpty());
    if (transient != nullptr)
        QMFUZZ_CHECK(transient->levels[0].size() <= 2880000);
    file.deleteFile();
    return 0;
}
