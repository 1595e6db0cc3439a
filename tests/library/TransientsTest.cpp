// Transient samples: references, WAV and AIFF files written here with JUCE's
// own writers, and WTB disk images built byte by byte.
#include "library/Transients.h"
#include "library/SoundLibrary.h"
#include "library/TidyName.h"
#include "tests/support/ScopedHome.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

// Pi, for the test sine in writeAudio.
constexpr double kPi = 3.14159265358979323846;

// --- disk images -------------------------------------------------------------

struct DiskEntry
{
    // Written padded with spaces to 8 characters in the directory entry.
    std::string name;
    std::string description;
    // This is the 8192-byte block where the entry's data starts; makeDisk writes the data no lower
    // than block 2, whatever is stored here.
    int firstBlock = 2;
    int start = 0; // units of 512 bytes
    // end minus start is the length in 512-byte units of 256 words each, so an end at or below
    // start writes no data.
    int end = 1;
    int16_t value = 0; // every sample of the entry (0: a ramp)
};

uint16_t encodeSample(int s)
{
    // Worked example: -1000 becomes 31768 (0x7C18), and rotating it left by four bits gives
    // 0xC187. Rotating right by four and subtracting 32768 gives -1000 back.
    const int v = (s + 32768) & 0xFFFF;
    return static_cast<uint16_t>(((v << 4) | (v >> 12)) & 0xFFFF); // rotate left: the disk rotates right
}

void put16(juce::MemoryBlock& data, size_t at, int value)
{
    // Stored big-endian, high byte first.
    data[at] = static_cast<char>((value >> 8) & 0xFF);
    data[at + 1] = static_cast<char>(value & 0xFF);
}

void putText(juce::MemoryBlock& data, size_t at, const std::string& text, size_t width)
{
    // Text shorter than width is padded with spaces; longer text is cut at width.
    for (size_t i = 0; i < width; ++i)
        data[at + i] = i < text.size() ? text[i] : ' ';
}

// A disk image of `size` bytes with these directory entries, each entry's
// data written where it says (when it fits).
juce::MemoryBlock makeDisk(const std::vector<DiskEntry>& entries, size_t size = 65536)
{
    juce::MemoryBlock data(size, true);
    for (size_t k = 0; k < entries.size(); ++k)
    {
        const DiskEntry& e = entries[k];
        // Directory entries start at byte 192 and are 100 bytes apart. Each gets first byte 1, the
        // name at +2, firstBlock at +10, start and end at +26 and +28, and the description at +36.
        const size_t at = 192 + 100 * k;
        data[at] = 1;
        putText(data, at + 2, e.name, 8);
        put16(data, at + 10, e.firstBlock);
        put16(data, at + 26, e.start);
        put16(data, at + 28, e.end);
        putText(data, at + 36, e.description, 44);
        // Example: start 0 and end 2 give 2 × 256 = 512 words, which is why T01 loads 512 samples.
        const size_t words = static_cast<size_t>(std::max(0, e.end - e.start)) * 256;
        // The clamp to block 2 (byte 16384) keeps sample data from being written over the
        // directory near the image's start.
        const size_t from = static_cast<size_t>(std::max(e.firstBlock, 2)) * 8192;
        // Writing stops at the image's end, so an entry that runs past it keeps its full range in
        // the directory. The ramp i % 2000 - 1000 puts -995 at word 5.
        for (size_t i = 0; i < words && from + 2 * i + 1 < size; ++i)
            put16(data, from + 2 * i, encodeSample(e.value != 0 ? e.value : static_cast<int>(i % 2000) - 1000));
    }
    return data;
}

juce::File writeDisk(const juce::File& file, const std::vector<DiskEntry>& entries, size_t size = 65536)
{
    // Creates the folder first, then writes the built image over any existing file.
    file.getParentDirectory().createDirectory();
    const auto data = makeDisk(entries, size);
    file.replaceWithData(data.getData(), data.getSize());
    return file;
}

// --- audio files -------------------------------------------------------------

struct AudioFileSettings
{
    bool aiff = false;
    int bits = 16;
    int channels = 1;
    double rate = 44100.0;
    int frames = 1000;
    // Handed to JUCE's writer, which stores keys such as MidiUnityNote and the Loop0 values in the
    // file for openTransient to read back.
    juce::StringPairArray metadata;
};

