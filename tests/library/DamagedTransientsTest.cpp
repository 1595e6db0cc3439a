// Transient samples from damaged or odd files, written byte by byte, and the
// search for a missing sample through folders that loop or never end.
#include "library/AudioChunkCheck.h"
#include "library/BoundedFileSearch.h"
#include "library/SoundLibrary.h"
#include "library/Transients.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace qm::test {

namespace {

using Bytes = std::string;

// Little-endian 16-bit value, as RIFF fields use; le32 and the big-endian pair below build on the
// 16-bit forms.
Bytes le16(uint32_t v) { return { static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF) }; }
Bytes le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
Bytes be16(uint32_t v) { return { static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF) }; }
Bytes be32(uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// The chunk's length comes from its body unless another is claimed; an odd body gets a pad byte
// that the length leaves out, so a 3-byte body is written as 4 bytes after a length of 3.
Bytes chunk(const char* id, const Bytes& body, uint32_t claimed = 0xFFFFFFFF)
{
    const uint32_t length = claimed == 0xFFFFFFFF ? static_cast<uint32_t>(body.size()) : claimed;
    return id + le32(length) + body + ((body.size() & 1) != 0 ? Bytes(1, '\0') : Bytes());
}

// Mono 16-bit at 22050 Hz.
Bytes fmt() { return chunk("fmt ", le16(1) + le16(1) + le32(22050) + le32(44100) + le16(2) + le16(16)); }
// n mono 16-bit frames take 2n bytes; every byte is 0x10.
Bytes frames(int n) { return Bytes(static_cast<size_t>(2 * n), '\x10'); }

// The smpl body follows the standard layout with rootKey as the unity note and a loop count of 1,
// then one loop record holding the start and end.
Bytes smpl(uint32_t rootKey, uint32_t loopStart, uint32_t loopEnd)
{
    Bytes body = le32(0) + le32(0) + le32(45351) + le32(rootKey) + le32(0) + le32(0) + le32(0) + le32(1) + le32(0);
    return chunk("smpl", body + le32(0) + le32(0) + le32(loopStart) + le32(loopEnd) + le32(0) + le32(0));
}

// The RIFF length counts "WAVE" plus the chunks.
Bytes wave(const Bytes& chunks) { return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

// Mono 16-bit AIFF of `n` frames, with extra chunks before the sound data.
Bytes aiff(int n, const Bytes& extra = {})
{
    const Bytes rate = Bytes("\x40\x0D\xAC\x44", 4) + Bytes(6, '\0'); // 22050 as an 80-bit float
    // One channel, n frames, 16 bits, then the rate.
    const Bytes comm = "COMM" + be32(18) + be16(1) + be32(static_cast<uint32_t>(n)) + be16(16) + rate;
    // The SSND length covers its offset and block size fields, 8 bytes, plus the 2n bytes of
    // frames.
    const Bytes ssnd = "SSND" + be32(static_cast<uint32_t>(8 + 2 * n)) + be32(0) + be32(0) + frames(n);
    const Bytes chunks = comm + extra + ssnd;
    return "FORM" + be32(static_cast<uint32_t>(4 + chunks.size())) + "AIFF" + chunks;
}

class DamagedTransients : public ::testing::Test
{
protected:
    // EXPECT rather than ASSERT so a failed write is reported and the helper still returns the
    // file.
    juce::File write(const char* name, const Bytes& bytes)
    {
        const juce::File file = home.folder().getChildFile(name);
        EXPECT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        return file;
    }

    qm::test::ScopedHome home;
};

TEST_F(DamagedTransients, OddSamplerDataIsMadeSafeOrRefused)
{
    const Bytes manyMarks = "MARK" + be32(2) + be16(65535);
    const struct
    {
        const char* what;
        const char* name;
        Bytes bytes;
        // Empty when the sample loads; otherwise the exact error text.
        const char* error; // empty when the sample loads
        // Expected length of the first level, in samples.
        size_t samples;
        int root;
        int loopStart, loopEnd;
        bool loopOn;
    } cases[] = {
        { "a WAV without frames", "empty.wav", wave(fmt() + chunk("data", {})), "No samples in empty.wav", 0, 0, 0, 0,
          false },
        { "an AIFF without frames", "empty.aif", aiff(0), "No samples in empty.aif", 0, 0, 0, 0, false },
        { "a root key above 127", "high.wav", wave(fmt() + chunk("data", frames(100)) + smpl(200, 10, 50)), "", 100,
          127, 10, 50, true },
        { "a root key far out", "huge.wav", wave(fmt() + chunk("data", frames(100)) + smpl(0x80000000u, 0, 0)), "", 100,
          127, 0, 0, false },
        { "a loop past the end", "loop.wav", wave(fmt() + chunk("data", frames(100)) + smpl(60, 10, 999999)), "", 100,
          60, 10, 100, true },
        { "a loop wholly past the end", "late.wav", wave(fmt() + chunk("data", frames(100)) + smpl(60, 500, 900)), "",
          100, 60, 100, 100, false },
        { "sample data longer than the file", "cut.wav", wave(fmt() + "data" + le32(100000) + frames(30)), "", 30, 60,
          0, 0, false },
        { "a cue chunk with millions of points", "cues.wav",
          wave(fmt() + chunk("cue ", le32(5000000) + Bytes(24 * 2000, '\0')) + chunk("data", frames(10))),
          "Unsupported audio file: more than 1024 markers", 0, 0, 0, 0, false },
        { "an AIFF marker chunk claiming 65535 markers", "marks.aif", aiff(10, manyMarks),
          "Unsupported audio file: more than 1024 markers", 0, 0, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const juce::File file = write(c.name, c.bytes);
        juce::String error;
        const auto t = openTransient(file.getFullPathName(), error);
        EXPECT_EQ(error, c.error);
        // When loading fails only the null result is checked, and the fields below are skipped.
        if (juce::String(c.error).isNotEmpty())
        {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->levels[0].size(), c.samples);
        EXPECT_EQ(t->rootKey, c.root);
        EXPECT_EQ(t->loopStart, c.loopStart);
        EXPECT_EQ(t->loopEnd, c.loopEnd);
        EXPECT_EQ(t->loopOn, c.loopOn);
    }
}

TEST_F(DamagedTransients, ChunkSummaryCountsOnlyTheSampleBytesPresent)
{
    // The count is bytes actually present: 40 frames give 80 bytes even when the header claims
    // 5000, and -1 marks a file that is no container.
    EXPECT_EQ(checkAudioChunks(write("whole.wav", wave(fmt() + chunk("data", frames(40))))).sampleDataBytes, 80);
    EXPECT_EQ(checkAudioChunks(write("cut.wav", wave(fmt() + "data" + le32(5000) + frames(40)))).sampleDataBytes, 80);
    EXPECT_EQ(checkAudioChunks(write("whole.aif", aiff(40))).sampleDataBytes, 80);
    EXPECT_EQ(checkAudioChunks(write("plain.txt", Bytes(100, 'x'))).sampleDataBytes, -1);
}

TEST_F(DamagedTransients, SearchesEndInLoopingAndHugeFolders)
{
    // A folder holding a link to itself, another to its parent, and files deep down.
    const juce::File top = home.folder().getChildFile("Library");
    const juce::File deep = top.getChildFile("a").getChildFile("b").getChildFile("c");
    ASSERT_TRUE(deep.createDirectory().wasOk());
    ASSERT_TRUE(deep.getChildFile("found.wav").replaceWithText("x"));
    ASSERT_TRUE(top.createSymbolicLink(top.getChildFile("again"), true));
    // The "up" link points to top's parent, so following links without limit would climb back into
    // top for ever.
    ASSERT_TRUE(top.getParentDirectory().createSymbolicLink(deep.getChildFile("up"), true));

    // The default budget is enough for this small tree, so neither search exhausts it.
    SearchBudget budget;
    // Builds a predicate that matches on the file name alone.
    const auto named = [](const char* name) { return [name](const juce::File& f) { return f.getFileName() == name; }; };
    EXPECT_EQ(findFileBelow(top, named("found.wav"), budget), deep.getChildFile("found.wav"));
    EXPECT_EQ(findFileBelow(top, named("missing.wav"), budget), juce::File());
    EXPECT_FALSE(budget.exhausted());

    // The root of the file system is never searched, and a budget ends any search.
    SearchBudget rootBudget;
    EXPECT_EQ(findFileBelow(juce::File("/"), named("found.wav"), rootBudget), juce::File());
    SearchBudget small(3);
    // A budget of 3 runs out before the file is reached, so the search returns an empty file and
    // reports exhaustion.
    EXPECT_EQ(findFileBelow(top, named("found.wav"), small), juce::File());
    EXPECT_TRUE(small.exhausted());

    juce::String error;
    // The transients folder linking to itself, and a disk image whose entry is missing.
    const juce::File transients = SoundLibrary::transientsFolder();
    ASSERT_TRUE(transients.createDirectory().wasOk());
    // A link to itself inside the transients folder, where a missing sample is searched for.
    ASSERT_TRUE(transients.createSymbolicLink(transients.getChildFile("loop"), true));
    // The search for a missing sample ends despite the looping link and returns null.
    EXPECT_EQ(openTransient("missing.wav", error), nullptr);
    EXPECT_EQ(openTransient(top.getChildFile("disk.wtb").getFullPathName() + "#T09", error), nullptr);
    // A failed open leaves a message in error.
    EXPECT_TRUE(error.isNotEmpty());
}

} // namespace

} // namespace qm::test
