// System Exclusive dumps: messages in .syx files, behind a 128-byte header
// and inside MIDI files, decoded into pairs of presets.
#include "library/SysexImport.h"
#include "library/MidiFileSysex.h"
#include "library/PresetImport.h"
#include "tests/library/ImportFileBytes.h"
#include "tests/library/ImportedFile.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using namespace qm::test;

const std::array<int, 8> kStepsA { 0, 5, 12, 24, 36, 48, 63, 1 };
const std::array<int, 8> kStepsB { 63, 62, 33, 17, 9, 4, 2, 0 };

std::vector<float> semitones(const Preset& p)
{
    std::vector<float> s;
    for (int j = 0; j < 8; ++j)
        s.push_back(p.values[static_cast<size_t>(qm::param::semi1 + j)]);
    return s;
}

std::vector<float> asFloats(const std::array<int, 8>& steps) { return { steps.begin(), steps.end() }; }

class SysexImportTest : public ::testing::Test
{
protected:
    Imported import(const std::string& fileName, const Bytes& bytes)
    {
        return importedFrom(writeBytes(home.folder().getChildFile("in").getChildFile(fileName), bytes));
    }

    ScopedHome home;
};

TEST_F(SysexImportTest, OneBlockGivesTwoNamedPresetsWithTheirSemitoneSteps)
{
    // One block in one message decodes into two presets, A then B. They are numbered 001 because
    // the block is the first in its message, and the bank takes the file's stem.
    const auto r = import("dump.syx", sysexBlocks({ blockWithSemitones(kStepsA, kStepsB) }));
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.message, "2 presets imported");
    EXPECT_EQ(r.bankName, "dump");
    EXPECT_EQ(r.presets[0].name, "SysEx 001 A");
    EXPECT_EQ(r.presets[1].name, "SysEx 001 B");
    EXPECT_EQ(semitones(r.presets[0]), asFloats(kStepsA));
    EXPECT_EQ(semitones(r.presets[1]), asFloats(kStepsB));

    // Every parameter outside semi1..semi8 must equal the defaults, apart from these four values,
    // which the import sets on each decoded preset.
    PresetValues expected = qm::defaultParamValues();
    expected[qm::param::model] = 2.0f;
    expected[qm::param::bits] = 1.0f;
    expected[qm::param::vintage] = 1.0f;
    expected[qm::param::velvca] = 0.0f;
    for (const Preset& p : r.presets)
    {
        EXPECT_EQ(p.category, "Synth");
        for (int i = 0; i < qm::kNumParams; ++i)
        {
            // This skips the semitone range, which is already checked against kStepsA and kStepsB
            // above; the streamed id names the failing parameter.
            if (i < qm::param::semi1 || i > qm::param::semi8)
            {
                EXPECT_EQ(p.values[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << qm::paramDefs[i].id;
            }
        }
        EXPECT_FALSE(p.hasUserWave);
        EXPECT_TRUE(p.transientRef.isEmpty());
    }
}

TEST_F(SysexImportTest, PayloadsShortOfABlockGiveNothingAndWholeBlocksCount)
{
    // Dropping the final byte leaves a payload one byte short of a whole block, and a payload that
    // short must decode to nothing.
    const auto block = encodeBlock(blockWithSemitones(kStepsA, kStepsB));
    Bytes payload101(block.begin(), block.end() - 1);
    const auto shortOne = import("short.syx", sysexMessage(payload101));
    EXPECT_EQ(shortOne.count, 0);
    EXPECT_EQ(shortOne.message, "No compatible System Exclusive data found");

    Bytes payload203 = block;
    append(payload203, payload101); // one whole block and a cut-off one
    // The trailing partial block is ignored, because only whole blocks become presets: this gives
    // 2 presets, not 4.
    const auto oneAndABit = import("more.syx", sysexMessage(payload203));
    EXPECT_EQ(oneAndABit.count, 2);
    EXPECT_EQ(import("exact.syx", sysexMessage(block)).count, 2);
}

TEST_F(SysexImportTest, OtherManufacturersAreIgnoredAndNumbersRestartPerMessage)
{
    const auto block = blockWithSemitones(kStepsA, kStepsB);
    const auto other = blockWithSemitones(kStepsB, kStepsA);
    Bytes file = sysexBlocks({ block, other });           // 001, 002
    append(file, sysexMessage(encodeBlock(block), 0x41)); // another maker's message
    append(file, sysexBlocks({ other }));                 // 001 again
    const auto r = import("bank.syx", file);
    // There are six presets: two blocks from the first message, none from the foreign one and one
    // block from the last. Numbering restarts at 001 with each message.
    ASSERT_EQ(r.count, 6);
    const char* names[] = { "SysEx 001 A", "SysEx 001 B", "SysEx 002 A", "SysEx 002 B", "SysEx 001 A", "SysEx 001 B" };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(r.presets[i].name, names[i]);
    // Index 2 is the A half of the second block, which was built with kStepsB first. Index 4 is
    // the A half of that same block, repeated in the last message.
    EXPECT_EQ(semitones(r.presets[2]), asFloats(kStepsB));
    EXPECT_EQ(semitones(r.presets[4]), asFloats(kStepsB));

    // A file holding only the foreign message gives no presets, and the same message as a payload
    // too short for a block.
    const auto onlyOther = import("other.syx", sysexMessage(encodeBlock(block), 0x41));
    EXPECT_EQ(onlyOther.count, 0);
    EXPECT_EQ(onlyOther.message, "No compatible System Exclusive data found");
}

TEST_F(SysexImportTest, AMessageWithoutEndRunsToTheEndOfTheFile)
{
    const auto block = encodeBlock(blockWithSemitones(kStepsA, kStepsB));
    Bytes payload = block;
    append(payload, block);
    // The false argument builds the message without its end marker, as the test name says. Both
    // blocks in the payload still decode, giving four presets.
    EXPECT_EQ(import("open.syx", sysexMessage(payload, 0x29, false)).count, 4);
}

TEST_F(SysexImportTest, AMessageAtOffset128IsFoundWhateverTheExtension)
{
    // There are 128 filler bytes before the message. The file is recognised by the message at
    // offset 128, not by its .dat extension.
    Bytes file(128, 0x11);
    append(file, sysexBlocks({ blockWithSemitones(kStepsA, kStepsB) }));
    const auto r = import("saved.dat", file);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(semitones(r.presets[1]), asFloats(kStepsB));

    Bytes shifted(127, 0x11); // one byte earlier: not recognised
    append(shifted, sysexBlocks({ blockWithSemitones(kStepsA, kStepsB) }));
    // With 127 filler bytes no message begins at offset 0 or at offset 128, so the whole file is
    // rejected instead of being reported as holding no System Exclusive data.
    EXPECT_EQ(import("shifted.dat", shifted).message, "Unknown file format");
}

TEST_F(SysexImportTest, MidiFileEventsAreFoundWholeAndInPackets)
{
    const Bytes message = sysexBlocks({ blockWithSemitones(kStepsA, kStepsB) });
    // In a MIDI file an F0 event's data leaves out the F0 itself, so the event carries the message
    // minus its first byte.
    const Bytes afterStart(message.begin() + 1, message.end());
    // The first byte of each event is its delta time. The sysex event sits among a meta event,
    // channel events and a running-status note, so the reader must step over each kind to reach
    // it.
    const Bytes whole = midiFile({ { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 }, // tempo
                                   { 0x00, 0x90, 0x3C, 0x64 },                   // note on
                                   { 0x10, 0x40, 0x64 },                         // running status
                                   sysexEvent(0x00, 0xF0, afterStart),
                                   { 0x60, 0x80, 0x3C, 0x00 } });
    const auto r = import("song.mid", whole);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.presets[0].name, "SysEx 001 A");
    EXPECT_EQ(semitones(r.presets[0]), asFloats(kStepsA));
    EXPECT_EQ(semitones(r.presets[1]), asFloats(kStepsB));

    // The message is split into an F0 packet and an F7 continuation, with a note between them.
    // midiFileSysex must join them back into exactly the original message, leading F0 included.
    const size_t half = afterStart.size() / 2;
    const Bytes split = midiFile({ sysexEvent(0x00, 0xF0, Bytes(afterStart.begin(), afterStart.begin() + half)),
                                   { 0x05, 0x90, 0x3C, 0x64 }, // a note between the packets
                                   sysexEvent(0x10, 0xF7, Bytes(afterStart.begin() + half, afterStart.end())) });
    EXPECT_EQ(import("split.midi", split).count, 2);
    EXPECT_EQ(midiFileSysex(split.data(), split.size()), message);
}

