// The sound library on a temporary user folder: HOME points at a fresh
// temporary directory for every test, so the documents folder (and with it
// the user folder) lies inside it.
#include "library/SoundLibrary.h"
#include "library/FactoryBanks.h"
#include "library/PresetText.h"
#include "library/TextFileWriter.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <set>

namespace qm::test {

namespace {

// User banks follow the factory banks in library.banks, so the first user bank has this index.
constexpr int kFactoryBanks = 12;

class TemporaryHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before any library is built if the home was not redirected, so the real
        // user folder is never written.
        ASSERT_TRUE(SoundLibrary::userFolder().isAChildOf(home.folder()))
            << "the tests must not touch the real user folder";
    }

    // Clears read-only flags recursively, so the temporary home can be removed after the read-only
    // test.
    void TearDown() override { banks().setReadOnly(false, true); }

    static juce::File banks() { return SoundLibrary::bankFolder(); }

    static juce::String fileText(const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData(data);
        // Reads raw bytes, not decoded text, so CRLF line ends and a byte order mark appear
        // exactly as written.
        return data.toString();
    }

    static void writeBankFile(const juce::String& name, const juce::String& text)
    {
        banks().createDirectory();
        juce::FileOutputStream out(banks().getChildFile(name)); // directly: the name may be too long for a temporary
        ASSERT_TRUE(out.openedOk());
        // FileOutputStream appends to an existing file, so it is truncated first. The two false
        // arguments write no byte order mark and leave line ends as given.
        out.truncate();
        ASSERT_TRUE(out.writeText(text, false, false, nullptr));
    }

    static juce::StringArray userBankNames(const SoundLibrary& library)
    {
        // Lists only user banks, in the order the library holds them.
        juce::StringArray list;
        for (const auto& bank : library.banks)
            if (!bank.isFactory)
                list.add(bank.name);
        return list;
    }

    qm::test::ScopedHome home;
};

TEST(FactoryBanks, TwelveBanksOf1474Presets)
{
    const struct
    {
        const char* name;
        size_t count;
    } expected[] = {
        { "Factory 1984", 128 }, { "Classic 1985", 127 },   { "Classic 1984", 128 },   { "Library A", 128 },
        { "Library B", 128 },    { "Library C", 115 },      { "Library D", 63 },       { "Library E", 52 },
        { "Library F", 39 },     { "Quenmora Extra", 340 }, { "WTB Transients", 162 }, { "Quenmora Waves", 64 },
    };
    const auto& banks = factoryBanks();
    // Asserting the count first keeps the expected[i] lookups below in range.
    ASSERT_EQ(banks.size(), std::size(expected));
    size_t total = 0;
    for (size_t i = 0; i < banks.size(); ++i)
    {
        EXPECT_EQ(banks[i].name, expected[i].name);
        EXPECT_EQ(banks[i].presets.size(), expected[i].count) << expected[i].name;
        EXPECT_TRUE(banks[i].isFactory);
        EXPECT_EQ(banks[i].bankFile, juce::File());
        total += banks[i].presets.size();
    }
    EXPECT_EQ(total, 1474u);
}

TEST(FactoryBanks, EveryPresetIsWrittenBackAsItWasStored)
{
    // The bank texts written by the program, joined, are the factory text
    // itself: every preset reads back to the same text.
    juce::String joined = "QUENMORA 1\n";
    for (const auto& bank : factoryBanks())
        joined << writeBankText(bank).fromFirstOccurrenceOf("\n", false, false);
    EXPECT_TRUE(joined == inflateFactoryText());
}

TEST(FactoryBanks, CategoriesNamesAndTransients)
{
    auto categories = SoundLibrary::categories();
    ASSERT_EQ(categories.size(), 17);
    // "Transient" is taken out of the list, so no factory preset may use that category.
    categories.removeString("Transient");
    for (const auto& bank : factoryBanks())
    {
        std::set<juce::String> names;
        for (const auto& preset : bank.presets)
        {
            EXPECT_TRUE(categories.contains(preset.category)) << preset.category;
            // insert reports false for a duplicate, so preset names must be unique within each
            // bank.
            EXPECT_TRUE(names.insert(preset.name).second) << bank.name << ": " << preset.name;
            EXPECT_TRUE(preset.name.isNotEmpty());
            // A preset has a transient reference exactly when it belongs to the "WTB Transients"
            // bank. Each such reference starts with the "WTB Library/" prefix and ends in ".wav".
            const bool wtb = bank.name == "WTB Transients";
            EXPECT_EQ(preset.transientRef.startsWith("WTB Library/") && preset.transientRef.endsWith(".wav"), wtb)
                << preset.name;
            EXPECT_EQ(preset.transientRef.isEmpty(), !wtb) << preset.name;
        }
    }
}

