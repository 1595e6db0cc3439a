// Storing presets in user banks (appending, saving as, deleting) and where a
// library position goes when presets or banks are removed, on a temporary
// user folder.
#include "library/LibraryPosition.h"
#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {

namespace {

// Builds a Pad preset whose only changed parameter is cutoff, 10 unless given. A test can then
// tell which save wrote a stored preset by its cutoff alone.
Preset named(const juce::String& name, float cutoff = 10.0f)
{
    Preset preset;
    preset.name = name;
    preset.category = "Pad";
    preset.values[qm::param::cutoff] = cutoff;
    return preset;
}

std::vector<juce::String> namesIn(const Bank& bank)
{
    // Collects the names in bank order, so one vector comparison checks both which presets a bank
    // holds and their order.
    std::vector<juce::String> names;
    for (const auto& preset : bank.presets)
        names.push_back(preset.name);
    return names;
}

// The bank's presets as the file holds them.
std::vector<juce::String> namesOnDisk(const Bank& bank)
{
    // Parses the bank's file again instead of trusting the in-memory bank, so a test sees what was
    // really saved. The result of readBankText is not checked: a file that is missing or holds no
    // presets just gives an empty list.
    std::vector<Preset> presets;
    readBankText(bank.bankFile.loadFileAsString(), presets);
    Bank read;
    read.presets = presets;
    return namesIn(read);
}

// Each test starts with a user bank "Mine" that holds A, B and C, both in memory and in its file,
// beside the banks the library found when it scanned.
class PresetStoring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mine = library.newBank("Mine");
        // The assertion stops the test if the first append fails, because every expectation below
        // counts on exactly three presets in Mine.
        ASSERT_TRUE(library.appendPresets(mine, { named("A"), named("B"), named("C") }).written);
    }

    // Takes the index as an int, as the library's own calls do, and casts it for vector indexing.
    // No range check is made here.
    const Bank& bank(int index) const { return library.banks[static_cast<size_t>(index)]; }

    // Members are built in declaration order and destroyed in reverse, so the temporary home also
    // outlives the library.
    qm::test::ScopedHome home; // before the library scans
    SoundLibrary library;
    // Stays -1 until SetUp stores the index that newBank returned.
    int mine = -1;
};

TEST_F(PresetStoring, AppendingPlacesPresetsAtTheEndAndSavesTheBank)
{
    // Mine holds A, B and C at indices 0 to 2, so D lands at index 3 and E at 4. The placement
    // reports only the first of them.
    const auto placement = library.appendPresets(mine, { named("D"), named("E") });
    EXPECT_EQ(placement.position, (LibraryPosition { mine, 3 })) << "where the first one went";
    EXPECT_TRUE(placement.written);
    const std::vector<juce::String> expected { "A", "B", "C", "D", "E" };
    EXPECT_EQ(namesIn(bank(mine)), expected);
    EXPECT_EQ(namesOnDisk(bank(mine)), expected);
}

TEST_F(PresetStoring, AppendingIsRefusedWithoutAUserBankOrPresets)
{
    // Bank 0 is a factory bank. Its size is kept to show that a refused append leaves it alone.
    const size_t factorySize = bank(0).presets.size();
    // The refused cases are a factory bank (0), a negative index, an index past the last bank, and
    // an empty preset list for a valid user bank. Each one must report bank -1 and written false.
    for (const auto& [target, count] :
         { std::pair { 0, 1 }, std::pair { -1, 1 }, std::pair { 999, 1 }, std::pair { mine, 0 } })
    {
        const auto placement =
            library.appendPresets(target, std::vector<Preset>(static_cast<size_t>(count), named("X")));
        EXPECT_EQ(placement.position.bank, -1) << target << " " << count;
        EXPECT_FALSE(placement.written);
    }
    EXPECT_EQ(bank(0).presets.size(), factorySize);
    // Mine still has three presets, so the empty append added nothing either.
    EXPECT_EQ(bank(mine).presets.size(), 3u);
}

TEST_F(PresetStoring, SavingAsReplacesTheLastOfItsNameOrAppends)
{
    // A second "B" at index 3 makes a duplicate name, so the rule that only the last match is
    // replaced can be seen.
    library.appendPresets(mine, { named("B") }); // A B C B
    const struct
    {
        const char* name;
        LibraryPosition position;
        const char* stored;
    } cases[] = {
        { "  B ", { mine, 3 }, "B" },         // trimmed; the last "B" is replaced
        { "New", { mine, 4 }, "New" },        // appended
        { "", { mine, 5 }, "New Preset" },    // an empty name gets one
        { "   ", { mine, 5 }, "New Preset" }, // and then replaces it
    };
    // The pre-increment gives the four saves cutoffs 21, 22, 23 and 24. The cases run in order: "
    // B " trims to B and replaces index 3, not 1. "New" matches nothing and is appended at 4. ""
    // is renamed "New Preset" and appended at 5. "   " trims to empty, so it is renamed "New
    // Preset" as well and replaces index 5.
    float cutoff = 20.0f;
    for (const auto& c : cases)
    {
        const auto placement = library.savePresetAs(mine, named(c.name, ++cutoff));
        EXPECT_EQ(placement.position, c.position) << c.name;
        EXPECT_TRUE(placement.written) << c.name;
        // at() throws on a bad index, so a wrong reported position fails the test instead of
        // reading past the end.
        const Preset& stored = bank(mine).presets.at(static_cast<size_t>(placement.position.index));
        EXPECT_EQ(stored.name, c.stored) << c.name;
        EXPECT_FLOAT_EQ(stored.values[qm::param::cutoff], cutoff) << c.name;
    }
    EXPECT_FLOAT_EQ(bank(mine).presets[1].values[qm::param::cutoff], 10.0f) << "the first \"B\" stays";
    EXPECT_EQ(namesOnDisk(bank(mine)), (std::vector<juce::String> { "A", "B", "C", "B", "New", "New Preset" }));
}

