// The preset browser: which presets it lists, saving, deleting, banks,
// importing and exporting, each on a temporary user folder.
#include "EditorTestSupport.h"
#include "UiTestSupport.h"

#include "library/PresetImport.h"
#include "library/PresetText.h"
#include "library/TextFileWriter.h"
#include "ui/browser/BrowserOverlay.h"
#include "ui/browser/LibraryActions.h"
#include "ui/look/Palette.h"

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::EditorFixture;
using qm::ui::PresetEntry;

// Drives the preset browser overlay of an open editor through its public methods. Each test then
// checks the library, the current sound, the header and the bank files on disk. The Browser
// fixture adds a user bank "Mine" with four presets whose names and categories differ by case and
// substring, saves it, then opens the editor and keeps a pointer to its browser. names maps
// entries back to preset names. Bank list rows come two after bank indices (row 1 is favourites,
// row 2 the first bank), which is why tests click userBank + 2. Imports run through importFile
// once it is set as the importer, and readBankText reads bank files back to compare disk with
// memory.
Preset named(const juce::String& name, const juce::String& category)
{
    Preset preset;
    preset.name = name;
    preset.category = category;
    return preset;
}

// SetUp fills and saves the bank before the editor opens, so Mine.qmbank is already in the bank
// folder for the tests that check it.
class Browser : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto& library = processor->library;
        userBank = library.newBank("Mine");
        auto& presets = library.banks[static_cast<size_t>(userBank)].presets;
        // "soft pad" and "Quiet" carry the categories "Pad" and "pad", which differ only by case.
        // "Padding Bass" has "pad" in its name but the category "Bass".
        presets = { named("soft pad", "Pad"), named("Hard Lead", "Lead"), named("Quiet", "pad"),
                    named("Padding Bass", "Bass") };
        library.saveBank(userBank);
        browser = &openEditor().getBrowserOverlay();
    }

    // Looks each entry's bank and preset index up in the library and keeps the entries' order.
    std::vector<juce::String> names(const std::vector<PresetEntry>& entries) const
    {
        std::vector<juce::String> result;
        for (const auto& e : entries)
            result.push_back(
                processor->library.banks[static_cast<size_t>(e.bank)].presets[static_cast<size_t>(e.preset)].name);
        return result;
    }

    const Bank& bank(int i) const { return processor->library.banks[static_cast<size_t>(i)]; }

    // -1 until SetUp stores the index that newBank returned.
    int userBank = -1;
    qm::ui::BrowserOverlay* browser = nullptr;
};

TEST_F(Browser, LaysOutItsColumnsAndButtons)
{
    // Rectangles in the editor's own coordinates: a layout change must update them here.
    EXPECT_EQ(browser->getPanel(), juce::Rectangle<int>(150, 120, 980, 600));
    EXPECT_EQ(browser->getBankList().getBounds(), juce::Rectangle<int>(168, 164, 246, 482));
    EXPECT_EQ(browser->getCategoriesColumn(), juce::Rectangle<int>(426, 162, 150, 486));
    EXPECT_EQ(browser->getSearchField().getBounds(), juce::Rectangle<int>(586, 162, 528, 26));
    EXPECT_EQ(browser->getPresetList().getBounds(), juce::Rectangle<int>(586, 194, 528, 454));
    EXPECT_EQ(browser->findButton("LOAD")->getBounds(), juce::Rectangle<int>(166, 648, 100, 30));
    EXPECT_EQ(browser->findButton("EXPORT BANK")->getBounds(), juce::Rectangle<int>(1022, 648, 92, 30));
}

TEST_F(Browser, FiltersByCategoryNameExactly)
{
    // Category index 2 is "Pad". Only an exact match counts, so "Quiet" with "pad" stays out.
    const auto pads = qm::ui::filterPresets(processor->library, userBank, 2, {}); // "Pad"
    EXPECT_EQ(names(pads), (std::vector<juce::String> { "soft pad" })) << "\"pad\" is not \"Pad\"";
    // Index 0 is "Bass", and every match across all banks must carry exactly that category.
    for (const auto& e : qm::ui::filterPresets(processor->library, qm::ui::kAllBanks, 0, {}))
        EXPECT_EQ(bank(e.bank).presets[static_cast<size_t>(e.preset)].category, "Bass");
}

