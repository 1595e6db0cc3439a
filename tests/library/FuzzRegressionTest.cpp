// Every input the fuzz programs (fuzz/) ever stopped on, run through the
// same entry points with the same checks, so a fault they found stays found.
#include "library/Transients.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace qm::test {

namespace {

using Input = std::string; // raw bytes

// --- host state ----------------------------------------------------------------

// A chunk with our header, a claimed length past its end and a run of FF
// bytes: the framework's reader handed the malformed UTF-8 to its XML
// parser, which read past the end of the text.
const Input kStateWithInvalidUtf8 = std::string("VC2!\xab*\0\0", 8) + "<?xml ver~ion=\"1.0\" encod#09;trp=0,60,"
    + std::string(29, '\xff') + "0,0,0\xda\xdc\xce\xbdkuesing.wav&#10;trp=0,60,0,0ncoding=\"UTF-8\"?> <Quenmora ve";

// A malformed document that sent the framework's XML parser into an endless
// loop (an XML declaration inside an element's content).
const Input kStateThatHungTheXmlParser = std::string("VC2!\x99\0\0\0", 8)
    + "<?xml vession=\"1.0 \" encovession=\"1.F-8\"?> <Que>mora version=\"1\" pre{e&;]1t#1nam\x01"
      "0e=Sed<"
    + "?xml versioo=\"1.0\" encodi.g=\"t=\"[pr" + std::string(11, '\xaa') + "UTF-8\"?> v\x9b\x9a\x87\xc2 <Que>mora v"
    + "\x9b\x9a\x87\xc2\xdd\xc8\xe2/>G" + std::string(1, '\0');

TEST(FuzzRegression, HostStateChunks)
{
    qm::test::ScopedHome home;
    QuenmoraProcessor processor;
    juce::MemoryBlock before;
    processor.getStateInformation(before);
    for (const Input& input : { kStateWithInvalidUtf8, kStateThatHungTheXmlParser })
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

// A WAV whose "smpl" chunk claims 2.5 GB: the framework's reader allocated
// that much for it.
const char* const kWavWithHugeSamplerChunk =
    "52494646f801000057415645666d742010000000010001002256000044ac00000200100064617461900100000000b60cec182224e82dda"
    "35a63b113ff83f533e313abe333a2bfd207015080944fca6efaee3d8d891cf39c81ac368c040c0a2c276c78cce9ad745e21feeaffa7507"
    "f0139f1f0b2acb328339f13de73f513f343cb136ff2e6e255f1a430e9501d8f48ce830dd36d306cbf2c439c101c056c12bc558cb9ed3aa"
    "dd13e967f52602d00ee31ae425612ffc36653c653fdf3fcc3d433972329d29201f6613e5061ffa94edc5e12ad730ce33c779c234c079c0"
    "47c381c8f1cf4bd931e432f0d5fc9709f8157921a42b12346d3a733efc3ff73e703b8b35832daa236618280c6fffbcf28fe666dbb3d1d8"
    "c926c4d7c00dc0cfc10cc698cc31d57fdf19eb88f74d04e610d31c9a27cd300d38123da73fb33f343d45381831f5273b1d5611c004fbf7"
    "87ebe3df88d5decc3dc6ebc112c0c5c0fec39bc963d108db25e64af2fcfeb60bfa174a23312d4b35453be23efe3f8c3e9c3a5534f92bdc"
    "2165160a0a49fda3f099e4a8d93ed0bbc86cc388c02bc05ac2fec6e8cdd1d65fe125edabf97206f712bb1e45292a320f39ae3dd73f753f"
    "8a3c3737736d706c3c000096d8d1881956000000000000000000000027b1000035000000000000433972329d29201f6613e5061ffa666d"
    "7420100000000100000a000000be0000000000000000000000";

// The same trap in a WAV: a frame of 3000 channels.
Input wavWithManyChannels()
{
    const auto le16 = [](int v) { return Input { static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF) }; };
    const auto le32 = [&le16](int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); };
    const int channels = 3000;
    const Input fmt =
        le16(1) + le16(channels) + le32(22050) + le32(22050 * channels * 2) + le16(channels * 2) + le16(16);
    const Input data(12000, '\x11');
    const Input chunks =
        "fmt " + le32(static_cast<int>(fmt.size())) + fmt + "data" + le32(static_cast<int>(data.size())) + data;
    return "RIFF" + le32(static_cast<int>(chunks.size()) + 4) + "WAVE" + chunks;
}

TEST(FuzzRegression, AudioFiles)
{
    qm::test::ScopedHome home;
    struct Case
    {
        const char* fileName;
        Input bytes;
    };
    const Case cases[] = { { "huge.aif", fromHex(kAiffWithHugeSampleSize) },
                           { "wide.wav", wavWithManyChannels() },
                           { "sampler.wav", fromHex(kWavWithHugeSamplerChunk) } };
    for (const Case& c : cases)
    {
        const juce::File file = home.folder().getChildFile(c.fileName);
        ASSERT_TRUE(file.replaceWithData(c.bytes.data(), c.bytes.size()));
        juce::String error;
        EXPECT_EQ(openTransient(file.getFullPathName(), error), nullptr) << c.fileName;
        EXPECT_TRUE(error.startsWith("Unsupported audio file")) << c.fileName << ": " << error;
    }
}

// A stereo float WAV (its data run into later bytes) whose samples include
// NaNs, which were converted to integers as they were.
const char* const kFloatWavWithNaNs =
    "524946467c02000057415645666d7420100000000300020022560000cc04020006001800646174615829d75897e4deebdd01dd44df30e4"
    "1eea3a7c2fce1b32c71b32c77878c27878c2cb32c026262626262626262626262626262626262626262626262626262626262626262626"
    "2626262626262626262626262626262626262626262626262626262626262626cb32c04601524d000001be51000052494601464f5d524d"
    "7e00000001be41494646434f4d4d0000f61d95ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "ffffffffffffffffffffffffff215c231122974566d7d81ff790ffff548deb";

Input floatWav(const std::vector<float>& samples)
{
    const auto le32 = [](uint32_t v) {
        return Input { static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24) };
    };
    const auto le16 = [](uint32_t v) { return Input { static_cast<char>(v & 0xFF), static_cast<char>(v >> 8) }; };
    Input data;
    for (const float f : samples)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        data += le32(bits);
    }
    const Input fmt = le16(3) + le16(1) + le32(22050) + le32(22050 * 4) + le16(4) + le16(32);
    const Input chunks = "fmt " + le32(16) + fmt + "data" + le32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + le32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

TEST(FuzzRegression, FloatSamplesThatAreNoNumbers)
{
    qm::test::ScopedHome home;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const juce::File file = home.folder().getChildFile("float.wav");
    const Input wav = floatWav({ nan, inf, -inf, 0.5f, -nan });
    ASSERT_TRUE(file.replaceWithData(wav.data(), wav.size()));
    juce::String error;
    const auto t = openTransient(file.getFullPathName(), error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->levels[0], (std::vector<int16_t> { 0, 32767, -32767, 16384, 0 }));

    const Input found = fromHex(kFloatWavWithNaNs);
    ASSERT_TRUE(file.replaceWithData(found.data(), found.size()));
    const auto fromFuzzer = openTransient(file.getFullPathName(), error);
    ASSERT_NE(fromFuzzer, nullptr) << error;
    for (const int16_t s : fromFuzzer->levels[0])
        EXPECT_TRUE(s >= -32767 && s <= 32767);
}

} // namespace

} // namespace qm::test