TEST(FactoryBanks, CuttingSkipsTheMagicLineAndEmptyBanks)
{
    // The bank with no presets is dropped, and so are presets that come before any bank section.
    const auto banks = cutFactoryBanks("QUENMORA 1\n[bank]\nname=Empty\n[bank]\nname=One\n[preset]\nname=a\n"
                                       "[bank]\nname=Two\n[preset]\nname=b\n[preset]\nname=c\n");
    ASSERT_EQ(banks.size(), 2u);
    EXPECT_EQ(banks[0].name, "One");
    EXPECT_EQ(banks[1].name, "Two");
    EXPECT_EQ(banks[1].presets.size(), 2u);
    EXPECT_TRUE(cutFactoryBanks("QUENMORA 1\n[preset]\nname=outside any bank\n").empty());
}

TEST_F(TemporaryHome, AnEmptyBankFolderGetsTheDefaultUserBank)
{
    SoundLibrary library;
    // Finding no bank files makes the library create one default user bank after the factory ones.
    ASSERT_EQ(library.banks.size(), static_cast<size_t>(kFactoryBanks + 1));
    const Bank& user = library.banks.back();
    EXPECT_EQ(user.name, "User Bank");
    EXPECT_FALSE(user.isFactory);
    EXPECT_EQ(user.bankFile, banks().getChildFile("User Bank.qmbank"));
    ASSERT_EQ(user.presets.size(), 1u);
    EXPECT_EQ(user.presets[0].name, "Init");
    EXPECT_EQ(user.presets[0].category, "Synth");
    EXPECT_EQ(user.presets[0].values, qm::defaultParamValues());
    // The new file is written with CRLF line ends.
    EXPECT_EQ(fileText(user.bankFile),
              "QUENMORA 1\r\n[bank]\r\nname=User Bank\r\n[preset]\r\nname=Init\r\ncat=Synth\r\n");
    EXPECT_EQ(library.banks[0].name, "Factory 1984");
}

TEST_F(TemporaryHome, UserBanksAreSortedRegardlessOfCaseAndNamedByTheirFile)
{
    // The bank name comes from the file name, so "Something Else" in the text is ignored. The text
    // file, the temporary file and the subfolder's file are all skipped.
    writeBankFile("b.qmbank", "QUENMORA 1\n[bank]\nname=Something Else\n[preset]\nname=In b\n");
    writeBankFile("A.qmbank", "QUENMORA 1\r\n[bank]\r\nname=A\r\n");
    writeBankFile("notes.txt", "not a bank");
    writeBankFile(".b.qmbank.1234abcd.tmp", "left behind by an interrupted save");
    banks().getChildFile("Folder").createDirectory();
    banks().getChildFile("Folder").getChildFile("inner.qmbank").replaceWithText("QUENMORA 1\n");

    SoundLibrary library;
    EXPECT_EQ(userBankNames(library), juce::StringArray({ "A", "b" }));
    EXPECT_TRUE(library.banks[kFactoryBanks].presets.empty()); // a bank without presets is still listed
    ASSERT_EQ(library.banks[kFactoryBanks + 1].presets.size(), 1u);
    EXPECT_EQ(library.banks[kFactoryBanks + 1].presets[0].name, "In b");
    // Since user bank files were found, no default bank is created.
    EXPECT_FALSE(banks().getChildFile("User Bank.qmbank").exists());
}