TEST_F(Browser, SearchIsTrimmedAndIgnoresCase)
{
    // The query is trimmed and case-folded and matched against names: "Quiet" is not found,
    // although its category is "pad".
    EXPECT_EQ(names(qm::ui::filterPresets(processor->library, userBank, -1, "  PAD ")),
              (std::vector<juce::String> { "soft pad", "Padding Bass" }));
    // Category and search combine: within "Bass", only "Padding Bass" contains "pad".
    EXPECT_EQ(names(qm::ui::filterPresets(processor->library, userBank, 0, "pad")),
              (std::vector<juce::String> { "Padding Bass" }));
    EXPECT_TRUE(qm::ui::filterPresets(processor->library, userBank, -1, "zzz").empty());
    // A query of spaces trims to nothing, so all four presets are listed.
    EXPECT_EQ(qm::ui::filterPresets(processor->library, userBank, -1, "   ").size(), 4u);
}

TEST_F(Browser, SearchFieldRebuildsTheList)
{
    browser->bankRowClicked(userBank + 2);
    browser->getSearchField().setText("lead", false);
    // setText with false sends no notification, so the test calls the field's handler itself.
    browser->getSearchField().onTextChange(); // what the field sends after a key press
    EXPECT_EQ(names(browser->getEntries()), (std::vector<juce::String> { "Hard Lead" }));
}

TEST_F(Browser, FavouritesListMarkedPresetsOfAllBanks)
{
    auto& library = processor->library;
    // Factory bank 0, preset 3 and Mine's preset 1 are marked. The favourites list them in bank
    // order.
    library.toggleFavourite(0, 3);
    library.toggleFavourite(userBank, 1);
    browser->bankRowClicked(1);
    EXPECT_EQ(browser->getSelectedBank(), qm::ui::kFavouriteBanks);
    EXPECT_EQ(browser->getEntries(), (std::vector<PresetEntry> { { 0, 3 }, { userBank, 1 } }));

    browser->getPresetList().selectRow(1);
    // Unmarking changes the library only. The shown entries change once rebuildEntries runs.
    browser->toggleSelectedFavourite();
    EXPECT_FALSE(library.isFavourite(userBank, 1));
    EXPECT_EQ(browser->getEntries().size(), 2u) << "still listed until the next rebuild";
    browser->rebuildEntries();
    EXPECT_EQ(browser->getEntries(), (std::vector<PresetEntry> { { 0, 3 } }));
}

TEST_F(Browser, ABankClickShowsTheBankAndKeepsTheSound)
{
    set(p::cutoff, 17.0f); // an edit not saved anywhere
    const juce::String name = processor->currentSound().name;
    const LibraryPosition position = processor->currentSound().position;
    browser->bankRowClicked(userBank + 2);
    EXPECT_EQ(browser->getSelectedBank(), userBank);
    EXPECT_EQ(browser->getEntries().size(), 4u);
    EXPECT_EQ(processor->currentSound().name, name);
    EXPECT_EQ(processor->currentSound().position, position);
    EXPECT_FLOAT_EQ(value(p::cutoff), 17.0f);
    EXPECT_EQ(browser->getPresetList().getSelectedRow(), -1) << "the current preset is in another bank";
}

TEST_F(Browser, ClickNearTheRowsLeftEdgeMarksElseLoads)
{
    browser->bankRowClicked(userBank + 2);
    // The second argument is the x position in the row: 30 loads the preset, while 12, near the
    // left edge, toggles its mark.
    browser->presetRowClicked(0, 30);
    ASSERT_EQ(processor->currentSound().position.bank, userBank);
    EXPECT_EQ(processor->currentSound().name, "soft pad");

    browser->presetRowClicked(2, 12);
    EXPECT_TRUE(processor->library.isFavourite(userBank, 2));
    // Marking leaves the current sound at index 0.
    EXPECT_EQ(processor->currentSound().position.index, 0);
    browser->presetRowClicked(2, 30);
    EXPECT_EQ(processor->currentSound().position.index, 2);
    EXPECT_EQ(processor->currentSound().name, "Quiet");
    EXPECT_TRUE(editor->getPresetNameButton().getButtonText().startsWith("Quiet"));
}

