// Files in the user's folders that would never end, block, or exhaust memory
// when read: every reader of the library treats them as unreadable, at once.
#include "library/LibraryFileRead.h"
#include "library/PresetImport.h"
#include "library/SettingsFileCap.h"
#include "library/SoundLibrary.h"
#include "library/Transients.h"
#include "tests/support/OddFiles.h"
#include "tests/support/ScopedHome.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using qm::test::OddFile;

// Each test gets its own ScopedHome. SetUp stops the test before any file is made unless
// SoundLibrary's user folder lies inside that home, so the bank, favourites and settings files the
// tests create under the user folder stay within it.
class OddLibraryFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SoundLibrary::userFolder().isAChildOf(home.folder())); }

    // Walks library.banks in order and returns a pointer into that vector, skipping factory banks
    // so that only a user bank can match. It returns nullptr when no user bank has the name. The
    // pointer holds only while the library and its bank list are left unchanged.
    const Bank* userBankNamed(const SoundLibrary& library, const juce::String& name)
    {
        for (const auto& bank : library.banks)
            if (!bank.isFactory && bank.name == name)
                return &bank;
        return nullptr;
    }

    // It is a member, so it is built before SetUp runs and lasts for the whole test.
    qm::test::ScopedHome home;
};

TEST_F(OddLibraryFiles, ReadingRefusesAnythingButRegularFilesWithinTheLimit)
{
    // Each odd kind is made and read on its own. The reader must answer refused, give a reason and
    // leave the output string empty, whatever the file would yield if it were read.
    for (const OddFile kind : qm::test::kOddFiles)
    {
        // The file is named by the kind's integer value, so each kind gets its own path under
        // "odd" and no kind finds another's leftovers.
        const juce::File file = home.folder().getChildFile("odd").getChildFile(juce::String(static_cast<int>(kind)));
        ASSERT_TRUE(qm::test::makeOddFile(file, kind)) << qm::test::describe(kind);
        std::string bytes;
        juce::String problem;
        EXPECT_EQ(readLibraryFile(file, kMaxLibraryFileBytes, bytes, problem), FileReadResult::refused)
            << qm::test::describe(kind);
        EXPECT_TRUE(problem.isNotEmpty()) << qm::test::describe(kind);
        EXPECT_TRUE(bytes.empty());
    }
    std::string bytes;
    juce::String problem;
    // A path with nothing at it gives missing, not refused, so callers can tell an absent file
    // from one they turned down.
    EXPECT_EQ(readLibraryFile(home.folder().getChildFile("nothing"), 10, bytes, problem), FileReadResult::missing);
    const juce::File small = home.folder().getChildFile("small.txt");
    ASSERT_TRUE(small.replaceWithText("12345678901"));
    // "12345678901" is 11 bytes: over a limit of 10 it is refused, and with a limit of 11 it is
    // read whole. A file exactly at the limit counts as within it.
    EXPECT_EQ(readLibraryFile(small, 10, bytes, problem), FileReadResult::refused);
    EXPECT_EQ(problem, "larger than 10 bytes");
    EXPECT_EQ(readLibraryFile(small, 11, bytes, problem), FileReadResult::ok);
    EXPECT_EQ(bytes, "12345678901");
}

TEST_F(OddLibraryFiles, OddBankFilesAreListedUnreadableAndNeverWritten)
{
    for (const OddFile kind : qm::test::kOddFiles)
    {
        SCOPED_TRACE(qm::test::describe(kind));
        const juce::File bankFile = SoundLibrary::bankFolder().getChildFile("Odd.qmbank");
        ASSERT_TRUE(qm::test::makeOddFile(bankFile, kind));
        // The library is built after the odd file exists, so its scan of the bank folder meets it.
        SoundLibrary library;
        const Bank* odd = userBankNamed(library, "Odd");
        // This kind puts a folder at the bank's name. With no file there, the scan lists no bank
        // at all rather than an unreadable one.
        if (kind == OddFile::linkToItsFolder)
            EXPECT_EQ(odd, nullptr); // a folder is no bank file at all
        else
        {
            ASSERT_NE(odd, nullptr);
            EXPECT_TRUE(odd->unreadable);
            EXPECT_TRUE(odd->unreadableReason.isNotEmpty());
            EXPECT_TRUE(odd->presets.empty());
            // The bank's index is the pointer's distance from the start of library.banks, which is
            // what saveBank and saveRefusal take.
            const int index = static_cast<int>(odd - library.banks.data());
            EXPECT_FALSE(library.saveBank(index));
            EXPECT_TRUE(library.saveRefusal(index).contains("unreadable"));
        }
        // The file is still a symbolic link after the load and the refused save for every kind but
        // fifo and sparseHuge, which are never links. Nothing has replaced the link with a regular
        // file.
        EXPECT_EQ(bankFile.isSymbolicLink(), kind != OddFile::fifo && kind != OddFile::sparseHuge);
        // The odd file is removed so that the next kind is made on a free path.
        bankFile.deleteFile();
    }
}