TEST_F(PresetStoring, SavingAsIntoAFactoryOrMissingBankMakesANewUserBank)
{
    const size_t factorySize = bank(0).presets.size();
    // Saving into factory bank 0 or into bank index -1 must each create a new user bank rather
    // than touch an existing one.
    const auto first = library.savePresetAs(0, named("Kept"));
    const auto second = library.savePresetAs(-1, named("Also"));
    EXPECT_EQ(bank(0).presets.size(), factorySize);
    ASSERT_GE(first.position.bank, 0);
    ASSERT_GE(second.position.bank, 0);
    // Generated names count on from the "User Bank" made by the scan. So the first save gives
    // "User Bank 2" and the second gives "User Bank 3", and "Mine" takes no part in the numbering.
    EXPECT_EQ(bank(first.position.bank).name, "User Bank 2") << "\"User Bank\" is the default bank";
    EXPECT_EQ(bank(second.position.bank).name, "User Bank 3");
    EXPECT_EQ(first.position.index, 0);
    EXPECT_EQ(namesOnDisk(bank(second.position.bank)), (std::vector<juce::String> { "Also" }));
}

TEST_F(PresetStoring, DeletingRemovesFromUserBanksOnly)
{
    const size_t factorySize = bank(0).presets.size();
    // Refused: a factory bank, index 3 (one past Mine's last preset), a negative index and a
    // missing bank. Each returns false and changes nothing.
    EXPECT_FALSE(library.deletePreset(0, 0));
    EXPECT_FALSE(library.deletePreset(mine, 3));
    EXPECT_FALSE(library.deletePreset(mine, -1));
    EXPECT_FALSE(library.deletePreset(999, 0));
    EXPECT_EQ(bank(0).presets.size(), factorySize);

    // Deleting index 1 removes B, and the file is rewritten to match.
    EXPECT_TRUE(library.deletePreset(mine, 1));
    EXPECT_EQ(namesIn(bank(mine)), (std::vector<juce::String> { "A", "C" }));
    EXPECT_EQ(namesOnDisk(bank(mine)), (std::vector<juce::String> { "A", "C" }));
}

TEST(LibraryPositions, FollowTheirPresetWhenAPresetGoes)
{
    // positionAfterPresetRemoved works on positions alone, with no library. Only removing an
    // earlier preset of the same bank lowers the index by one, so {3,5} after removing {3,2}
    // becomes {3,4}. Removing the position itself keeps its index, and {3,0} stays at 0 instead of
    // going to -1.
    const struct
    {
        LibraryPosition position, removed, expected;
    } cases[] = {
        { { 3, 5 }, { 3, 2 }, { 3, 4 } }, // an earlier preset of the bank: moves down
        { { 3, 5 }, { 3, 5 }, { 3, 5 } }, // itself: the next preset takes its place
        { { 3, 5 }, { 3, 7 }, { 3, 5 } }, // a later one
        { { 3, 5 }, { 2, 0 }, { 3, 5 } }, // another bank
        { { 3, 0 }, { 3, 0 }, { 3, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(positionAfterPresetRemoved(c.position, c.removed), c.expected)
            << c.removed.bank << ":" << c.removed.index;
}

TEST(LibraryPositions, FollowTheirBankWhenABankGoes)
{
    // An earlier bank's removal lowers the bank by one. Removing the position's own bank resets it
    // to {0,0}. A later bank, or -1 for none, leaves it unchanged.
    const struct
    {
        LibraryPosition position;
        int removed;
        LibraryPosition expected;
    } cases[] = {
        { { 14, 5 }, 13, { 13, 5 } }, // an earlier bank: moves down
        { { 14, 5 }, 14, { 0, 0 } },  // its own bank: the first preset of the first bank
        { { 14, 5 }, 15, { 14, 5 } }, // a later bank
        { { 14, 5 }, -1, { 14, 5 } }, // no bank
    };
    for (const auto& c : cases)
        EXPECT_EQ(positionAfterBankRemoved(c.position, c.removed), c.expected) << c.removed;
}

} // namespace

} // namespace qm::test