TEST_F(Browser, ArrowsFromTheSearchFieldMoveThroughTheListAndReturnLoads)
{
    editor->showBrowser();
    browser->bankRowClicked(userBank + 2); // soft pad, Hard Lead, Quiet, Padding Bass
    browser->getPresetList().selectRow(0);
    browser->presetRowClicked(0, 30); // a click selects the row and loads it
    ASSERT_EQ(browser->getEntries().size(), 4u);
    // ListKeys handles keys that start in the search field. keyPressed returns true only for keys
    // it takes for the list.
    qm::ui::ListKeys keys(browser->getPresetList());
    auto& field = browser->getSearchField();
    const auto key = [](int code) { return juce::KeyPress(code); };
    // Plain text and shift+down are left to the field, so keyPressed returns false.
    EXPECT_FALSE(keys.keyPressed(juce::KeyPress('q'), &field)) << "text keys stay in the field";
    EXPECT_FALSE(
        keys.keyPressed(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0), &field));

    // Two downs from row 0 reach row 2, and one up comes back to row 1.
    EXPECT_TRUE(keys.keyPressed(key(juce::KeyPress::downKey), &field));
    EXPECT_TRUE(keys.keyPressed(key(juce::KeyPress::downKey), &field));
    EXPECT_EQ(browser->getPresetList().getSelectedRow(), 2);
    EXPECT_TRUE(keys.keyPressed(key(juce::KeyPress::upKey), &field));
    EXPECT_EQ(browser->getPresetList().getSelectedRow(), 1);
    EXPECT_EQ(processor->currentSound().name, "soft pad") << "moving selects, it does not load";
    // Return loads the selected row 1, "Hard Lead".
    EXPECT_TRUE(keys.keyPressed(key(juce::KeyPress::returnKey), &field));
    EXPECT_EQ(processor->currentSound().name, "Hard Lead");
    EXPECT_TRUE(browser->isVisible()) << "Return loads and leaves the page open to try the next";
    EXPECT_FALSE(processor->library.isFavourite(userBank, 1)) << "Return never marks";
}

TEST_F(Browser, CategoryColumnRowsChooseTheCategory)
{
    browser->bankRowClicked(userBank + 2);
    const auto column = browser->getCategoriesColumn();
    browser->mouseDown(qm::test::mouseAt(*browser, static_cast<float>(column.getX() + 20),
                                         static_cast<float>(column.getY() + 2 + 3 * 20 + 5), qm::test::pressed()));
    EXPECT_EQ(browser->getSelectedCategory(), 2);
    EXPECT_EQ(names(browser->getEntries()), (std::vector<juce::String> { "soft pad" }));
    browser->categoryRowClicked(0);
    EXPECT_EQ(browser->getSelectedCategory(), qm::ui::kAllCategories);
    EXPECT_EQ(browser->getEntries().size(), 4u);
}

TEST_F(Browser, ShowingSelectsTheCurrentBankAndPreset)
{
    processor->selectPreset(userBank, 3);
    editor->showBrowser();
    EXPECT_EQ(browser->getSelectedBank(), userBank);
    // The bank list row is the bank index plus two.
    EXPECT_EQ(browser->getBankList().getSelectedRow(), userBank + 2);
    EXPECT_EQ(browser->getPresetList().getSelectedRow(), 3);
}