juce::File writeAudio(const juce::File& file, const AudioFileSettings& settings)
{
    file.getParentDirectory().createDirectory();
    // JUCE's createOutputStream appends to an existing file, so the old file is deleted first to
    // make the stream start empty.
    file.deleteFile();
    std::unique_ptr<juce::AudioFormat> format;
    if (settings.aiff)
        format = std::make_unique<juce::AiffAudioFormat>();
    else
        format = std::make_unique<juce::WavAudioFormat>();
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format->createWriterFor(stream.get(), settings.rate, static_cast<unsigned int>(settings.channels),
                                settings.bits, settings.metadata, 0));
    EXPECT_NE(writer, nullptr);
    if (writer == nullptr)
        return file;
    stream.release(); // the writer owns it now
    // Channel 0 is a sine with a period of 100 frames and amplitude 0.5. Frame 25 is its peak
    // (about 16383 at 16 bits) and frame 50 is a zero crossing. Channel 1 holds a constant -0.25,
    // so a reader that used it would be noticed.
    juce::AudioBuffer<float> audio(settings.channels, settings.frames);
    for (int i = 0; i < settings.frames; ++i)
    {
        audio.setSample(0, i, 0.5f * static_cast<float>(std::sin(2.0 * kPi * i / 100.0)));
        if (settings.channels > 1)
            audio.setSample(1, i, -0.25f); // a right channel that must not be read
    }
    writer->writeFromAudioSampleBuffer(audio, 0, settings.frames);
    return file;
}

class Transients : public ::testing::Test
{
protected:
    juce::File transients() const { return SoundLibrary::transientsFolder(); }

    qm::test::ScopedHome home;
};

TEST(TransientReference, DiskImageReferencesAreNormalised)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // A slash or backslashes before the entry become a single '#', and only the first word after
    // it is kept. A trailing '#' is dropped, letter case is kept, and a path with no .wtb is
    // unchanged.
    const Case cases[] = {
        { "disk.wtb/T01 Piano", "disk.wtb#T01" },
        { "disk.wtb#T01", "disk.wtb#T01" },
        { "Disk.WTB\\\\#T07 Strings soft", "Disk.WTB#T07" },
        { "disk.wtb", "disk.wtb" },
        { "disk.wtb#", "disk.wtb" },
        { "sounds/bell.wav", "sounds/bell.wav" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizeWtbRef(c.in), c.out) << c.in;
}

TEST(TransientNames, TidyNameDropsTagsAndShortensStockWords)
{
    EXPECT_EQ(tidyName("  Bright Waveform  "), "Bright Wave");
    EXPECT_EQ(tidyName("Warm Pipeorgan LP ST"), "Warm Organ");
    // Tags are looked for once each, in their own order: one that only comes
    // to the end after a later tag is dropped stays.
    EXPECT_EQ(tidyName("Warm Pipeorgan ST LP"), "Warm Organ ST");
    EXPECT_EQ(tidyName("Sampled Tinebell KT"), "Tine");
    EXPECT_EQ(tidyName("FILMSCORE hit"), "Film hit");
    EXPECT_EQ(tidyName("Plain"), "Plain");
}

TEST_F(Transients, AMonoWavLoadsWithItsRootKeyAndLoop)
{
    AudioFileSettings settings;
    settings.frames = 5000;
    settings.metadata.set("MidiUnityNote", "72");
    settings.metadata.set("NumSampleLoops", "1");
    settings.metadata.set("Loop0Start", "1000");
    settings.metadata.set("Loop0End", "4000");
    settings.metadata.set("Loop0Type", "0");
    const auto file = writeAudio(transients().getChildFile("Bell.wav"), settings);

    juce::String error;
    const auto t = openTransient(file.getFullPathName(), error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->name, "Bell");
    EXPECT_EQ(t->ref, file.getFullPathName().toStdString());
    EXPECT_EQ(t->sampleRate, 44100);
    EXPECT_EQ(t->rootKey, 72);
    EXPECT_EQ(t->loopStart, 1000);
    EXPECT_EQ(t->loopEnd, 4000);
    EXPECT_TRUE(t->loopOn);
    // Each level halves the one before it: 5000, 2500, 1250, 625, so level 3 is an eighth of the
    // frames.
    ASSERT_EQ(t->levels[0].size(), 5000u);
    EXPECT_EQ(t->levels[1].size(), 2500u);
    EXPECT_EQ(t->levels[3].size(), 625u);
    EXPECT_NEAR(t->levels[0][25], 16383, 2); // 0.5 at the sine's top
}

TEST_F(Transients, A24BitStereoWavGivesItsLeftChannelAndDefaults)
{
    AudioFileSettings settings;
    settings.bits = 24;
    settings.channels = 2;
    settings.rate = 48000.0;
    const auto file = writeAudio(transients().getChildFile("Pad.wav"), settings);
    juce::String error;
    const auto t = openTransient(file.getFullPathName(), error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->sampleRate, 48000);
    // The file has no root key or loop metadata, so the root key falls back to 60 and the loop is
    // off with end 0.
    EXPECT_EQ(t->rootKey, 60);
    EXPECT_FALSE(t->loopOn);
    EXPECT_EQ(t->loopEnd, 0);
    EXPECT_NEAR(t->levels[0][25], 16383, 2);
    EXPECT_NEAR(t->levels[0][50], 0, 2) << "the left channel, not the constant right one";
}