TEST_F(TemporaryHome, NewBanksAreNumberedAndGetLegalNames)
{
    writeBankFile("New Bank.qmbank", "QUENMORA 1\n");
    writeBankFile("New Bank 2.qmbank", "QUENMORA 1\n");
    SoundLibrary library;

    // An empty name becomes "New Bank", numbered past the existing "New Bank" and "New Bank 2", so
    // it is 3.
    const int index = library.newBank("");
    EXPECT_EQ(index, static_cast<int>(library.banks.size()) - 1);
    EXPECT_EQ(library.banks[static_cast<size_t>(index)].name, "New Bank 3");
    EXPECT_EQ(fileText(banks().getChildFile("New Bank 3.qmbank")), "QUENMORA 1\r\n[bank]\r\nname=New Bank 3\r\n");

    // The characters : / ? < > are dropped, so "Dr:um/s? <2>" becomes "Drums 2". Asking for "Drums
    // 2" again then gives "Drums 2 2". "///" leaves nothing, so it falls back to "New Bank",
    // numbered 4.
    EXPECT_EQ(library.banks[static_cast<size_t>(library.newBank("Dr:um/s? <2>"))].name, "Drums 2");
    EXPECT_TRUE(banks().getChildFile("Drums 2.qmbank").existsAsFile());
    EXPECT_EQ(library.banks[static_cast<size_t>(library.newBank("Drums 2"))].name, "Drums 2 2");
    EXPECT_EQ(library.banks[static_cast<size_t>(library.newBank("///"))].name, "New Bank 4");

    const juce::String longName = juce::String::repeatedString("x", 200);
    const auto& longBank = library.banks[static_cast<size_t>(library.newBank(longName))];
    // A 200-character name is cut to 128, and a file is still created for it.
    EXPECT_EQ(longBank.name.length(), 128);
    EXPECT_TRUE(longBank.bankFile.existsAsFile());
}

TEST_F(TemporaryHome, RenamingOntoAnExistingBankIsRefused)
{
    writeBankFile("Keep.qmbank", "QUENMORA 1\n[bank]\nname=Keep\n[preset]\nname=k\n");
    writeBankFile("Mine.qmbank", "QUENMORA 1\n[bank]\nname=Mine\n[preset]\nname=m\n");
    SoundLibrary library;
    const int keep = kFactoryBanks, mine = kFactoryBanks + 1;
    const auto keepText = fileText(banks().getChildFile("Keep.qmbank"));
    const auto mineText = fileText(banks().getChildFile("Mine.qmbank"));

    // Refused: a name another bank has, the bank's own name, an empty name, a factory bank and a
    // missing index. Both files must stay byte for byte as they were.
    EXPECT_FALSE(library.renameBank(mine, "Keep"));
    EXPECT_FALSE(library.renameBank(mine, "Mine"));
    EXPECT_FALSE(library.renameBank(mine, ""));
    EXPECT_FALSE(library.renameBank(0, "Factory Renamed"));
    EXPECT_FALSE(library.renameBank(99, "Nowhere"));
    EXPECT_EQ(fileText(banks().getChildFile("Keep.qmbank")), keepText);
    EXPECT_EQ(fileText(banks().getChildFile("Mine.qmbank")), mineText);
    EXPECT_EQ(library.banks[static_cast<size_t>(mine)].name, "Mine");

    // The colon is dropped, the old file is gone, and the new file is written in full, with a cat
    // line the original lacked.
    ASSERT_TRUE(library.renameBank(keep, "Kept: Forever"));
    EXPECT_EQ(library.banks[static_cast<size_t>(keep)].name, "Kept Forever");
    EXPECT_FALSE(banks().getChildFile("Keep.qmbank").exists());
    EXPECT_EQ(fileText(banks().getChildFile("Kept Forever.qmbank")),
              "QUENMORA 1\r\n[bank]\r\nname=Kept Forever\r\n[preset]\r\nname=k\r\ncat=\r\n");
}

TEST_F(TemporaryHome, DeletingTheLastUserBankBringsBackTheDefault)
{
    SoundLibrary library;
    const int user = kFactoryBanks;
    // Factory banks and negative indexes cannot be deleted, and a factory bank cannot be saved.
    EXPECT_FALSE(library.deleteBank(0));
    EXPECT_FALSE(library.deleteBank(-1));
    EXPECT_FALSE(library.saveBank(0));
    ASSERT_TRUE(library.deleteBank(user));
    EXPECT_EQ(library.banks.size(), static_cast<size_t>(kFactoryBanks));
    EXPECT_FALSE(banks().getChildFile("User Bank.qmbank").exists());

    // With no user bank file left, a rescan makes the default bank again.
    library.rescan();
    EXPECT_EQ(userBankNames(library), juce::StringArray({ "User Bank" }));
    EXPECT_TRUE(banks().getChildFile("User Bank.qmbank").existsAsFile());
}