TEST_F(Browser, OpensOnTheCurrentBankWithThePresetInView)
{
    auto& presets = processor->library.banks[static_cast<size_t>(userBank)].presets;
    // 104 presets, so row 90 lies far below the first visible rows.
    for (int i = 0; i < 100; ++i)
        presets.push_back(named("Filler " + juce::String(i), "Pad"));
    processor->library.saveBank(userBank);
    processor->selectPreset(userBank, 90);
    // Leaves favourites selected, so showing the browser must switch back to the current sound's
    // bank.
    browser->bankRowClicked(1); // the favourites were shown last time
    editor->setSize(editor->getWidth(), editor->getHeight());
    editor->showBrowser();
    EXPECT_EQ(browser->getSelectedBank(), userBank);
    auto& list = browser->getPresetList();
    ASSERT_EQ(list.getSelectedRow(), 90);
    ASSERT_GT(list.getHeight(), 0);
    // getRowPosition is relative to the list, so lying within its local bounds means row 90 is
    // scrolled into view.
    EXPECT_TRUE(list.getLocalBounds().contains(list.getRowPosition(90, true))) << "scrolled into view";
}

TEST_F(Browser, DeletingAsksFirstAndSaysWhatGoes)
{
    browser->bankRowClicked(userBank + 2);
    browser->getPresetList().selectRow(1);
    auto* remove = browser->findButton("DELETE");
    ASSERT_NE(remove, nullptr);
    // The first click only asks. A "no" answer keeps the preset, and the second click answered
    // "yes" removes it.
    remove->onClick();
    EXPECT_EQ(browser->getLastQuestion(), "Delete preset 'Hard Lead' from bank 'Mine'?");
    EXPECT_EQ(bank(userBank).presets.size(), 4u) << "nothing goes before the answer";
    browser->answerQuestion(false);
    EXPECT_EQ(bank(userBank).presets.size(), 4u);
    remove->onClick();
    browser->answerQuestion(true);
    EXPECT_EQ(bank(userBank).presets.size(), 3u);

    browser->findButton("DELETE BANK")->onClick();
    // The question counts the presets left after the deletion above: 3.
    EXPECT_EQ(browser->getLastQuestion(), "Delete bank 'Mine'? Its 3 presets go with it.");
    EXPECT_EQ(browser->getSelectedBank(), userBank);
    browser->answerQuestion(true);
    EXPECT_FALSE(processor->library.bankFolder().getChildFile("Mine.qmbank").exists());
}

TEST_F(Browser, TheHeaderFollowsARescanAndADeletedBank)
{
    processor->selectPreset(userBank, 1);
    processor->library.toggleFavourite(userBank, 1);
    // "Aardvark" sorts before "Mine", so the rescan moves Mine up one index, and the current
    // sound's position must follow it.
    processor->library.newBank("Aardvark"); // listed before "Mine" from the next scan on
    editor->getOptionsOverlay().getRescanButton().onClick();
    const int mine = processor->currentSound().position.bank;
    ASSERT_GE(mine, 0);
    EXPECT_EQ(bank(mine).name, "Mine");
    EXPECT_EQ(bank(mine - 1).name, "Aardvark");
    const auto& header = editor->getPresetNameButton();
    EXPECT_TRUE(header.getButtonText().startsWith("Hard Lead")) << header.getButtonText();
    // The header ends with the category and bank, separated by two spaces, a bar and two spaces.
    EXPECT_TRUE(header.getButtonText().endsWith("[Lead  |  Mine]")) << header.getButtonText();
    EXPECT_TRUE(editor->getFavouriteButton().getToggleState());

    browser->bankRowClicked(mine + 2);
    browser->deleteSelectedBank();
    // Deleting the current sound's bank keeps the sound loaded with bank -1. The header drops the
    // bank name and the favourite button turns off.
    EXPECT_EQ(processor->currentSound().position.bank, -1);
    EXPECT_TRUE(header.getButtonText().endsWith("[Lead]")) << "no other bank's name: " << header.getButtonText();
    EXPECT_FALSE(editor->getFavouriteButton().getToggleState());
    EXPECT_EQ(processor->currentSound().name, "Hard Lead");
}