TEST_F(Transients, AnAiffLoadsWithItsRootKey)
{
    AudioFileSettings settings;
    settings.aiff = true;
    settings.metadata.set("MidiUnityNote", "48");
    const auto file = writeAudio(transients().getChildFile("Low.aiff"), settings);
    juce::String error;
    const auto t = openTransient(file.getFullPathName(), error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->rootKey, 48);
    EXPECT_EQ(t->levels[0].size(), 1000u);
}

TEST_F(Transients, MissingAndUnreadableFilesGiveTheirMessages)
{
    juce::String error;
    EXPECT_EQ(openTransient("nowhere/none.wav", error), nullptr);
    // The error names the path exactly as it was given.
    EXPECT_EQ(error, "Transient not found: nowhere/none.wav");

    const auto notAudio = transients().getChildFile("Text.wav");
    transients().createDirectory();
    // The .wav extension with text contents makes a file that exists but that no reader can parse.
    notAudio.replaceWithText("this is not audio");
    EXPECT_EQ(openTransient(notAudio.getFullPathName(), error), nullptr);
    EXPECT_EQ(error, "Unsupported audio file");
}

// A relative reference is found below the extra folder's family or the
// transients folder, and by its bare name in any case when the layout differs.
TEST_F(Transients, RelativeReferencesAreFoundByPathThenByName)
{
    const auto file =
        writeAudio(transients().getChildFile("WTB Library").getChildFile("Choir.wav"), AudioFileSettings {});
    // With an empty base folder, the path is found below the transients folder.
    EXPECT_EQ(resolveTransientFile("WTB Library/Choir.wav", {}), file);
    // The folder and the letter case both differ, and the file is still found by its bare name.
    EXPECT_EQ(resolveTransientFile("Other Folder\\CHOIR.WAV", {}), file);

    juce::TemporaryFile project;
    const auto songFolder = project.getFile().getChildFile("songs").getChildFile("one");
    songFolder.createDirectory();
    const auto beside =
        writeAudio(project.getFile().getChildFile("samples").getChildFile("Kick.wav"), AudioFileSettings {});
    // songs/one/../.. reaches the project folder, where samples/Kick.wav lives. The next call
    // passes songs, one level lower, and still finds it, while an unknown name gives a default
    // File.
    EXPECT_EQ(resolveTransientFile("samples/Kick.wav", songFolder.getChildFile("..").getChildFile("..")), beside);
    EXPECT_EQ(resolveTransientFile("samples/Kick.wav", songFolder.getParentDirectory()), beside) << "parent";
    EXPECT_EQ(resolveTransientFile("nothing.wav", songFolder), juce::File());
}

TEST_F(Transients, DiskImageEntriesLoadByNameOrFirst)
{
    // PROG1 is passed over: opening the disk with no entry name gives T01. T04's start and end are
    // equal, so no data is written for it.
    const auto disk = writeDisk(transients().getChildFile("Vol1.wtb"),
                                { { "PROG1", "a program, not a sample", 2, 0, 4 },
                                  { "T01", "Soft Bell C3", 2, 0, 2 },
                                  { "T02", "Brass A#2", 3, 0, 1 },
                                  { "T03", "Pad in note C#3 ST", 4, 0, 1 },
                                  { "T04", "Empty range", 5, 3, 3 } });
    juce::String error;
    const auto first = openTransient(disk.getFullPathName(), error);
    ASSERT_NE(first, nullptr) << error;
    // The ref gets "#T01" even though no entry was asked for.
    EXPECT_EQ(first->ref, (disk.getFullPathName() + "#T01").toStdString());
    EXPECT_EQ(first->name, "T01 Soft Bell C3");
    EXPECT_EQ(first->rootKey, 60);
    // The image stores no rate, yet 22050 is expected.
    EXPECT_EQ(first->sampleRate, 22050);
    EXPECT_EQ(first->levels[0].size(), 512u);
    EXPECT_EQ(first->levels[0][5], -995); // the ramp written into the image
    // Index 1500 % 512 is 476, and the ramp there is 476 - 1000 = -524.
    EXPECT_EQ(first->levels[0][1500 % 512], 1500 % 512 - 1000);

    const auto brass = openTransient(disk.getFullPathName() + "#T02", error);
    ASSERT_NE(brass, nullptr) << error;
    // With C3 as 60, A#2 is 58.
    EXPECT_EQ(brass->rootKey, 58);
    EXPECT_EQ(brass->ref, (disk.getFullPathName() + "#T02").toStdString());
    // The slash-and-description form resolves like the '#' form.
    const auto pad = openTransient(disk.getFullPathName() + "/T03 whatever", error);
    ASSERT_NE(pad, nullptr) << error;
    // C#3 gives 61, and the name loses its trailing ST tag.
    EXPECT_EQ(pad->rootKey, 61);
    EXPECT_EQ(pad->name, "T03 Pad in note C#3");

    const juce::StringArray listing = wtbDirectory(disk);
    // The listing has two spaces between name and description and no ST tag. PROG1 is left out,
    // while T04's empty range is still listed.
    EXPECT_EQ(listing,
              juce::StringArray({ "T01  Soft Bell C3", "T02  Brass A#2", "T03  Pad in note C#3", "T04  Empty range" }));
}

