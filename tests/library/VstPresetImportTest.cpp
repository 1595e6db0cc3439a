// VST program and bank files: both value layouts with their conversions,
// the transient reference of opaque chunks, and banks with damage in them.
#include "library/VstPresetImport.h"
#include "library/FxpLayouts.h"
#include "library/FxpProgram.h"
#include "library/PresetImport.h"
#include "tests/library/ImportFileBytes.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qm::test {

namespace {

using namespace qm::test;
using qm::param::Slot;

// Reads one parameter of a preset by slot. The slot is cast straight to an index into values, so
// each check names a slot rather than a position.
float value(const Preset& p, Slot slot) { return p.values[static_cast<size_t>(slot)]; }

// Imports the bytes and expects exactly one program, passing "file name" as the name to fall back
// on. If nothing was imported, it returns a default Preset, so the checks that follow still run
// instead of calling front() on an empty vector.
Preset readOne(const Bytes& bytes)
{
    std::vector<Preset> presets;
    EXPECT_EQ(importVstPresets(bytes.data(), bytes.size(), "file name", presets), 1);
    return presets.empty() ? Preset() : presets.front();
}

// One row of a conversion table: the value `in`, written at index `source` of the file's value
// list, is expected to land in `slot` as `out`.
struct Conversion
{
    int source;
    float in;
    Slot slot;
    float out;
};

// Each row writes a single value into a parameter-layout program and checks its converted result.
// It then checks model 2, bits 1, anafilt 1 and tune 440, which a program from this layout gets
// whatever the input.
TEST(VstPresetImport, ParameterLayoutConversions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Some rows show non-linear mappings. Source 61 gives pbmode 0, 2 and 1 for inputs 0, 0.5 and
    // 1, so the modes are not in input order. Source 64 gives pbrange 2, 4, 7 and 12 for inputs 0,
    // 0.3, 0.5 and 1, and -5 falls back to the lowest value, 2.
    const Conversion cases[] = {
        { 5, 0.5f, qm::param::lfodel, 32.0f }, // 31.5 rounds away from zero
        { 6, 0.5f, qm::param::lfoshp, 2.0f },           { 19, 1.0f, qm::param::cutoff, 63.0f },
        { 19, 2.0f, qm::param::cutoff, 63.0f }, // clamped to the range
        { 19, nan, qm::param::cutoff, 0.0f },   // not a number counts as 0
        { 26, 0.5f, qm::param::lfosync, 1.0f },         { 29, 0.5f, qm::param::wt, 16.0f },
        { 31, 0.4f, qm::param::submode, 1.0f },         { 34, 0.6f, qm::param::arpmode, 2.0f },
        { 35, 0.1f, qm::param::arprate, 3.0f },         { 36, 1.0f, qm::param::detune, 7.0f },
        { 37, 0.6f, qm::param::modosc, 100.0f },        { 38, 0.4f, qm::param::modsub, 0.0f },
        { 45, 0.25f, qm::param::semi5, 16.0f },         { 49, 0.5f, qm::param::keywav, 400.0f / 7.0f },
        { 50, 0.2f, qm::param::keyvcf, 100.0f / 7.0f }, { 51, 0.5f, qm::param::keyvca, -5.0f },
        { 53, 0.7f, qm::param::velvca, 100.0f },        { 60, 1.0f, qm::param::atmod, 100.0f },
        { 61, 0.0f, qm::param::pbmode, 0.0f },          { 61, 0.5f, qm::param::pbmode, 2.0f },
        { 61, 1.0f, qm::param::pbmode, 1.0f },          { 64, 0.0f, qm::param::pbrange, 2.0f },
        { 64, 0.3f, qm::param::pbrange, 4.0f },         { 64, 0.5f, qm::param::pbrange, 7.0f },
        { 64, 1.0f, qm::param::pbrange, 12.0f },        { 64, -5.0f, qm::param::pbrange, 2.0f },
        { 65, 1.0f, qm::param::arprange, 3.0f },        { 66, 0.6f, qm::param::semikey, 1.0f },
    };
    // Every row builds its own program, so a value set by one row cannot carry into the next.
    for (const Conversion& c : cases)
    {
        const Preset p = readOne(fxpParameters("Case", parameterValues({ { c.source, c.in } })));
        EXPECT_NEAR(value(p, c.slot), c.out, 1e-4) << "source " << c.source << " = " << c.in;
        EXPECT_EQ(value(p, qm::param::model), 2.0f);
        EXPECT_EQ(value(p, qm::param::bits), 1.0f);
        EXPECT_EQ(value(p, qm::param::anafilt), 1.0f);
        EXPECT_EQ(value(p, qm::param::tune), 440.0f); // nothing maps there
    }
}

// keyCurve runs from -100 at 0 up to 100 at 7 and holds those ends outside that range (-1 gives
// -100, 7.5 gives 100). The points between are not on one straight line: 1 gives -70, 4 gives 0
// and 6.5 gives 70. EXPECT_DOUBLE_EQ makes each point exact, not approximate.
TEST(VstPresetImport, KeyCurve)
{
    const std::pair<double, double> cases[] = { { -1.0, -100.0 }, { 0.0, -100.0 }, { 1.0, -70.0 }, { 2.5, -20.0 },
                                                { 4.0, 0.0 },     { 6.5, 70.0 },   { 7.0, 100.0 }, { 7.5, 100.0 } };
    for (const auto& [x, y] : cases)
        EXPECT_DOUBLE_EQ(keyCurve(x), y) << x;
}

// Spaces around a name are trimmed. A name that is empty, or trims to nothing, takes the file name
// passed to importVstPresets.
TEST(VstPresetImport, NamesTidiedAndBlankNamesTakeTheFileName)
{
    EXPECT_EQ(readOne(fxpParameters("  Brass Wall  ", parameterValues({}))).name, "Brass Wall");
    EXPECT_EQ(readOne(fxpParameters("      ", parameterValues({}))).name, "file name");
    EXPECT_EQ(readOne(fxpParameters("", parameterValues({}))).name, "file name");
}

// A value list too short for the layout is not applied at all. The 60 values of 1.0 leave every
// slot at its default, and the category stays empty, yet the name is still read.
TEST(VstPresetImport, ShortParameterListsKeepTheirNameAndDefaults)
{
    const Preset p = readOne(fxpParameters("Short", std::vector<float>(60, 1.0f))); // size 288: under 316
    EXPECT_EQ(p.name, "Short");
    EXPECT_TRUE(p.category.isEmpty());
    EXPECT_EQ(p.values, qm::defaultParamValues());
}

// Plug-in id "2901" combined with the parameter magic still gets the parameter-layout conversions.
// Source 29 at 0.5 gives wt 16 and source 61 at 0.5 gives pbmode 2, as in the first table.
TEST(VstPresetImport, PluginId2901WithParameterMagicUsesTheParameterLayout)
{
    const Preset p = readOne(fxpParameters("Param", parameterValues({ { 29, 0.5f }, { 61, 0.5f } }), "2901"));
    EXPECT_EQ(value(p, qm::param::wt), 16.0f);
    EXPECT_EQ(value(p, qm::param::pbmode), 2.0f);
    EXPECT_EQ(value(p, qm::param::volume), 0.0f); // the chunk layout would set 5
}

// In an opaque chunk the same indices convert differently. Both 28 and 29 feed wt: 28 gives 16 and
// 26 for 0.5 and 1, while 29 gives 13 and 31 for 0.1 and 1. Source 50 gives keyvcf 0 at 0.25 and
// 80 at 0.9. Every program read this way gets anafilt 1 and volume 5.
TEST(VstPresetImport, ChunkLayoutConversions)
{
    const Conversion cases[] = {
        { 4, 0.333f, qm::param::spread, 33.3f },  { 19, 0.5f, qm::param::cutoff, 32.0f },
        { 29, 0.1f, qm::param::wt, 13.0f },       { 29, 1.0f, qm::param::wt, 31.0f },
        { 28, 0.5f, qm::param::wt, 16.0f },       { 28, 1.0f, qm::param::wt, 26.0f },
        { 35, 0.5f, qm::param::arprate, 15.5f },  { 37, 0.75f, qm::param::modosc, 50.0f },
        { 38, 0.0f, qm::param::modsub, -100.0f }, { 49, 2.0f, qm::param::keywav, 100.0f },
        { 50, 0.25f, qm::param::keyvcf, 0.0f },   { 50, 0.9f, qm::param::keyvcf, 80.0f },
        { 51, 1.0f, qm::param::keyvca, 100.0f },  { 53, 0.25f, qm::param::velvca, 0.0f },
        { 56, 0.6f, qm::param::lfovca, 20.0f },   { 60, 0.6f, qm::param::atmod, 100.0f },
        { 64, 0.7f, qm::param::arprange, 2.0f },  { 67, 1.0f, qm::param::slope, 1.0f },
        { 68, 0.5f, qm::param::drive, 32.0f },    { 72, 1.0f, qm::param::velwav, 100.0f },
        { 76, 0.55f, qm::param::modvca, 10.0f },  { 80, 0.0f, qm::param::lfovcf, -100.0f },
        { 82, 0.5f, qm::param::whlvcf, 0.0f },
    };
    for (const Conversion& c : cases)
    {
        const Preset p = readOne(fxpOpaque("Chunk", chunkValues({ { c.source, c.in } })));
        EXPECT_NEAR(value(p, c.slot), c.out, 1e-4) << "source " << c.source << " = " << c.in;
        EXPECT_EQ(value(p, qm::param::anafilt), 1.0f);
        EXPECT_EQ(value(p, qm::param::volume), 5.0f);
    }
}

// Source 70 sets model and bits together: 0 gives model 1 with bits 0, while 0.5 and 1 both give
// model 2, with bits 1 and 2 respectively.
TEST(VstPresetImport, ChunkModelAndBendSwitches)
{
    struct Model
    {
        float in;
        float model;
        float bits;
    };
    for (const Model m : { Model { 0.0f, 1.0f, 0.0f }, Model { 0.5f, 2.0f, 1.0f }, Model { 1.0f, 2.0f, 2.0f } })
    {
        const Preset p = readOne(fxpOpaque("M", chunkValues({ { 70, m.in } })));
        EXPECT_EQ(value(p, qm::param::model), m.model) << m.in;
        EXPECT_EQ(value(p, qm::param::bits), m.bits) << m.in;
    }
    struct Bend
    {
        float up;
        float down;
        float range;
        float mode;
    };
    // Sources 73 and 74 combine into range and mode. Neither set gives range 0 and mode 0. Only 73
    // set gives mode 1, and any nonzero 74 gives mode 2. A half value comes with range 6 and a
    // full one with 12.
    for (const Bend b :
         { Bend { 0, 0, 0, 0 }, Bend { 0.5f, 0, 6, 1 }, Bend { 0.25f, 0.5f, 6, 2 }, Bend { 0, 1, 12, 2 } })
    {
        const Preset p = readOne(fxpOpaque("B", chunkValues({ { 73, b.up }, { 74, b.down } })));
        EXPECT_EQ(value(p, qm::param::pbrange), b.range) << b.up << " " << b.down;
        EXPECT_EQ(value(p, qm::param::pbmode), b.mode) << b.up << " " << b.down;
    }
}

TEST(VstPresetImport, ChunkTransientReference)
{
    // The reference has a file extension and is followed by six floats. The root value 0.42
    // becomes 53, and the loop bounds are truncated toward zero (100.7 to 100, 5000.9 to 5000). A
    // usable reference also sets the category to Transient.
    ChunkTransient t { "disk.wtb/T01 Piano C3", { 0.0f, 0.42f, 0.0f, 1.0f, 100.7f, 5000.9f } };
    Preset p = readOne(fxpOpaque("Sampled", chunkValues({}), &t));
    EXPECT_EQ(p.transientRef, "disk.wtb/T01 Piano C3");
    EXPECT_EQ(p.transientRate, 0);
    EXPECT_EQ(p.transientRoot, 53);
    EXPECT_EQ(p.loopStart, 100);
    EXPECT_EQ(p.loopEnd, 5000);
    EXPECT_TRUE(p.loopOn);
    EXPECT_EQ(p.category, "Transient");

    t.floats = { 0.0f, 2.0f, 0.0f, 0.5f, -3.0f, 0.9f }; // switch not above 0.5, end below 1
    p = readOne(fxpOpaque("Sampled", chunkValues({}), &t));
    // Root 2.0 is held at 127 and the negative start at 0. The end of 0.9 truncates to 0, and the
    // switch at 0.5 leaves the loop off.
    EXPECT_EQ(p.transientRoot, 127);
    EXPECT_EQ(p.loopStart, 0);
    EXPECT_EQ(p.loopEnd, 0);
    EXPECT_FALSE(p.loopOn);

    t.floats = { 0.0f, 0.5f, 0.0f, 1.0f, 900.0f, 800.0f }; // start after end
    // A start after the end turns the loop off even though the switch value is 1.
    EXPECT_FALSE(readOne(fxpOpaque("Sampled", chunkValues({}), &t)).loopOn);
}

// Each of these three references is refused. The program still imports, but with no reference and
// without the Transient category.
TEST(VstPresetImport, ChunkWithoutAUsableReferenceHasNoTransient)
{
    const std::array<float, 6> floats { 0, 0.5f, 0, 1, 10, 20 };
    for (const std::string& ref : { std::string("noextension"), std::string("a.bc"), std::string("bad\x01.wav") })
    {
        ChunkTransient t { ref, floats };
        const Preset p = readOne(fxpOpaque("Plain", chunkValues({}), &t));
        EXPECT_TRUE(p.transientRef.isEmpty()) << ref;
        EXPECT_NE(p.category, "Transient");
    }
    // The six floats do not fit in the chunk after the reference.
    ChunkTransient t { "piano.wav", floats };
    Bytes cut = fxpOpaque("Cut", chunkValues({}), &t, 0);
    // The value 362 is written at bytes 56 to 59 high byte first, giving 0, 0, 1, 106. With
    // "piano.wav" as the reference, that size ends before all six floats, so the reference is
    // dropped as well.
    const size_t lengthAt = 56;
    const uint32_t shorter = 332 + 10 + 20; // ends inside the floats
    cut[lengthAt] = 0;
    cut[lengthAt + 1] = 0;
    cut[lengthAt + 2] = static_cast<uint8_t>(shorter >> 8);
    cut[lengthAt + 3] = static_cast<uint8_t>(shorter & 0xFF);
    EXPECT_TRUE(readOne(cut).transientRef.isEmpty());
}

// A chunk cut to 332 bytes yields no preset from importVstPresets. readFxpProgram still reports
// the whole chunk as consumed and marks it damaged. It also clears the name of the preset passed
// in, unlike the notAProgram case below.
TEST(VstPresetImport, OpaqueChunksTooShortGiveNoPreset)
{
    const Bytes tooShort = fxpOpaque("Short", chunkValues({}), nullptr, 332);
    std::vector<Preset> presets;
    EXPECT_EQ(importVstPresets(tooShort.data(), tooShort.size(), "f", presets), 0);

    Preset p;
    p.name = "untouched";
    FxpChunkKind kind = FxpChunkKind::program;
    EXPECT_EQ(readFxpProgram(tooShort.data(), tooShort.size(), p, &kind), tooShort.size());
    EXPECT_EQ(kind, FxpChunkKind::damaged);
    EXPECT_TRUE(p.name.isEmpty());
}

// readFxpProgram returns the number of bytes it consumed, or 0 when it refuses the header. It
// refuses data shorter than the declared chunk, a 59-byte buffer, a first byte other than the
// original or zero, and a size field of 47.
TEST(VstPresetImport, ChunkHeaderChecks)
{
    const Bytes good = fxpParameters("Good", parameterValues({}));
    Preset p;
    EXPECT_EQ(readFxpProgram(good.data(), good.size(), p), good.size());
    EXPECT_EQ(readFxpProgram(good.data(), good.size() - 1, p), 0u); // the chunk runs past the data
    EXPECT_EQ(readFxpProgram(good.data(), 59, p), 0u);

    Bytes zeroFirst = good;
    zeroFirst[0] = 0; // also accepted as a header
    EXPECT_EQ(readFxpProgram(zeroFirst.data(), zeroFirst.size(), p), good.size());
    Bytes wrongFirst = good;
    wrongFirst[0] = 'X';
    EXPECT_EQ(readFxpProgram(wrongFirst.data(), wrongFirst.size(), p), 0u);

    Bytes tinySize = good;
    tinySize[4] = tinySize[5] = tinySize[6] = 0;
    tinySize[7] = 47; // 47 + 8 < 56
    EXPECT_EQ(readFxpProgram(tinySize.data(), tinySize.size(), p), 0u);

    // A well-formed chunk with a different id is consumed whole and reported as notAProgram. The
    // preset passed in keeps its name, and a bank made of it imports nothing.
    p.name = "kept";
    const Bytes other = chunk("XXXX", Bytes(60, 7));
    FxpChunkKind kind = FxpChunkKind::program;
    EXPECT_EQ(readFxpProgram(other.data(), other.size(), p, &kind), other.size());
    EXPECT_EQ(kind, FxpChunkKind::notAProgram);
    EXPECT_EQ(p.name, "kept");
    std::vector<Preset> presets;
    EXPECT_EQ(importVstPresets(other.data(), other.size(), "f", presets), 0); // no initial sound from it
}

// Only three programs survive this bank. Text holding pieces of header words starts no program,
// and the foreign chunk is passed over. The program cut to 100 bytes is dropped, and the 30
// trailing bytes end the scan without failing it.
TEST(VstPresetImport, BanksResynchroniseAfterGarbageAndSkipOtherChunks)
{
    Bytes bank = bankHeader("FxBk");
    append(bank, fxpParameters("First", parameterValues({ { 19, 0.5f } })));
    appendText(bank, "garbage between programs, with a Cn and a cnK but no header");
    append(bank, chunk("XXXX", Bytes(64, 1))); // not a program header: searched past
    append(bank, fxpOpaque("Second", chunkValues({ { 70, 1.0f } })));
    append(bank, fxpOpaque("Broken", chunkValues({}), nullptr, 100)); // damaged: left out
    append(bank, fxpParameters("      ", parameterValues({})));       // blank name
    bank.resize(bank.size() + 30, 0xEE);                              // trailing junk

    std::vector<Preset> presets;
    ASSERT_EQ(importVstPresets(bank.data(), bank.size(), "bank", presets), 3);
    EXPECT_EQ(presets[0].name, "First");
    // Source 19 at 0.5 becomes cutoff 32 here, inside a bank, just as for a single file.
    EXPECT_EQ(value(presets[0], qm::param::cutoff), 32.0f);
    EXPECT_EQ(presets[1].name, "Second");
    EXPECT_EQ(value(presets[1], qm::param::bits), 2.0f);
    // A blank name inside a bank becomes "Imported", not the file name "bank", unlike the
    // single-program case in readOne.
    EXPECT_EQ(presets[2].name, "Imported");
}

// The foreign chunk is stepped over by its declared size. A copy of a program's first 60 bytes,
// placed at offset 10 inside it, is never read as a program, so only "After" is imported.
TEST(VstPresetImport, OtherChunksBetweenProgramsAreSkippedBySize)
{
    Bytes bank = bankHeader("FxBk");
    Bytes hidden(80, 0);
    const Bytes inner = fxpParameters("Hidden", parameterValues({}));
    std::copy(inner.begin(), inner.begin() + 60, hidden.begin() + 10); // a header inside the skipped chunk
    append(bank, chunk("XXXX", hidden));
    append(bank, fxpParameters("After", parameterValues({})));
    std::vector<Preset> presets;
    ASSERT_EQ(importVstPresets(bank.data(), bank.size(), "bank", presets), 1);
    EXPECT_EQ(presets[0].name, "After");
}

// An FBCh bank holds its programs from byte 160. An opaque program and a parameter program may
// follow one another there.
TEST(VstPresetImport, OpaqueBanksStartAt160)
{
    Bytes bank = bankHeader("FBCh");
    append(bank, fxpOpaque("One", chunkValues({})));
    append(bank, fxpParameters("Two", parameterValues({})));
    std::vector<Preset> presets;
    ASSERT_EQ(importVstPresets(bank.data(), bank.size(), "bank", presets), 2);
    EXPECT_EQ(presets[0].name, "One");
    EXPECT_EQ(presets[1].name, "Two");

    Bytes shifted = bankHeader("FxBk"); // the same programs four bytes earlier than an opaque bank's
    append(shifted, Bytes(4, 0));
    append(shifted, fxpOpaque("One", chunkValues({})));
    presets.clear();
    // The opaque program is still found after the four padding bytes, though the bank carries the
    // FxBk id.
    EXPECT_EQ(importVstPresets(shifted.data(), shifted.size(), "bank", presets), 1);
}

} // namespace

} // namespace qm::test