TEST_F(Browser, SavingUnderATakenNameReplacesTheLastOfThatName)
{
    auto& presets = processor->library.banks[static_cast<size_t>(userBank)].presets;
    presets.push_back(named("Hard Lead", "Lead"));
    const size_t size = presets.size();
    set(p::cutoff, 11.0f);
    // The name trims to "Hard Lead", which indices 1 and the last both carry. Only the last is
    // replaced and nothing is appended.
    browser->finishSave("  Hard Lead ", 1, userBank);
    EXPECT_EQ(presets.size(), size);
    EXPECT_FLOAT_EQ(presets.back().values[p::cutoff], 11.0f);
    EXPECT_NE(presets[1].values[p::cutoff], 11.0f);
    EXPECT_EQ(processor->currentSound().position.bank, userBank);
    EXPECT_EQ(processor->currentSound().position.index, static_cast<int>(size) - 1);
    EXPECT_EQ(browser->getSelectedBank(), userBank);

    // The file on disk holds the same.
    std::vector<Preset> onDisk;
    // readBankText must succeed and show the replaced values in the file as well.
    ASSERT_TRUE(readBankText(bank(userBank).bankFile.loadFileAsString(), onDisk));
    EXPECT_EQ(onDisk.size(), size);
    EXPECT_FLOAT_EQ(onDisk.back().values[p::cutoff], 11.0f);
}

TEST_F(Browser, SavingANewNameAppendsWithItsCategory)
{
    // An empty name becomes "New Preset", and category index 99 is clamped to the last category,
    // "Transient".
    browser->finishSave("", 99, userBank);
    const Preset& saved = bank(userBank).presets.back();
    EXPECT_EQ(saved.name, "New Preset");
    EXPECT_EQ(saved.category, "Transient") << "the category index is limited to the list";
    EXPECT_EQ(processor->currentSound().name, "New Preset");
}

TEST_F(Browser, SavingIntoANewBankNumbersIt)
{
    // "User Bank" already exists, so bank -1 (a new bank) is numbered "User Bank 2", then "User
    // Bank 3".
    ASSERT_TRUE(processor->library.bankFolder().getChildFile("User Bank.qmbank").existsAsFile());
    browser->finishSave("Fresh", 0, -1);
    EXPECT_EQ(bank(processor->currentSound().position.bank).name, "User Bank 2");
    EXPECT_EQ(processor->currentSound().position.index, 0);
    browser->finishSave("Fresher", 0, -1);
    EXPECT_EQ(bank(processor->currentSound().position.bank).name, "User Bank 3");
}

TEST_F(Browser, DeletingTheOnlyPresetLeavesAnEmptyBank)
{
    const int lonely = processor->library.newBank("Lonely");
    processor->library.banks[static_cast<size_t>(lonely)].presets = { named("Only", "Pad") };
    browser->bankRowClicked(lonely + 2);
    browser->getPresetList().selectRow(0);
    // Removing the last preset keeps the bank and rewrites its file as an empty bank.
    browser->deleteSelected();
    EXPECT_TRUE(bank(lonely).presets.empty());
    EXPECT_EQ(bank(lonely).name, "Lonely");
    EXPECT_TRUE(browser->getEntries().empty());
    std::vector<Preset> onDisk;
    readBankText(bank(lonely).bankFile.loadFileAsString(), onDisk);
    EXPECT_TRUE(onDisk.empty());
}

TEST_F(Browser, FactoryPresetsStay)
{
    // Row 2 is bank 0, a factory bank. Deleting there is refused with a message and the count
    // stays.
    browser->bankRowClicked(2);
    const size_t size = bank(0).presets.size();
    browser->getPresetList().selectRow(1);
    browser->deleteSelected();
    EXPECT_EQ(bank(0).presets.size(), size);
    EXPECT_EQ(browser->getLastMessage(), "Factory presets cannot be deleted.");
}

TEST_F(Browser, DeletingAPresetBeforeTheCurrentOneKeepsItsPosition)
{
    processor->selectPreset(userBank, 3);
    // Index 1 sits before the current index 3, so the current sound shifts to index 2 and stays on
    // the same preset.
    EXPECT_TRUE(processor->deletePreset(userBank, 1));
    EXPECT_EQ(processor->currentSound().position.index, 2);
    EXPECT_EQ(bank(userBank).presets[2].name, processor->currentSound().name);
}