TEST_F(SysexImportTest, DamagedMidiTracksKeepWhatCameBefore)
{
    const Bytes message = sysexBlocks({ blockWithSemitones(kStepsA, kStepsB) });
    const Bytes afterStart(message.begin() + 1, message.end());
    Bytes file = midiFile({ sysexEvent(0x00, 0xF0, afterStart), { 0x00, 0xF4 } }); // F4 is no file event
    // Reading stops at the event it cannot parse, but the sysex already collected is still
    // returned whole.
    EXPECT_EQ(midiFileSysex(file.data(), file.size()), message);

    // The track claims more bytes than the file has: read as far as it goes.
    file = midiFile({ sysexEvent(0x00, 0xF0, afterStart) });
    // After the 14-byte header chunk and "MTrk", bytes 18 to 21 hold the track length. Setting the
    // top byte to 0x7F claims far more data than the file holds.
    file[18] = 0x7F;
    EXPECT_EQ(midiFileSysex(file.data(), file.size()), message);

    // A message cut off by the end of its track still ends there.
    Bytes cut = midiFile({ sysexEvent(0x00, 0xF0, Bytes(afterStart.begin(), afterStart.end() - 1)) });
    // The event drops the message's last byte, yet the rebuilt message still ends with F7 where
    // the track ends.
    const auto rebuilt = midiFileSysex(cut.data(), cut.size());
    ASSERT_FALSE(rebuilt.empty());
    EXPECT_EQ(rebuilt.back(), 0xF7);
}

TEST_F(SysexImportTest, ScanDirectly)
{
    // importSysex appends to the vector: the default preset stays at index 0, the two decoded ones
    // follow, and the return value counts only the new ones.
    std::vector<Preset> presets(1); // entries already there stay
    const Bytes m = sysexBlocks({ blockWithSemitones(kStepsA, kStepsB) });
    EXPECT_EQ(importSysex(m.data(), m.size(), presets), 2);
    EXPECT_EQ(presets.size(), 3u);
    EXPECT_TRUE(presets[0].name.isEmpty());

    const Bytes tooShortForHeader { 0xF0, 0x29, 0x00, 0x00 };
    // Four bytes are too few for the message header the scanner needs, so it returns 0.
    EXPECT_EQ(importSysex(tooShortForHeader.data(), tooShortForHeader.size(), presets), 0);
}

} // namespace

} // namespace qm::test
