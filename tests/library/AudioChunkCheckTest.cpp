// The chunk list check run before WAV and AIFF files reach the framework's
// readers.
#include "library/AudioChunkCheck.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

namespace {

using Bytes = std::string;

// Writes v as four bytes, lowest first, the order RIFF headers use for lengths: 16 becomes 0x10,
// 0, 0, 0.
Bytes le32(uint32_t v)
{
    return { static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
             static_cast<char>(v >> 24) };
}

// Writes v as four bytes, highest first, the order FORM (AIFF) headers use: 18 becomes 0, 0, 0,
// 0x12.
Bytes be32(uint32_t v)
{
    return { static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 8) & 0xFF),
             static_cast<char>(v & 0xFF) };
}

// Builds a chunk whose header claims `claimed` bytes but which holds `actual` filler bytes, so a
// test can make a chunk claim more than the file has.
Bytes riffChunk(const char* id, uint32_t claimed, size_t actual) { return id + le32(claimed) + Bytes(actual, '\x01'); }

Bytes riff(const Bytes& chunks, uint32_t extraDeclared = 0)
{
    // The RIFF length counts the four bytes of "WAVE" as well as the chunks; extraDeclared lets
    // the header claim more than follows.
    return "RIFF" + le32(static_cast<uint32_t>(chunks.size() + 4) + extraDeclared) + "WAVE" + chunks;
}

TEST(AudioChunkCheck, OnlyTheSampleDataMayClaimMoreThanTheFileHas)
{
    // A well-formed 16-byte format chunk shared by every WAV case, so only the later chunks decide
    // the result.
    const Bytes fmt = riffChunk("fmt ", 16, 16);
    struct Case
    {
        const char* what;
        Bytes file;
        bool fits;
    };
    // Only "data" in WAV and "SSND" in AIFF may overrun the file; any other chunk that claims too
    // much fails. The junk chunk claims 3 bytes but holds 4, the pad byte after an odd length.
    // Bytes past the RIFF length are not read as chunks, and a file that is neither RIFF nor FORM
    // is reported as fitting.
    const Case cases[] = {
        { "whole file with metadata after the samples",
          riff(fmt + riffChunk("data", 100, 100) + riffChunk("smpl", 61, 61) + "\0"), true },
        { "samples cut off", riff(fmt + riffChunk("data", 100000, 100)), true },
        { "sampler chunk claims too much", riff(fmt + riffChunk("data", 100, 100) + riffChunk("smpl", 0x9600003C, 60)),
          false },
        { "metadata before the samples claims too much",
          riff(fmt + riffChunk("LIST", 5000, 10) + riffChunk("data", 4, 4)), false },
        { "tags appended after the container", riff(fmt + riffChunk("data", 4, 4)) + "ID3\x03" + le32(0x7FFFFFFF),
          true },
        { "odd chunk padded", riff(fmt + riffChunk("junk", 3, 4) + riffChunk("data", 4, 4)), true },
        { "AIFF with a marker chunk claiming too much",
          "FORM" + be32(60) + "AIFF" + "COMM" + be32(18) + Bytes(18, '\0') + "MARK" + be32(100000) + Bytes(8, '\0'),
          false },
        { "AIFF cut off in its samples",
          "FORM" + be32(60) + "AIFF" + "COMM" + be32(18) + Bytes(18, '\0') + "SSND" + be32(100000) + Bytes(8, '\0'),
          true },
        { "not a container", Bytes(100, 'x'), true },
    };
    // Each case overwrites the same file inside the scoped home folder.
    qm::test::ScopedHome home;
    for (const Case& c : cases)
    {
        const juce::File file = home.folder().getChildFile("check.wav");
        ASSERT_TRUE(file.replaceWithData(c.file.data(), c.file.size()));
        EXPECT_EQ(audioChunksFitFile(file), c.fits) << c.what;
    }
}

} // namespace

} // namespace qm::test