TEST_F(Browser, BanksAreMadeRenamedAndDeleted)
{
    browser->newBankNamed("Evening");
    const int evening = browser->getSelectedBank();
    EXPECT_EQ(bank(evening).name, "Evening");
    // newBankNamed selects the new bank, and its list row is the index plus two.
    EXPECT_EQ(browser->getBankList().getSelectedRow(), evening + 2);

    browser->renameSelectedBank("Night");
    EXPECT_EQ(bank(evening).name, "Night");
    EXPECT_TRUE(processor->library.bankFolder().getChildFile("Night.qmbank").existsAsFile());

    const size_t before = processor->library.banks.size();
    browser->deleteSelectedBank();
    EXPECT_EQ(processor->library.banks.size(), before - 1);
    EXPECT_FALSE(processor->library.bankFolder().getChildFile("Night.qmbank").exists());
    // After deleting the selected bank the browser shows all banks, and the current sound sits at
    // bank 0, index 0.
    EXPECT_EQ(browser->getSelectedBank(), qm::ui::kAllBanks);
    EXPECT_EQ(processor->currentSound().position.bank, 0);
    EXPECT_EQ(processor->currentSound().position.index, 0);
}

TEST_F(Browser, BankButtonsActOnlyOnUserBanksAndSayWhyARenameIsRefused)
{
    auto* rename = browser->findButton("RENAME BANK");
    auto* remove = browser->findButton("DELETE BANK");
    ASSERT_NE(rename, nullptr);
    ASSERT_NE(remove, nullptr);
    // Rows 0 and 1 are not banks and row 2 is a factory bank. Only the user bank's row enables
    // both buttons.
    for (int row : { 0, 1, 2, userBank + 2 })
    {
        browser->bankRowClicked(row);
        const bool own = row == userBank + 2;
        EXPECT_EQ(rename->isEnabled(), own) << row;
        EXPECT_EQ(remove->isEnabled(), own) << row;
    }
    processor->library.newBank("Taken");
    browser->bankRowClicked(userBank + 2);
    // A rename to another bank's name is refused, with one message for a user bank's name and
    // another for a factory bank's.
    browser->renameSelectedBank("Taken");
    EXPECT_EQ(bank(userBank).name, "Mine");
    EXPECT_EQ(browser->getLastMessage(), "A bank named \"Taken\" already exists.");
    browser->renameSelectedBank(bank(0).name);
    EXPECT_EQ(browser->getLastMessage(), "\"" + bank(0).name + "\" is the name of a factory bank.");
}

TEST_F(Browser, FactoryBanksCannotBeRenamedOrDeleted)
{
    // Called directly, without the disabled buttons, the methods still leave the factory bank
    // untouched.
    browser->bankRowClicked(2);
    const juce::String name = bank(0).name;
    const size_t count = processor->library.banks.size();
    browser->renameSelectedBank("Mine Now");
    browser->deleteSelectedBank();
    EXPECT_EQ(bank(0).name, name);
    EXPECT_EQ(processor->library.banks.size(), count);
}

// Writes a bank with these presets through writeBankText and returns the file, so the tests can
// declare and write it in one step.
juce::File writeBankFile(const juce::File& file, const juce::String& bankName, std::vector<Preset> presets)
{
    Bank b;
    b.name = bankName;
    b.presets = std::move(presets);
    replaceFileWithText(file, writeBankText(b));
    return file;
}

