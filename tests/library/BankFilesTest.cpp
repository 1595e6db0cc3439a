// User bank files that must survive the library: damaged banks are never
// written over, names become safe file names, links stay links, interrupted
// saves are cleaned up and favourites follow their bank.
#include "library/BankFileName.h"
#include "library/BankTextCheck.h"
#include "library/FactoryBanks.h"
#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "library/TextFileWriter.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace qm::test {

namespace {

const std::string kCleanBank = "QUENMORA 1\r\n[bank]\r\nname=Mine\r\n[preset]\r\nname=First\r\ncat=Pad\r\n"
                               "[preset]\r\nname=Second\r\ncat=Bass\r\n";

class BankFiles : public ::testing::Test
{
protected:
    // Guards that the library's user folder lies inside the scoped home, so every file these tests
    // write or delete stays there.
    void SetUp() override { ASSERT_TRUE(SoundLibrary::userFolder().isAChildOf(home.folder())); }

    // Only names the file in the bank folder; it neither creates nor reads it.
    static juce::File bankFile(const juce::String& name) { return SoundLibrary::bankFolder().getChildFile(name); }

    static void writeBytes(const juce::File& file, const std::string& bytes)
    {
        // The bank folder may not exist yet on the first write.
        file.getParentDirectory().createDirectory();
        if (bytes.empty()) // replaceWithData() would delete the file
            ASSERT_TRUE(file.deleteFile() && file.create().wasOk());
        else
            ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    }

    // Reads the raw bytes so tests can compare byte for byte, zeros and CR included.
    static std::string readBytes(const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData(data);
        return std::string(static_cast<const char*>(data.getData()), data.getSize());
    }

    // Returns the first bank that is not a factory bank and has exactly this name, or -1; factory
    // banks are skipped so one with the same name can never match.
    static int userBankIndex(const SoundLibrary& library, const juce::String& name)
    {
        for (size_t b = 0; b < library.banks.size(); ++b)
            if (!library.banks[b].isFactory && library.banks[b].name == name)
                return static_cast<int>(b);
        return -1;
    }

