// Every input the fuzz programs (fuzz/) ever stopped on, run through the
// same entry points with the same checks, so a fault they found stays found.
#include "library/MidiFileSysex.h"
#include "library/PresetText.h"
#include "library/SysexImport.h"
#include "library/Transients.h"
#include "library/VstPresetImport.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Input = std::string; // raw bytes

// --- host state ----------------------------------------------------------------

// A chunk with our header, a claimed length past its end and a run of FF
// bytes: the framework's reader handed the malformed UTF-8 to its XML
// parser, which read past the end of the text.
const Input kStateWithInvalidUtf8 = std::string("VC2!\xab*\0\0", 8)
    + "<?xml ver~ion=\"1.0\" encod#09;trp=0,60," + std::string(29, '\xff')
    + "0,0,0\xda\xdc\xce\xbdkuesing.wav&#10;trp=0,60,0,0ncoding=\"UTF-8\"?> <Quenmora ve";

TEST(FuzzRegression, HostStateChunks)
{
    qmtest::ScopedHome home;
    QuenmoraProcessor processor;
    juce::MemoryBlock before;
    processor.getStateInformation(before);
    for (const Input& input : { kStateWithInvalidUtf8 })
    {
        processor.setStateInformation(input.data(), static_cast<int>(input.size()));
        juce::MemoryBlock after;
        processor.getStateInformation(after);
        EXPECT_EQ(after, before); // not a state of ours: the sound stays
    }
}

} // namespace