TEST_F(Browser, ImportingTwoFilesMakesTwoBanksAndReportsBoth)
{
    const auto dir = home.folder().getChildFile("incoming");
    dir.createDirectory();
    const auto first =
        writeBankFile(dir.getChildFile("first.qmbank"), "Morning", { named("Dew", "Pad"), named("Sun", "Lead") });
    const auto second = writeBankFile(dir.getChildFile("second.qmbank"), "Dusk", { named("Shade", "Bass") });
    const auto junk = dir.getChildFile("junk.xyz");
    junk.replaceWithText("nothing that any importer knows about");

    browser->setImporter(importFile);
    const size_t banksBefore = processor->library.banks.size();
    // Each readable file becomes its own bank, in order. The message gives the total preset count
    // and the last bank's name, then one line per failed file, and the current sound becomes the
    // last bank's first preset.
    browser->finishImport({ first, junk, second });
    ASSERT_EQ(processor->library.banks.size(), banksBefore + 2);
    const Bank& morning = bank(static_cast<int>(banksBefore));
    const Bank& dusk = bank(static_cast<int>(banksBefore) + 1);
    EXPECT_EQ(morning.name, "Morning");
    EXPECT_EQ(morning.presets.size(), 2u);
    EXPECT_EQ(dusk.presets.at(0).name, "Shade");
    EXPECT_TRUE(dusk.bankFile.existsAsFile());
    EXPECT_EQ(browser->getLastMessage(), "3 presets imported into bank \"Dusk\".\njunk.xyz: Unknown file format\n");
    EXPECT_EQ(processor->currentSound().position.bank, static_cast<int>(banksBefore) + 1);
    EXPECT_EQ(processor->currentSound().position.index, 0);
    EXPECT_EQ(processor->currentSound().name, "Shade");
    EXPECT_EQ(browser->getSelectedBank(), static_cast<int>(banksBefore) + 1);
}

TEST_F(Browser, ImportReportKeepsABankNameOnOneLine)
{
    const auto file =
        writeBankFile(home.folder().getChildFile("air.qmbank"), "Slow Morning Air", { named("Mist", "Pad") });
    browser->setImporter(importFile);
    browser->finishImport({ file });
    // Non-breaking spaces: the message box wraps between words, never inside the name.
    const juce::String unbroken =
        juce::String("Slow Morning Air").replaceCharacter(' ', static_cast<juce::juce_wchar>(0xa0));
    EXPECT_EQ(browser->getLastMessage(), "1 presets imported into bank \"" + unbroken + "\".\n");
}

TEST_F(Browser, ImportingIntoAUserBankAppends)
{
    const auto file = writeBankFile(home.folder().getChildFile("more.qmbank"), "More", { named("Extra", "Keys") });
    browser->setImporter(importFile);
    browser->bankRowClicked(userBank + 2);
    // The import clears this search text, so the imported preset is listed.
    browser->getSearchField().setText("nothing matches", false);
    browser->finishImport({ file });
    // With a user bank selected, the import appends to it instead of making a bank: 4 + 1 = 5
    // presets, the new one at index 4.
    EXPECT_EQ(bank(userBank).presets.size(), 5u);
    EXPECT_EQ(processor->currentSound().position.index, 4);
    EXPECT_EQ(processor->currentSound().name, "Extra");
    EXPECT_TRUE(browser->getSearchField().getText().isEmpty());
    EXPECT_EQ(browser->getLastMessage(), "1 presets imported into bank \"Mine\".\n");
}

TEST_F(Browser, ImportingNothingSaysSo)
{
    const auto empty = home.folder().getChildFile("empty.qmbank");
    // An empty file imports no presets and makes no bank. The message names the file, followed by
    // its reason.
    empty.replaceWithText("");
    browser->setImporter(importFile);
    const size_t banksBefore = processor->library.banks.size();
    browser->finishImport({ empty });
    EXPECT_EQ(processor->library.banks.size(), banksBefore);
    EXPECT_TRUE(browser->getLastMessage().startsWith("0 presets imported.\nempty.qmbank: "));
}