    qm::test::ScopedHome home;
};

// For each damaged file the scan lists the bank as unreadable with the given reason and no
// presets, and both saving and renaming are refused without touching a byte.
TEST_F(BankFiles, DamagedBanksAreUnreadableAndNeverWritten)
{
    std::string withZero = kCleanBank;
    withZero.insert(withZero.find("[preset]\r\nname=Second"), 1, '\0');
    const struct
    {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        { "a zero byte after the first preset", withZero, "a zero byte on line 7" },
        { "bytes that are not UTF-8", "QUENMORA 1\n[preset]\nname=Caf\xe9\n", "text that is not UTF-8 on line 3" },
        { "a control character", "QUENMORA 1\n[preset]\nname=a\x01z\n", "a control character on line 3" },
        { "garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "text that is not UTF-8 on line 1" },
        { "no magic line", "[bank]\nname=x\n[preset]\nname=a\n", "no \"QUENMORA 1\" line on line 1" },
        { "a newer format", "QUENMORA 2\n[preset]\nname=a\n", "a newer bank format (QUENMORA 2)" },
        { "a line that is no key", "QUENMORA 1\n[preset]\nname=a\nwhat is this\n",
          "a line that is not \"key=value\" on line 4" },
        { "an unknown section", "QUENMORA 1\n[preset]\nname=a\n[layer]\nx=1\n", "an unknown section on line 4" },
        { "an indented section", "QUENMORA 1\n[preset]\nname=a\n  [preset]\nname=b\n",
          "a line that begins with a blank on line 4" },
        { "too many presets",
          "QUENMORA 1\n" +
              [] {
                  // One preset header more than the limit the reason names.
                  std::string s;
                  for (int i = 0; i < 50001; ++i)
                      s += "[preset]\n";
                  return s;
              }(),
          "more than 50000 presets" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const juce::File file = bankFile("Damaged.qmbank");
        writeBytes(file, c.bytes);
        // A new library reads the bank folder when constructed, so each case is scanned afresh.
        SoundLibrary library;
        const int index = userBankIndex(library, "Damaged");
        ASSERT_GE(index, 0);
        const Bank& bank = library.banks[static_cast<size_t>(index)];
        EXPECT_TRUE(bank.unreadable);
        EXPECT_EQ(bank.unreadableReason, c.reason);
        EXPECT_TRUE(bank.presets.empty());

        // A preset is added so that saveBank has something to write; the refusal must come all the
        // same.
        library.banks[static_cast<size_t>(index)].presets.push_back(Preset());
        EXPECT_FALSE(library.saveBank(index));
        EXPECT_EQ(library.saveRefusal(index),
                  juce::String("Bank \"Damaged\" is unreadable (") + c.reason + ") and is never written");
        EXPECT_FALSE(library.renameBank(index, "Elsewhere"));
        // The file still holds exactly the bytes written, so neither the save nor the rename
        // altered it.
        EXPECT_EQ(readBytes(file), c.bytes);
        // Removed so the next case starts from its own bytes alone.
        file.deleteFile();
    }
}

// CR LF, LF and lone CR line ends, a byte-order mark, leading blank lines, trailing blanks and
// tabs inside values are all accepted; an empty file is a readable bank with no presets, unlike a
// file that lacks the magic line.
TEST_F(BankFiles, CleanBanksReadWhateverTheirLineEnds)
{
    const struct
    {
        const char* what;
        std::string bytes;
        size_t presets;
    } cases[] = {
        { "CR LF", kCleanBank, 2 },
        { "LF", "QUENMORA 1\n[preset]\nname=a\n\n[preset]\nname=b\n", 2 },
        { "CR", "QUENMORA 1\r[preset]\rname=a\r", 1 },
        { "byte-order mark", "\xEF\xBB\xBFQUENMORA 1\n[preset]\nname=\xC3\xA9t\xC3\xA9\n", 1 },
        { "blank lines first, trailing blanks", "\n\nQUENMORA 1  \n[preset] \nname=a\tb\n", 1 },
        { "empty file", "", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // bankTextProblem returns an empty string when it finds nothing wrong, the same check that
        // marks damaged banks above.
        EXPECT_TRUE(bankTextProblem(c.bytes).isEmpty());
        writeBytes(bankFile("Clean.qmbank"), c.bytes);
        SoundLibrary library;
        const int index = userBankIndex(library, "Clean");
        ASSERT_GE(index, 0);
        const Bank& bank = library.banks[static_cast<size_t>(index)];
        EXPECT_FALSE(bank.unreadable);
        EXPECT_EQ(bank.presets.size(), c.presets);
    }
}

// Line breaks, a CR, a multi-byte separator character and a control byte placed in names and a
// sample reference each come back as a single space, so no field can start a line of its own and
// the text passes the same check files get.
TEST_F(BankFiles, WhatTheWriterWritesIsClean)
{
    Bank bank;
    bank.name = "Line\nBreak";
    // Copies a factory bank's presets so the written text carries full value lines as well as
    // names.
    for (const auto& preset : factoryBanks()[10].presets)
        bank.presets.push_back(preset);
    bank.presets[0].name = "Two\nwt=31";
    bank.presets[0].category = "Pad\r[preset]";
    bank.presets[0].transientRef = juce::String::fromUTF8("a\xE2\x80\xA8"
                                                          "b\x01.wav");
    const std::string text = writeBankText(bank).toStdString();
    EXPECT_TRUE(bankTextProblem(text).isEmpty()) << bankTextProblem(text);

    std::vector<Preset> back;
    juce::String name;
    readBankText(writeBankText(bank), back, &name);
    ASSERT_EQ(back.size(), bank.presets.size());
    EXPECT_EQ(name, "Line Break");
    EXPECT_EQ(back[0].name, "Two wt=31");
    EXPECT_EQ(back[0].category, "Pad [preset]");
    EXPECT_EQ(back[0].transientRef, "a b .wav");
    // Equal values show that "wt=31" inside the name did not become a value line of its own.
    EXPECT_EQ(back[0].values, bank.presets[0].values); // "wt=31" stayed in the name
}

// Leading tildes, dots and blanks and trailing dots and blanks are stripped, characters unfit for
// file names are dropped, and reserved device names get an underscore before any extension; COM10
// and Console are not reserved. Long names are shortened, the two-byte case to 100 whole
// characters.
TEST_F(BankFiles, NamesBecomeSafeFileNames)
{
    const juce::String e = juce::String::fromUTF8("\xC3\xA9"); // two bytes in UTF-8
    const struct
    {
        juce::String name;
        juce::String legal;
    } cases[] = {
        { "~", "" },
        { "~Home", "Home" },
        { "~/..", "" },
        { " .hidden ", "hidden" },
        { "dots...", "dots" },
        { "Dr:um/s? <2>", "Drums 2" },
        { "Tab\tand\nline", "Tab and line" },
        { "CON", "CON_" },
        { "nul", "nul_" },
        { "com1.bank", "com1_.bank" },
        { "LPT9", "LPT9_" },
        { "COM10", "COM10" },
        { "Console", "Console" },
        { juce::String::repeatedString("x", 200), juce::String::repeatedString("x", 128) },
        { juce::String::repeatedString(e, 150), juce::String::repeatedString(e, 100) },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(legalBankFileName(c.name), c.legal) << c.name;
        // Every result, even the long ones, fits within kMaxBankNameBytes.
        EXPECT_LE(legalBankFileName(c.name).getNumBytesAsUTF8(), static_cast<size_t>(kMaxBankNameBytes));
    }

    // Every new bank lands in the bank folder and is found again by a scan.
    SoundLibrary library;
    const juce::String keyboard = juce::String::fromUTF8("\xF0\x9F\x8E\xB9"); // four bytes in UTF-8
    // Names that shrink to nothing, to "Home" or to a reserved name still give a bank file in the
    // bank folder, and a fresh scan finds it again under its bank name.
    for (const auto& name : { juce::String("~"), juce::String("~Home"), juce::String("CON"),
                              juce::String::repeatedString(e, 150), juce::String::repeatedString(keyboard, 80) })
    {
        const int index = library.newBank(name);
        ASSERT_GE(index, 0) << name;
        const Bank& bank = library.banks[static_cast<size_t>(index)];
        EXPECT_EQ(bank.bankFile.getParentDirectory(), SoundLibrary::bankFolder()) << name;
        EXPECT_TRUE(bank.bankFile.existsAsFile()) << name;
        SoundLibrary again;
        EXPECT_GE(userBankIndex(again, bank.name), 0) << name;
    }
    // "~Home" never turned into a path into the home folder.
    EXPECT_FALSE(home.folder().getChildFile("Home.qmbank").exists());
}

TEST_F(BankFiles, ALinkedBankIsSavedThroughItsLink)
{
    // The real bank lives outside the bank folder; only the link is inside it.
    const juce::File shared = home.folder().getChildFile("Shared").getChildFile("Team.qmbank");
    writeBytes(shared, kCleanBank);
    SoundLibrary::bankFolder().createDirectory();
    const juce::File link = bankFile("Team.qmbank");
    // Relative, as users make them: Banks, Quenmora, Documents, then the home folder.
    ASSERT_EQ(::symlink("../../../Shared/Team.qmbank", link.getFullPathName().toRawUTF8()), 0);

    SoundLibrary library;
    const int index = userBankIndex(library, "Team");
    ASSERT_GE(index, 0);
    ASSERT_EQ(library.banks[static_cast<size_t>(index)].presets.size(), 2u);
    // Drops Second so the saved text can be compared with First alone.
    library.banks[static_cast<size_t>(index)].presets.pop_back();
    ASSERT_TRUE(library.saveBank(index));

    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_EQ(followLinks(link), shared);
    // The name line reads Team, the name the bank has in the library, and not Mine from the text
    // it was loaded from.
    EXPECT_EQ(readBytes(shared), "QUENMORA 1\r\n[bank]\r\nname=Team\r\n[preset]\r\nname=First\r\ncat=Pad\r\n");
    EXPECT_EQ(shared.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1); // no temporary left
    // Together with the link check above, this single entry is the link itself and not a regular
    // file left in its place.
    EXPECT_EQ(SoundLibrary::bankFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
}

// At startup a file is removed only when its name is a dot, a bank file or the favourites file
// name, a dot, hex digits (two are enough) and ".tmp", and it is old; a recent one, a non-hex
// part, a missing leading dot or another target name keeps it.
TEST_F(BankFiles, TemporariesOfKilledSavesAreRemovedOnceOld)
{
    SoundLibrary::bankFolder().createDirectory();
    // One hour back is old enough here for removal.
    const juce::Time longAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);
    const struct
    {
        juce::File file;
        bool old;
        bool removed;
    } cases[] = {
        { bankFile(".Mine.qmbank.1234abcd.tmp"), true, true },
        { bankFile(".Mine.qmbank.5f.tmp"), true, true },
        { SoundLibrary::userFolder().getChildFile(".favourites.txt.0badf00d.tmp"), true, true },
        { bankFile(".Mine.qmbank.89abcdef.tmp"), false, false }, // perhaps another instance saving right now
        { bankFile(".Mine.qmbank.notahex.tmp"), true, false },
        { bankFile("Mine.qmbank.1234abcd.tmp"), true, false },
        { SoundLibrary::userFolder().getChildFile(".other.txt.1234abcd.tmp"), true, false },
    };
    for (const auto& c : cases)
    {
        writeBytes(c.file, "partial");
        if (c.old)
            ASSERT_TRUE(c.file.setLastModificationTime(longAgo));
    }
    // Constructing the library is what runs the cleanup.
    SoundLibrary library;
    for (const auto& c : cases)
        EXPECT_EQ(c.file.exists(), !c.removed) << c.file.getFileName();
    // The check is tied to the target name, so a temporary of another bank does not match.
    EXPECT_TRUE(isTemporaryFileName(".Mine.qmbank.1234abcd.tmp", "Mine.qmbank"));
    EXPECT_FALSE(isTemporaryFileName(".Mine.qmbank.1234abcd.tmp", "Other.qmbank"));
}

// Favourites are keyed by bank name and preset name joined by a tab, so a rename must move the
// keys; a favourite in factory bank 0 stays where it is.
TEST_F(BankFiles, FavouritesMoveWithARenamedBankAndFactoryNamesAreKept)
{
    writeBytes(bankFile("Mine.qmbank"), kCleanBank);
    SoundLibrary library;
    const int mine = userBankIndex(library, "Mine");
    // Preset index 1 of Mine is Second.
    library.toggleFavourite(mine, 1);
    library.toggleFavourite(0, 0);
    ASSERT_TRUE(library.renameBank(mine, "Yours"));
    EXPECT_TRUE(library.isFavourite(mine, 1));
    EXPECT_TRUE(library.isFavourite(0, 0));
    EXPECT_EQ(library.favourites.count("Mine\tSecond"), 0u);
    // A new library reads the favourites back, so the moved key was stored as well.
    SoundLibrary again;
    EXPECT_TRUE(again.isFavourite(userBankIndex(again, "Yours"), 1));

    // A user bank never takes a factory bank's name (its favourites would be both's).
    const juce::String factoryName = factoryBanks()[0].name;
    // The refusal ignores case, and a new bank asking for a factory name gets " 2" appended.
    EXPECT_FALSE(library.renameBank(mine, factoryName));
    EXPECT_FALSE(library.renameBank(mine, factoryName.toUpperCase()));
    const int created = library.newBank(factoryName);
    ASSERT_GE(created, 0);
    EXPECT_EQ(library.banks[static_cast<size_t>(created)].name, factoryName + " 2");
}

} // namespace

} // namespace qm::test