TEST_F(TemporaryHome, SavedBanksReadBackIdentically)
{
    SoundLibrary library;
    const int index = library.newBank("Round Trip");
    Bank& bank = library.banks[static_cast<size_t>(index)];
    for (size_t i = 0; i < 40; ++i)
        bank.presets.push_back(factoryBanks()[i % factoryBanks().size()].presets[i]);
    bank.presets[3].hasUserWave = true;
    bank.presets[3].userWave[7] = -3;
    ASSERT_TRUE(library.saveBank(index));
    const juce::String written = writeBankText(bank);

    library.rescan();
    ASSERT_EQ(userBankNames(library), juce::StringArray({ "Round Trip", "User Bank" }));
    const auto& back = library.banks[kFactoryBanks];
    EXPECT_EQ(writeBankText(back), written);
    // Memory holds LF line ends, and the file holds the same text with CRLF.
    EXPECT_EQ(fileText(back.bankFile), written.replace("\n", "\r\n"));
}

TEST_F(TemporaryHome, FavouritesFileHoldsSortedKeysWithCrLf)
{
    SoundLibrary library;
    // A key is the bank name, a tab, then the preset name. A key that no longer names a preset is
    // kept and written out.
    library.favourites.insert("Gone Bank\tGone Preset"); // names nothing any more, but stays
    library.toggleFavourite(1, 2);
    library.toggleFavourite(0, 5);
    // An index out of range is ignored: nothing is added or written.
    library.toggleFavourite(0, 5000); // out of range: nothing
    const juce::String first = library.banks[0].name + "\t" + library.banks[0].presets[5].name;
    const juce::String second = library.banks[1].name + "\t" + library.banks[1].presets[2].name;
    EXPECT_TRUE(library.isFavourite(0, 5));
    EXPECT_TRUE(library.isFavourite(1, 2));
    EXPECT_FALSE(library.isFavourite(1, 3));
    EXPECT_FALSE(library.isFavourite(-1, 0));
    // Sorted by character code: "Classic 1985" before "Factory 1984" before "Gone Bank".
    ASSERT_TRUE(second < first);
    // Each toggle rewrites the file with the keys sorted and a CRLF after each.
    EXPECT_EQ(fileText(SoundLibrary::favouritesFile()), second + "\r\n" + first + "\r\nGone Bank\tGone Preset\r\n");

    library.toggleFavourite(0, 5);
    EXPECT_FALSE(library.isFavourite(0, 5));
    EXPECT_EQ(fileText(SoundLibrary::favouritesFile()), second + "\r\nGone Bank\tGone Preset\r\n");

    SoundLibrary again;
    EXPECT_TRUE(again.isFavourite(1, 2));
    // A new library reads back the two keys left: the remaining favourite and the key that names
    // nothing.
    EXPECT_EQ(again.favourites.size(), 2u);
}

TEST_F(TemporaryHome, FavouritesAcceptEveryLineEnd)
{
    SoundLibrary::userFolder().createDirectory();
    // LF, CR and CRLF each end a line, and empty lines are skipped. Blanks around a key are kept
    // as part of it.
    SoundLibrary::favouritesFile().replaceWithText("a\tone\nb\ttwo\r\rc\tthree\r\n\n d\tfour \n", false, false,
                                                   nullptr);
    SoundLibrary library;
    EXPECT_EQ(library.favourites, (std::set<juce::String> { "a\tone", "b\ttwo", "c\tthree", " d\tfour " }));
}