TEST_F(Browser, AnUnreadableBankIsGreyedWithItsReasonAndRefusesSaves)
{
    Bank& mine = processor->library.banks[static_cast<size_t>(userBank)];
    const juce::String before = mine.bankFile.loadFileAsString();
    mine.unreadable = true; // as the scan marks a damaged file
    mine.unreadableReason = "a zero byte on line 7";
    mine.presets.clear();

    // The row is painted in the dimmed text colour only.
    juce::Image row(juce::Image::ARGB, 400, 24, true);
    {
        juce::Graphics g(row);
        // Paints Mine's row into a transparent 400×24 image. Pixels at least half opaque count as
        // ink, and each must match textDim's red and blue within 2.
        browser->getBankList().getModel()->paintListBoxItem(userBank + 2, g, 400, 24, false);
    }
    int inked = 0;
    for (int y = 0; y < row.getHeight(); ++y)
        for (int x = 0; x < row.getWidth(); ++x)
        {
            const juce::Colour c = row.getPixelAt(x, y);
            if (c.getAlpha() < 128)
                continue;
            ++inked;
            EXPECT_NEAR(c.getRed(), qm::ui::Palette::textDim.getRed(), 2);
            EXPECT_NEAR(c.getBlue(), qm::ui::Palette::textDim.getBlue(), 2);
        }
    // More than 50 ink pixels shows that the row's text was actually drawn.
    EXPECT_GT(inked, 50);

    const juce::String refusal = "Bank \"Mine\" is unreadable (a zero byte on line 7) and is never written";
    // Saving into the unreadable bank is refused with its reason.
    browser->finishSave("Kept Out", 0, userBank);
    EXPECT_EQ(browser->getLastMessage(), refusal + ".");
    EXPECT_TRUE(bank(userBank).presets.empty());

    const auto file = writeBankFile(home.folder().getChildFile("more.qmbank"), "More", { named("Extra", "Keys") });
    browser->setImporter(importFile);
    browser->bankRowClicked(userBank + 2);
    browser->finishImport({ file });
    // An import into it is refused per file too, and the bank file stays byte for byte as before.
    EXPECT_EQ(browser->getLastMessage(), "0 presets imported.\nmore.qmbank: " + refusal + "\n");
    EXPECT_TRUE(bank(userBank).presets.empty());
    EXPECT_EQ(mine.bankFile.loadFileAsString(), before);
}

TEST_F(Browser, ImportButtonShowsOnceThereIsAnImporter)
{
    EXPECT_TRUE(browser->findButton("IMPORT")->isVisible());
    // An empty importer hides IMPORT, and the fixture's default importer shows it.
    browser->setImporter({});
    EXPECT_FALSE(browser->findButton("IMPORT")->isVisible());
}

TEST_F(Browser, AnExportedFactoryBankImportsAgain)
{
    const Bank& factory = bank(0);
    // exportBank adds ".qmbank" and writes CRLF line ends.
    const auto target = home.folder().getChildFile("exported"); // the extension is added
    ASSERT_TRUE(qm::ui::exportBank(factory, target));
    const auto written = target.withFileExtension(".qmbank");
    ASSERT_TRUE(written.existsAsFile());
    EXPECT_TRUE(written.loadFileAsString().contains("\r\n"));

    std::vector<Preset> presets;
    juce::String bankName;
    juce::String message;
    // importFile returns the preset count and fills in the presets, the bank name and a message.
    EXPECT_EQ(importFile(written, presets, bankName, message), static_cast<int>(factory.presets.size()));
    EXPECT_EQ(bankName, factory.name);
    ASSERT_EQ(presets.size(), factory.presets.size());
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ(presets[i].name, factory.presets[i].name);
        EXPECT_EQ(presets[i].values, factory.presets[i].values) << presets[i].name;
    }

    browser->setImporter(importFile);
    const size_t banksBefore = processor->library.banks.size();
    browser->finishImport({ written });
    EXPECT_EQ(processor->library.banks.size(), banksBefore + 1);
    // The re-imported copy becomes a user bank, though its source was a factory bank.
    EXPECT_FALSE(bank(static_cast<int>(banksBefore)).isFactory);
}

TEST_F(Browser, ClickingOutsideThePanelHides)
{
    browser->setVisible(true);
    // (500, 300) lies inside the panel, 150 to 1130 across and 120 to 720 down, so it keeps the
    // page open. (40, 40) lies outside and hides it.
    browser->mouseDown(qm::test::mouseAt(*browser, 500.0f, 300.0f, qm::test::pressed()));
    EXPECT_TRUE(browser->isVisible());
    browser->mouseDown(qm::test::mouseAt(*browser, 40.0f, 40.0f, qm::test::pressed()));
    EXPECT_FALSE(browser->isVisible());
}

} // namespace

} // namespace qm::test