TEST_F(Transients, DescriptionsGiveRootKeysOnlyFromShortNotePieces)
{
    struct Case
    {
        const char* description;
        int root;
    };
    // H1 is read as 47, while B2 gives the default 60, so B is not taken as a note letter. C#3x is
    // not a short note piece. In "Deep C0 E9" the result comes from E9, not C0.
    const Case cases[] = {
        { "Strings C3", 60 }, { "Strings A#2", 58 }, { "Keys H1", 47 }, { "C3 then nothing", 60 },
        { "Synth C#3x", 60 }, { "lower c3", 60 },    { "Bass B2", 60 }, { "Deep C0 E9", 127 }
    }; // E9 is 136, limited
    std::vector<DiskEntry> entries;
    for (size_t i = 0; i < std::size(cases); ++i)
        entries.push_back({ "T" + std::to_string(10 + i), cases[i].description, static_cast<int>(2 + i), 0, 1 });
    const auto disk = writeDisk(transients().getChildFile("Roots.wtb"), entries, 2 * 8192 + std::size(cases) * 8192);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        juce::String error;
        const auto t = openTransient(disk.getFullPathName() + "#T" + juce::String(10 + static_cast<int>(i)), error);
        ASSERT_NE(t, nullptr) << error;
        EXPECT_EQ(t->rootKey, cases[i].root) << cases[i].description;
    }
}

TEST_F(Transients, BrokenAndMissingEntriesGiveTheirMessages)
{
    const auto disk =
        writeDisk(transients().getChildFile("Broken.wtb"), { { "T01", "runs past the end", 7, 0, 40 } }, 65536);
    juce::String error;
    EXPECT_EQ(openTransient(disk.getFullPathName() + "#T01", error), nullptr);
    EXPECT_EQ(error, "Damaged WTB entry");

    // No entry, neighbouring disk or WAV offers T99, so the error names both the entry and the
    // disk.
    EXPECT_EQ(openTransient(disk.getFullPathName() + "#T99", error), nullptr);
    EXPECT_EQ(error, "Sample T99 not found in Broken.wtb");

    // An image of 20000 zero bytes with no directory entries.
    const auto empty = writeDisk(transients().getChildFile("Empty.wtb"), {}, 20000);
    EXPECT_EQ(openTransient(empty.getFullPathName(), error), nullptr);
    EXPECT_EQ(error, "No sample found in WTB");
    EXPECT_TRUE(wtbDirectory(empty).isEmpty());

    const auto tiny = transients().getChildFile("Tiny.wtb");
    tiny.replaceWithText("short");
    // A file too short to hold a directory lists nothing instead of failing.
    EXPECT_TRUE(wtbDirectory(tiny).isEmpty());
}

// An entry missing from its disk is taken from a neighbouring disk that lists
// it, else from a WAV of that name in the transients folder.
TEST_F(Transients, MissingEntriesFallBackToNeighboursAndWavs)
{
    const auto folder = transients().getChildFile("Set");
    // A.wtb lacks T05 while B.wtb in the same folder lists it. E2 is 52, and the two units give
    // 512 samples.
    const auto asked = writeDisk(folder.getChildFile("A.wtb"), { { "T01", "One", 2, 0, 1 } });
    writeDisk(folder.getChildFile("B.wtb"), { { "T05", "Five E2", 2, 0, 2 } });
    juce::String error;
    const auto neighbour = openTransient(asked.getFullPathName() + "#T05", error);
    ASSERT_NE(neighbour, nullptr) << error;
    EXPECT_EQ(neighbour->rootKey, 52);
    EXPECT_EQ(neighbour->levels[0].size(), 512u);

    // No disk lists T07, so a WAV named after the entry plus a description is loaded, and its file
    // stem becomes the name.
    writeAudio(transients().getChildFile("WTB Library").getChildFile("T07 Choir.wav"), AudioFileSettings {});
    const auto wav = openTransient(asked.getFullPathName() + "#T07", error);
    ASSERT_NE(wav, nullptr) << error;
    EXPECT_EQ(wav->name, "T07 Choir");
    EXPECT_EQ(wav->levels[0].size(), 1000u);
}

} // namespace

} // namespace qm::test