TEST_F(TemporaryHome, AFailedSaveLeavesTheOldBankFile)
{
    // A file name so long that the temporary file beside it cannot exist: the
    // write fails whatever the permissions, as a full disk would.
    const juce::String longName = juce::String::repeatedString("L", 248);
    writeBankFile(longName + ".qmbank", "QUENMORA 1\n[bank]\nname=x\n[preset]\nname=Precious\n");
    SoundLibrary library;
    const int index = static_cast<int>(library.banks.size()) - 1;
    ASSERT_EQ(library.banks.back().name, longName);
    // With its presets cleared, a successful save would change the file, so an unchanged file
    // proves the save failed.
    library.banks.back().presets.clear();
    EXPECT_FALSE(library.saveBank(index));
    EXPECT_EQ(fileText(banks().getChildFile(longName + ".qmbank")),
              "QUENMORA 1\n[bank]\nname=x\n[preset]\nname=Precious\n");
    // Only the bank file is left; the failed save left no temporary file behind.
    EXPECT_EQ(banks().findChildFiles(juce::File::findFiles, false, "*").size(), 1);
}

TEST_F(TemporaryHome, AReadOnlyFolderLeavesTheOldBankFile)
{
    SoundLibrary library;
    const int index = kFactoryBanks;
    const auto before = fileText(banks().getChildFile("User Bank.qmbank"));
    ASSERT_TRUE(banks().setReadOnly(true, false));
    // If a probe file can be written anyway, as for root, the folder does not block writes, so the
    // test is skipped.
    if (banks().getChildFile("probe").replaceWithText("x"))
        GTEST_SKIP() << "this user may write into read-only folders (root)";
    library.banks[static_cast<size_t>(index)].presets.clear();
    EXPECT_FALSE(library.saveBank(index));
    // The rename is refused too, and the bank keeps its name.
    EXPECT_FALSE(library.renameBank(index, "Elsewhere"));
    EXPECT_EQ(library.banks[static_cast<size_t>(index)].name, "User Bank");
    EXPECT_EQ(fileText(banks().getChildFile("User Bank.qmbank")), before);
}

TEST_F(TemporaryHome, AnUnreadableBankIsNeverWrittenOver)
{
    // Reading /proc/self/mem at its start always fails, even for root.
    const juce::File failing("/proc/self/mem");
    if (!failing.exists())
        GTEST_SKIP() << "needs /proc";
    banks().createDirectory();
    const juce::File link = banks().getChildFile("Broken.qmbank");
    // A bank file linked to that path cannot be read, which lets the test see how the library
    // treats an unreadable bank.
    ASSERT_TRUE(failing.createSymbolicLink(link, false));

    SoundLibrary library;
    const int index = static_cast<int>(library.banks.size()) - 1;
    ASSERT_EQ(library.banks.back().name, "Broken");
    EXPECT_TRUE(library.banks.back().unreadable);
    EXPECT_TRUE(library.banks.back().presets.empty());
    // Neither a save nor a rename may write over it. After a rescan the link must still point at
    // the same target.
    EXPECT_FALSE(library.saveBank(index));
    EXPECT_FALSE(library.renameBank(index, "Fixed"));
    library.rescan();
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_EQ(link.getLinkedTarget(), failing);
}

TEST_F(TemporaryHome, TextFilesAreWrittenWithCrLfAndWithoutByteOrderMark)
{
    const juce::File target = home.folder().getChildFile("deep").getChildFile("er").getChildFile("t.txt");
    // replaceFileWithText creates the missing parent folders and turns each LF into CRLF.
    ASSERT_TRUE(replaceFileWithText(target, juce::String::fromUTF8("één\ntwo\n")));
    juce::MemoryBlock data;
    ASSERT_TRUE(target.loadFileAsData(data));
    EXPECT_EQ(data.toString(), juce::String::fromUTF8("één\r\ntwo\r\n"));
    // 0xEF would be the first byte of a UTF-8 byte order mark.
    EXPECT_NE(static_cast<unsigned char>(data[0]), 0xEF);
    ASSERT_TRUE(replaceFileWithText(target, "short\n"));
    EXPECT_EQ(target.loadFileAsString(), "short\r\n");
    // Only t.txt is in the folder, so no temporary file is left after replacing.
    EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    // An empty File cannot be written, and the call reports failure.
    EXPECT_FALSE(replaceFileWithText(juce::File(), "nowhere"));
}

} // namespace

} // namespace qm::test