TEST_F(OddLibraryFiles, OddFavouritesFilesAreIgnoredAndKept)
{
    for (const OddFile kind : qm::test::kOddFiles)
    {
        SCOPED_TRACE(qm::test::describe(kind));
        const juce::File favourites = SoundLibrary::favouritesFile();
        ASSERT_TRUE(qm::test::makeOddFile(favourites, kind));
        SoundLibrary library;
        // Nothing is read from the odd file, so the list starts empty.
        EXPECT_TRUE(library.favourites.empty());
        library.toggleFavourite(0, 0); // in memory only: the file is not written over
        EXPECT_TRUE(library.isFavourite(0, 0));
        // The save fails even though a favourite is now set, because the file on disk is of an odd
        // kind.
        EXPECT_FALSE(library.saveFavourites());
        EXPECT_EQ(favourites.isSymbolicLink(), kind != OddFile::fifo && kind != OddFile::sparseHuge);
        favourites.deleteFile();
    }
}

TEST_F(OddLibraryFiles, OddFilesAreNotImportedAndNotLoadedAsTransients)
{
    for (const OddFile kind : qm::test::kOddFiles)
    {
        SCOPED_TRACE(qm::test::describe(kind));
        const juce::File folder = home.folder().getChildFile("import");
        // The four extensions lead importFile and the transient loader to different readers. Each
        // must turn the file down before reading it, with the "Cannot read file: " message and an
        // empty wtb directory.
        for (const char* name : { "odd.qmbank", "odd.syx", "odd.wav", "odd.wtb" })
        {
            const juce::File file = folder.getChildFile(name);
            ASSERT_TRUE(qm::test::makeOddFile(file, kind));
            std::vector<Preset> presets;
            juce::String bankName, message;
            EXPECT_EQ(importFile(file, presets, bankName, message), 0) << name;
            EXPECT_TRUE(message.startsWith("Cannot read file: ")) << name << ": " << message;
            juce::String error;
            EXPECT_EQ(openTransient(file.getFullPathName(), error), nullptr) << name;
            EXPECT_TRUE(error.isNotEmpty()) << name;
            EXPECT_TRUE(wtbDirectory(file).isEmpty()) << name;
            file.deleteFile();
        }
    }
}

TEST_F(OddLibraryFiles, SettingsFilesAreCappedOrSetAside)
{
    const juce::File settings = SoundLibrary::userFolder().getChildFile("Quenmora.settings");
    const juce::File aside = settings.getSiblingFile("Quenmora.settings.set-aside");
    settings.getParentDirectory().createDirectory();

    // A few entries: left alone.
    const juce::String few = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                             "  <VALUE name=\"midiChannel\" val=\"3\"/>\n</PROPERTIES>\n";
    ASSERT_TRUE(settings.replaceWithText(few, false, false, nullptr));
    // With few entries, capSettingsFile returns true, the text stays byte for byte and no
    // set-aside copy is made.
    EXPECT_TRUE(capSettingsFile(settings));
    EXPECT_EQ(settings.loadFileAsString(), few);
    EXPECT_FALSE(aside.exists());

    // Too many entries: the first ones stay, the whole file is set aside.
    std::string entries = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    for (int i = 0; i < 20000; ++i) // within the size limit, over the count
        entries += "<VALUE name=\"k" + std::to_string(i) + "\" val=\"" + std::to_string(i) + "\"/>\n";
    entries += "</PROPERTIES>\n";
    const juce::String many(entries);
    ASSERT_TRUE(settings.replaceWithText(many, false, false, nullptr));
    // 20000 entries is over kMaxSettingsEntries, so the call returns false. The set-aside copy
    // holds the whole original text.
    EXPECT_FALSE(capSettingsFile(settings));
    EXPECT_TRUE(aside.loadFileAsString() == many);
    const auto kept = juce::parseXML(settings);
    ASSERT_NE(kept, nullptr);
    // Exactly kMaxSettingsEntries entries are kept, starting from k0, which shows that entries are
    // kept from the front of the file.
    EXPECT_EQ(kept->getNumChildElements(), kMaxSettingsEntries);
    EXPECT_EQ(kept->getChildElement(0)->getStringAttribute("name"), "k0");
    juce::PropertiesFile::Options options;
    juce::PropertiesFile properties(settings, options);
    // Reading k999 back through juce::PropertiesFile shows the capped file is still in the form
    // that class loads.
    EXPECT_EQ(properties.getIntValue("k999"), 999);

    // Not a regular file: set aside, nothing read.
    for (const OddFile kind : { OddFile::linkToDevZero, OddFile::fifo })
    {
        // The previous file is removed first: on the first round the capped file, afterwards
        // nothing, since a refused odd file is moved away.
        settings.deleteFile();
        ASSERT_TRUE(qm::test::makeOddFile(settings, kind));
        EXPECT_FALSE(capSettingsFile(settings)) << qm::test::describe(kind);
        EXPECT_FALSE(settings.exists());
        // What is moved aside may be the link itself, for which exists() can follow the link, so
        // either check is accepted.
        EXPECT_TRUE(aside.exists() || aside.isSymbolicLink());
    }
}

} // namespace

} // namespace qm::test
