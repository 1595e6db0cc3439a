// WTB disk images through the transient loader: the first sample entry, a
// named entry (which falls back to searching when it is missing) and the
// directory listing.
#include "fuzz/FuzzSupport.h"
#include "library/Transients.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::File disk = qm::fuzz::scratchFolder().getChildFile("disk.wtb");
    qm::fuzz::writeInput(disk, data, size);
    juce::String error;
    const auto first = qm::openTransient(disk.getFullPathName(), error);
    QMFUZZ_CHECK(first != nullptr || error.isNotEmpty());
    const auto named = qm::openTransient(disk.getFullPathName() + "#T1", error);
    QMFUZZ_CHECK(named != nullptr || error.isNotEmpty());
    qm::wtbDirectory(disk);
    return 0;
}
