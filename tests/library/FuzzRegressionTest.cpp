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

// --- audio files through the transient loader ---------------------------------

Input fromHex(const char* hex)
{
    Input bytes;
    for (const char* p = hex; p[0] != 0 && p[1] != 0; p += 2)
        bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    return bytes;
}

// An AIFF whose COMM chunk claims 65344 bits per sample: the reader's frame
// no longer fits its read piece and it looped forever.
const char* const kAiffWithHugeSampleSize =
    "464f524d000001be41494646434f4d4d0000001200010000ffffffff400dac44ffff54ebabee22f62e0000000000000000000000000000"
    "00000000b1f701eee0e7d0e241de8bdceadd77e02ae4d8eb36f2dffb59041c0c9f14591acf1f9a226e231e219f1e0918951199098600"
    "daf82332c700524946467c0200005741564566d7d88d90cf8d900000d83ec0fda0c2fda0c27c75c77c75c7088bce088bce5599d75599"
    "d7f643e21b32c77878f8c278efe7e8ace2e4deebdd01dd44dfb0e41eea48f1ccfa3202f30b8713621a0a1f12222d232721f11ea01967"
    "12990aa40205f947f0f3e98ee38fdf55dd22dd1bdf3fe36ce961f0bdf90c01c90a6b1266193d1e8221e22326223a1f2e1a3213940bbf"
    "03f66d952ffa6df203ea77e443dfc8dd";

// The same trap in a WAV: a frame of 3000 channels.
Input wavWithManyChannels()
{
    const auto le16 = [](int v) { return Input { static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF) }; };
    const auto le32 = [&le16](int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); };
    const int channels = 3000;
    const Input fmt = le16(1) + le16(channels) + le32(22050) + le32(22050 * channels * 2) + le16(channels * 2) + le16(16);
    const Input data(12000, '\x11');
    const Input chunks = "fmt " + le32(static_cast<int>(fmt.size())) + fmt + "data" + le32(static_cast<int>(data.size())) + data;
    return "RIFF" + le32(static_cast<int>(chunks.size()) + 4) + "WAVE" + chunks;
}

TEST(FuzzRegression, AudioFiles)
{
    qmtest::ScopedHome home;
    struct Case
    {
        const char* fileName;
        Input bytes;
    };
    const Case cases[] = { { "huge.aif", fromHex(kAiffWithHugeSampleSize) }, { "wide.wav", wavWithManyChannels() } };
    for (const Case& c : cases)
    {
        const juce::File file = home.folder().getChildFile(c.fileName);
        ASSERT_TRUE(file.replaceWithData(c.bytes.data(), c.bytes.size()));
        juce::String error;
        EXPECT_EQ(openTransient(file.getFullPathName(), error), nullptr) << c.fileName;
        EXPECT_EQ(error, "Unsupported audio file") << c.fileName;
    }
}

} // namespace
