/*
 * Runs the preset browser page: a bank list, a categories column, a search field, a filtered
 * preset list and a row of action buttons. The overlay is the preset list's model, and the nested
 * BankModel drives the bank list. The selected bank, the selected category and the search text go
 * through filterPresets into entries. rebuildEntries refreshes entries, reselects the current
 * sound's row and enables or disables the bank buttons. Clicks and buttons call the processor or
 * library, then refresh the lists and the editor's preset display. Dialogs are asynchronous: their
 * callbacks hold a SafePointer and check the bank again before acting.
 */
#include "ui/browser/BrowserOverlay.h"

#include "library/PresetImport.h"
#include "plugin/QuenmoraProcessor.h"
#include "ui/editor/QuenmoraEditor.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
// Requested panel size; layoutPanel works from whatever rectangle centrePanel returns for it.
constexpr int kPanelWidth = 980;
constexpr int kPanelHeight = 600;
constexpr int kContentLeft = 16;
constexpr int kContentTop = 42;
// Works out to 42, so the content height is the panel height minus 84: a 600-high panel leaves
// 516, of which the button row takes 30 and the lists 486.
constexpr int kContentBottomReserve = 84 - kContentTop; // H = panel height - 84
constexpr int kButtonRowHeight = 30;
constexpr int kBanksWidth = 250;
constexpr int kColumnGap = 10;
constexpr int kCategoriesWidth = 150;
constexpr int kSearchHeight = 26;
constexpr int kSearchGap = 6;
constexpr int kListInset = 2;
constexpr int kButtonWidth = 100;
constexpr int kButtonGap = 7;
constexpr float kColumnCorner = 4.0f;
constexpr float kRowFont = 13.0f;
constexpr float kSmallFont = 11.0f;
constexpr int kCategoryTextLeft = 8;
constexpr int kBankTextLeft = 6;
constexpr int kBankTextRightReserve = 4;
constexpr int kMarkLeft = 4;
constexpr int kMarkWidth = 14;
constexpr int kNameLeft = 22;
// The name column stops 270 px short of the row's right edge, leaving room for the category
// (starting 250 from the right) and the bank name (starting 158 from the right).
constexpr int kNameRightReserve = 270;
constexpr int kCategoryFromRight = 250;
constexpr int kCategoryWidth = 90;
constexpr int kBankFromRight = 158;
constexpr int kBankWidth = 154;
constexpr float kDimMarkAlpha = 0.4f;

// ARGB colours: the blue selection fill, and a nearly transparent white wash that stripes the odd
// preset rows.
const juce::Colour kSelectedRow { 0xff1e4d8f };
const juce::Colour kOddRow { 0x0affffff };

const char* const kAllBanksText = "All Banks";
const char* const kFavouritesText = "* Favourites";
const char* const kAllCategoriesText = "All Categories";
const char* const kNewBankDefault = "New Bank";
// Appended as the last item of the Save As bank combo box, after every user bank's name.
const char* const kNewBankOption = "<New Bank>";
// Only filters the file chooser; the importer decides what a chosen file actually yields.
const char* const kImportPatterns = "*.fxp;*.fxb;*.syx;*.mid;*.qmbank;*.qmpreset";

// The buttons in the order of the button row.
const char* const kLoad = "LOAD";
// findButton looks buttons up by these texts, so a button's label is also its key.
const char* const kFavourite = "FAVOURITE";
const char* const kSaveAs = "SAVE AS";
const char* const kDelete = "DELETE";
const char* const kNewBank = "NEW BANK";
const char* const kRenameBank = "RENAME BANK";
const char* const kDeleteBank = "DELETE BANK";
const char* const kImport = "IMPORT";
const char* const kExportBank = "EXPORT BANK";
} // namespace

BrowserOverlay::BrowserOverlay(QuenmoraProcessor& owner, QuenmoraEditor& parentEditor)
    : Overlay("PRESET BROWSER")
    , processor(owner)
    , editor(parentEditor)
{
    // The bank list needs its own model object because the overlay itself already serves as the
    // preset list's model.
    bankList.setModel(&bankModel);
    bankList.setRowHeight(kRowHeight);
    bankList.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(bankList);

    presetList.setModel(this);
    presetList.setRowHeight(kRowHeight);
    presetList.setOutlineThickness(1);
    presetList.setColour(juce::ListBox::outlineColourId, Palette::outline);
    addAndMakeVisible(presetList);

    searchField.setTextToShowWhenEmpty("search...", Palette::textDim);
    // Letting Escape and Return pass through means the search field does not swallow the keys that
    // close the page or load a row.
    searchField.setEscapeAndReturnKeysConsumed(false); // Escape closes the page
    // Key presses in the search field also reach searchKeys, a ListKeys bound to the preset list,
    // so the list can be driven while typing.
    searchField.addKeyListener(&searchKeys);
    // Every edit re-filters the preset list at once; there is no separate search action.
    searchField.onTextChange = [this] {
        rebuildEntries();
        repaint();
    };
    addAndMakeVisible(searchField);

    // This order is the order of the button row; layoutPanel gives the last entry whatever width
    // remains.
    const std::pair<const char*, std::function<void()>> actions[] = {
        { kLoad, [this] { loadSelected(); } },
        { kFavourite, [this] { toggleSelectedFavourite(); } },
        { kSaveAs, [this] { saveAs(); } },
        { kDelete, [this] { askDeleteSelected(); } },
        { kNewBank, [this] { askNewBank(); } },
        { kRenameBank, [this] { askRenameBank(); } },
        { kDeleteBank, [this] { askDeleteBank(); } },
        { kImport, [this] { startImport(); } },
        { kExportBank, [this] { startExport(); } },
    };
    for (const auto& action : actions)
    {
        auto button = std::make_unique<juce::TextButton>(action.first);
        button->onClick = action.second;
        addAndMakeVisible(*button);
        buttons.push_back(std::move(button));
    }
    // Must run after the buttons exist, because setImporter finds the IMPORT button to show or
    // hide it.
    setImporter(importFile);
}

BrowserOverlay::~BrowserOverlay()
{
    // Detaches the key listener and both list models before members are destroyed, so neither list
    // calls back into a model that is partly torn down.
    searchField.removeKeyListener(&searchKeys);
    bankList.setModel(nullptr);
    presetList.setModel(nullptr);
}

juce::TextButton* BrowserOverlay::findButton(const juce::String& text)
{
    // Linear search by label; returns the first match, or nullptr when no button has that text.
    for (auto& b : buttons)
        if (b->getButtonText() == text)
            return b.get();
    return nullptr;
}

void BrowserOverlay::setImporter(PresetImporter newImporter)
{
    // An empty importer hides the IMPORT button, and a set one shows it again.
    importer = std::move(newImporter);
    if (auto* button = findButton(kImport))
        button->setVisible(static_cast<bool>(importer));
}

// --- Layout and painting ---------------------------------------------------

void BrowserOverlay::layoutPanel()
{
    // With the full 980x600 panel: w = 948, h = 516, buttonRow = 30 and l = 486. The banks column
    // is 250 wide, the categories column 150 wide starting 260 in, and the search field and list
    // start 420 in and are 528 wide.
    const auto p = centrePanel(kPanelWidth, kPanelHeight);
    const int x0 = p.getX() + kContentLeft;
    const int y0 = p.getY() + kContentTop;
    // The clamps keep sizes at zero rather than negative when the panel is smaller than the
    // margins.
    const int w = std::max(0, p.getWidth() - 2 * kContentLeft);
    const int h = std::max(0, p.getHeight() - kContentTop - kContentBottomReserve);
    const int buttonRow = std::min(h, kButtonRowHeight);
    const int l = h - buttonRow;

    banksColumn = { x0, y0, std::min(w, kBanksWidth), l };
    bankList.setBounds(banksColumn.reduced(kListInset));
    categoriesColumn = { banksColumn.getRight() + kColumnGap, y0, kCategoriesWidth, l };
    const int listX = categoriesColumn.getRight() + kColumnGap;
    const int listW = std::max(0, x0 + w - listX);
    searchField.setBounds(listX, y0, listW, kSearchHeight);
    // The preset list sits under the search field plus a 6 px gap: 486 - 26 - 6 = 454 px tall in
    // the full-size case.
    presetList.setBounds(listX, y0 + kSearchHeight + kSearchGap, listW, std::max(0, l - kSearchHeight - kSearchGap));

    int x = x0;
    int remaining = w;
    // The first eight of the nine buttons get 100 px plus a 7 px gap each (856 px). The last one
    // takes the remaining 92 px of 948.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const bool last = i + 1 == buttons.size();
        const int bw = last ? remaining : std::min(remaining, kButtonWidth);
        buttons[i]->setBounds(x, y0 + l, bw, buttonRow);
        // The gap shrinks to what is left, so buttons never run past the content width; on a
        // narrow panel the later buttons end up zero wide.
        const int gap = std::min(std::max(0, remaining - bw), kButtonGap);
        x += bw + gap;
        remaining -= bw + gap;
    }
}

void BrowserOverlay::paint(juce::Graphics& g)
{
    Overlay::paint(g);
    // Paints only the column backgrounds. The bank list sits inset on top of its column, while the
    // categories are painted by hand.
    for (const auto& column : { banksColumn, categoriesColumn })
    {
        g.setColour(Palette::display);
        g.fillRoundedRectangle(column.toFloat(), kColumnCorner);
        g.setColour(Palette::outline);
        g.drawRoundedRectangle(column.toFloat(), kColumnCorner, 1.0f);
    }
    paintCategories(g);
}

void BrowserOverlay::paintCategories(juce::Graphics& g)
{
    const auto& categories = SoundLibrary::categories();
    g.setFont(juce::Font(kRowFont));
    // Row 0 is "All Categories" and row n is category n-1; the loop stops at the first row that
    // would overrun the column's bottom.
    for (int row = 0; row <= categories.size(); ++row)
    {
        const juce::Rectangle<int> r(categoriesColumn.getX(), categoriesColumn.getY() + kListInset + row * kRowHeight,
                                     categoriesColumn.getWidth(), kRowHeight);
        if (r.getBottom() > categoriesColumn.getBottom())
            break;
        // Row 0 matches a selectedCategory of -1, which is what categoryRowClicked stores for it.
        const bool selected = row - 1 == selectedCategory;
        if (selected)
        {
            g.setColour(kSelectedRow);
            g.fillRect(r);
        }
        g.setColour(selected ? Palette::white : Palette::text);
        g.drawText(row == 0 ? juce::String(kAllCategoriesText) : categories[row - 1],
                   r.withTrimmedLeft(kCategoryTextLeft).withTrimmedRight(kCategoryTextLeft),
                   juce::Justification::centredLeft, true);
    }
}

int BrowserOverlay::BankModel::getNumRows()
{
    // Two pseudo rows ("All Banks", "* Favourites") come before the library's banks, so bank b is
    // shown in row b + 2.
    return static_cast<int>(browser->processor.library.banks.size()) + kPseudoBankRows;
}

void BrowserOverlay::BankModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    const auto& banks = browser->processor.library.banks;
    // A stale row index beyond the current bank count paints nothing.
    if (row < 0 || row >= static_cast<int>(banks.size()) + kPseudoBankRows)
        return;
    if (selected)
        g.fillAll(kSelectedRow);
    juce::String text;
    juce::String count;
    bool user = false;
    bool unreadable = false; // greyed, with the reason
    if (row == 0)
        text = kAllBanksText;
    else if (row == 1)
        text = kFavouritesText;
    else
    {
        const Bank& bank = banks[static_cast<size_t>(row - kPseudoBankRows)];
        user = !bank.isFactory;
        unreadable = bank.unreadable;
        // User banks carry a "[U] " prefix and a lighter colour; factory banks show the bare name.
        text << (user ? "[U] " : "") << bank.name;
        if (unreadable)
            count << "  (unreadable: " << bank.unreadableReason << ")";
        else
            count << "  (" << static_cast<int>(bank.presets.size()) << ")";
    }
    g.setColour(selected ? Palette::white
                         : (unreadable ? Palette::textDim : (user ? Palette::accentLight : Palette::text)));
    const juce::Font font = selected ? boldFont(kRowFont) : juce::Font(kRowFont);
    g.setFont(font);
    // A long name gives way to its preset count: the name ends in "...", the count stays.
    auto area =
        juce::Rectangle<int>(kBankTextLeft, 0, std::max(0, width - kBankTextRightReserve - kBankTextLeft), height);
    // Example: a row width of 246 leaves an area 236 wide. If "  (12)" measures 30 px, the count
    // takes the right 30 px and the name gets up to 206 px. A name 80 px wide is drawn in full,
    // and the count is drawn right after it at x = 86.
    const int countWidth = std::min(area.getWidth(), juce::roundToInt(std::ceil(font.getStringWidthFloat(count))));
    const auto countArea = area.removeFromRight(countWidth);
    const int nameWidth = std::min(area.getWidth(), juce::roundToInt(std::ceil(font.getStringWidthFloat(text))));
    g.drawText(text, area.withWidth(nameWidth), juce::Justification::centredLeft, true);
    // The count keeps its width but moves left to sit just after the name. It is drawn without
    // ellipsis, so only the name is shortened.
    g.drawText(count, countArea.withX(area.getX() + nameWidth), juce::Justification::centredLeft, false);
}

void BrowserOverlay::BankModel::listBoxItemClicked(int row, const juce::MouseEvent&) { browser->bankRowClicked(row); }

int BrowserOverlay::getNumRows() { return static_cast<int>(entries.size()); }

void BrowserOverlay::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // Checks the row and then the entry's bank and preset against the library. An entry that names
    // something no longer there paints a blank row instead of indexing out of range.
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    const PresetEntry entry = entries[static_cast<size_t>(row)];
    const auto& library = processor.library;
    if (entry.bank < 0 || entry.bank >= static_cast<int>(library.banks.size()))
        return;
    const Bank& bank = library.banks[static_cast<size_t>(entry.bank)];
    if (entry.preset < 0 || entry.preset >= static_cast<int>(bank.presets.size()))
        return;
    const Preset& preset = bank.presets[static_cast<size_t>(entry.preset)];

    if (selected)
        g.fillAll(kSelectedRow);
    else if (row % 2 == 1)
        g.fillAll(kOddRow);

    const bool favourite = library.isFavourite(entry.bank, entry.preset);
    g.setFont(boldFont(kRowFont));
    g.setColour(favourite ? Palette::orange : Palette::textDim.withMultipliedAlpha(kDimMarkAlpha));
    // The mark sits inside the first kFavouriteClickWidth pixels, the strip that presetRowClicked
    // treats as the favourite toggle.
    g.drawText(favourite ? "*" : ".", kMarkLeft, 0, kMarkWidth, height, juce::Justification::centred, true);

    const auto& position = processor.currentSound().position;
    // The row of the sound now loaded is drawn bold in the accent colour.
    const bool current = entry.bank == position.bank && entry.preset == position.index;
    g.setColour(current ? Palette::accent : Palette::text);
    g.setFont(current ? boldFont(kRowFont) : juce::Font(kRowFont));
    g.drawText(preset.name, kNameLeft, 0, std::max(0, width - kNameRightReserve), height,
               juce::Justification::centredLeft, true);

    g.setColour(Palette::textDim);
    g.setFont(juce::Font(kSmallFont));
    g.drawText(preset.category, width - kCategoryFromRight, 0, kCategoryWidth, height, juce::Justification::centredLeft,
               true);
    g.drawText(bank.name, width - kBankFromRight, 0, kBankWidth, height, juce::Justification::centredRight, true);
}

// --- Lists -----------------------------------------------------------------

void BrowserOverlay::rebuildEntries(bool scrollToCurrent)
{
    // filterPresets combines the selected bank, the selected category and the search text into
    // (bank, preset) pairs.
    entries = filterPresets(processor.library, selectedBank, selectedCategory, searchField.getText());
    presetList.updateContent();
    const auto& position = processor.currentSound().position;
    const PresetEntry current { position.bank, position.index };
    const auto at = std::find(entries.begin(), entries.end(), current);
    if (at != entries.end())
        presetList.selectRow(static_cast<int>(at - entries.begin()), !scrollToCurrent, true);
    else
        presetList.deselectAllRows(); // a kept row number would now name another preset
    presetList.repaint();
    // Runs on every rebuild because most callers change selectedBank just before rebuilding.
    updateBankButtons();
}

void BrowserOverlay::updateBankButtons()
{
    // RENAME and DELETE BANK stay disabled on the pseudo rows and on factory banks.
    const bool userBank = isUserBank(processor.library, selectedBank);
    for (const char* text : { kRenameBank, kDeleteBank })
        if (auto* button = findButton(text))
            button->setEnabled(userBank);
}

void BrowserOverlay::selectBankRow(int bank)
{
    // updateContent comes first so that a bank just added or removed has its row before the
    // selection moves onto it.
    bankList.updateContent();
    // Inverse of bankRowClicked's mapping: bank b is row b + 2.
    bankList.selectRow(bank + kPseudoBankRows, false, true);
    bankList.repaint();
}

void BrowserOverlay::refreshOnShow()
{
    const int banks = static_cast<int>(processor.library.banks.size());
    const int current = processor.currentSound().position.bank;
    // A current sound whose bank index is outside the library falls back to showing all banks.
    selectedBank = current >= 0 && current < banks ? current : kAllBanks;
    selectBankRow(selectedBank);
    rebuildEntries(true);
    repaint();
}

void BrowserOverlay::loadEntry(const PresetEntry& entry)
{
    // Loads through the processor, then updates the editor's own preset name display.
    processor.selectPreset(entry.bank, entry.preset);
    editor.refreshPresetDisplay();
}

void BrowserOverlay::bankRowClicked(int row)
{
    const int banks = static_cast<int>(processor.library.banks.size());
    // Accepts the two pseudo rows as well as real banks; anything past the last bank is ignored.
    if (row < 0 || row >= banks + kPseudoBankRows)
        return;
    // Only shows the bank: loading would throw away an edited sound when the
    // player meant to rename or export the bank.
    selectedBank = row - kPseudoBankRows;
    bankList.repaint();
    rebuildEntries(true);
    repaint();
}

void BrowserOverlay::presetRowClicked(int row, int x)
{
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    const PresetEntry entry = entries[static_cast<size_t>(row)];
    // A click in the left 20 px toggles the favourite mark; a click anywhere else loads the
    // preset.
    if (x < kFavouriteClickWidth)
        processor.library.toggleFavourite(entry.bank, entry.preset);
    else
        loadEntry(entry);
    presetList.repaint();
    editor.refreshPresetDisplay();
}

void BrowserOverlay::listBoxItemClicked(int row, const juce::MouseEvent& e) { presetRowClicked(row, e.x); }

// The first click of the pair has already loaded the preset through listBoxItemClicked, so the
// double click only closes the page.
void BrowserOverlay::listBoxItemDoubleClicked(int, const juce::MouseEvent&) { setVisible(false); }

// Passing x = kFavouriteClickWidth falls outside the favourite strip, so Return always loads and
// never toggles.
void BrowserOverlay::returnKeyPressed(int row) { presetRowClicked(row, kFavouriteClickWidth); }

// Focusing the search field lets the player start typing a filter as soon as the page opens.
void BrowserOverlay::takeFocus() { searchField.grabKeyboardFocus(); }

void BrowserOverlay::categoryRowClicked(int row)
{
    // Valid rows are 0 to the category count inclusive, because row 0 is "All Categories".
    if (row < 0 || row > SoundLibrary::categories().size())
        return;
    selectedCategory = row - 1;
    rebuildEntries();
    repaint();
}

void BrowserOverlay::mouseDown(const juce::MouseEvent& e)
{
    // Only clicks that no child component took reach this method; a click outside the panel closes
    // the page.
    if (!getPanel().contains(e.getPosition()))
    {
        setVisible(false);
        return;
    }
    if (categoriesColumn.contains(e.getPosition()))
    {
        // Example: a click 50 px below the column's top gives offset 48 and row 2, which is the
        // second category (index 1). The 2 px inset above row 0 is ignored.
        const int offset = e.y - categoriesColumn.getY() - kListInset;
        if (offset >= 0)
            categoryRowClicked(offset / kRowHeight);
    }
}

// --- Buttons ---------------------------------------------------------------

void BrowserOverlay::selectedEntry(PresetEntry& entry, bool& found) const
{
    // entry is written only when found is true; the callers check found before using it.
    const int row = presetList.getSelectedRow();
    found = row >= 0 && row < static_cast<int>(entries.size());
    if (found)
        entry = entries[static_cast<size_t>(row)];
}

void BrowserOverlay::loadSelected()
{
    PresetEntry entry;
    bool found = false;
    selectedEntry(entry, found);
    if (found)
        loadEntry(entry);
}

void BrowserOverlay::toggleSelectedFavourite()
{
    PresetEntry entry;
    bool found = false;
    selectedEntry(entry, found);
    if (!found)
        return;
    processor.library.toggleFavourite(entry.bank, entry.preset);
    presetList.repaint();
    editor.refreshPresetDisplay();
}

void BrowserOverlay::showMessage(const juce::String& boxTitle, const juce::String& text, bool warning)
{
    // The text is recorded even when no box is shown, so getLastMessage can report it.
    lastMessage = text;
    if (!isShowing())
        return; // nobody to read it (an editor drawn offscreen, a test)
    juce::AlertWindow::showAsync(
        juce::MessageBoxOptions()
            .withIconType(warning ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::InfoIcon)
            .withTitle(boxTitle)
            .withMessage(text)
            .withButton("OK")
            .withAssociatedComponent(this),
        nullptr);
}

void BrowserOverlay::ask(const juce::String& boxTitle, const juce::String& question, std::function<void()> onYes)
{
    // The question and its action are stored before anything is shown, so answerQuestion works
    // whether or not the box appears.
    lastQuestion = question;
    pendingAnswer = std::move(onYes);
    if (!isShowing())
        return; // drawn offscreen: answerQuestion() stands in for the player
    // The box outlives nothing it needs. The SafePointer turns into null if the overlay is deleted
    // first, and the answer is then dropped.
    juce::Component::SafePointer<BrowserOverlay> self(this);
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::WarningIcon)
                                     .withTitle(boxTitle)
                                     .withMessage(question)
                                     .withButton("Delete")
                                     .withButton("Cancel")
                                     .withAssociatedComponent(this),
                                 [self](int result) {
                                     // Result 1 is the first button, "Delete"; "Cancel" and
                                     // dismissing the box count as no.
                                     if (self != nullptr)
                                         self->answerQuestion(result == 1);
                                 });
}

void BrowserOverlay::answerQuestion(bool yes)
{
    // The pending action is taken out and cleared before it runs, so a second answer does nothing.
    // An action that itself calls ask installs its own new question.
    auto answer = std::move(pendingAnswer);
    pendingAnswer = nullptr;
    if (yes && answer)
        answer();
}

void BrowserOverlay::askDeleteSelected()
{
    PresetEntry entry;
    bool found = false;
    selectedEntry(entry, found);
    if (!found)
        return;
    // Factory presets are refused before the question is asked, and deleteEntry checks the bank
    // again when the answer arrives.
    if (!isUserBank(processor.library, entry.bank))
    {
        showMessage("Quenmora", "Factory presets cannot be deleted.", false);
        return;
    }
    const auto& bank = processor.library.banks[static_cast<size_t>(entry.bank)];
    const juce::String name = bank.presets[static_cast<size_t>(entry.preset)].name;
    ask("Delete Preset", "Delete preset '" + name + "' from bank '" + bank.name + "'?",
        [this, entry] { deleteEntry(entry); });
}

// Deletes straight away, without the confirmation that askDeleteSelected asks for.
void BrowserOverlay::deleteSelected()
{
    PresetEntry entry;
    bool found = false;
    selectedEntry(entry, found);
    if (found)
        deleteEntry(entry);
}

void BrowserOverlay::deleteEntry(const PresetEntry& entry)
{
    if (!isUserBank(processor.library, entry.bank))
    {
        showMessage("Quenmora", "Factory presets cannot be deleted.", false);
        return;
    }
    processor.deletePreset(entry.bank, entry.preset);
    // The bank list is repainted too, because its preset counts change.
    bankList.repaint();
    rebuildEntries();
    editor.refreshPresetDisplay();
}

void BrowserOverlay::askNewBank()
{
    // The window is created with new and owned by the modal manager: the last argument of
    // enterModalState deletes it once it is dismissed. JUCE runs the callback before that
    // deletion, so reading its text editor there is fine.
    auto* window = new juce::AlertWindow("New Bank", "Bank name:", juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor("name", kNewBankDefault);
    window->addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    juce::Component::SafePointer<BrowserOverlay> self(this);
    window->enterModalState(true, juce::ModalCallbackFunction::create([self, window](int result) {
                                if (result == 1 && self != nullptr)
                                    self->newBankNamed(window->getTextEditorContents("name"));
                            }),
                            true);
}

void BrowserOverlay::newBankNamed(const juce::String& name)
{
    // A negative return means the new bank could not be created on disk, and nothing is selected.
    const int created = processor.library.newBank(name);
    if (created < 0)
    {
        showMessage("New Bank", "The bank could not be written to the bank folder.", true);
        return;
    }
    selectedBank = created;
    selectBankRow(selectedBank);
    rebuildEntries();
    repaint();
}

void BrowserOverlay::askRenameBank()
{
    // Does nothing for the pseudo rows and for factory banks; the button is disabled for them as
    // well.
    if (!isUserBank(processor.library, selectedBank))
        return;
    const juce::String current = processor.library.banks[static_cast<size_t>(selectedBank)].name;
    auto* window = new juce::AlertWindow("Rename Bank", "New name:", juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor("name", current);
    window->addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    juce::Component::SafePointer<BrowserOverlay> self(this);
    window->enterModalState(true, juce::ModalCallbackFunction::create([self, window](int result) {
                                if (result == 1 && self != nullptr)
                                    self->renameSelectedBank(window->getTextEditorContents("name"));
                            }),
                            true);
}

void BrowserOverlay::renameSelectedBank(const juce::String& name)
{
    if (!isUserBank(processor.library, selectedBank))
        return;
    // The new name is compared after it has been made legal, so an entry that cleans up to the
    // same name does nothing.
    if (SoundLibrary::legalBankName(name) == processor.library.banks[static_cast<size_t>(selectedBank)].name)
        return; // the name as it was
    // renameBank reports success with an empty string; any other text is the reason for the
    // refusal and is shown as-is.
    if (const auto refusal = processor.renameBank(selectedBank, name); refusal.isNotEmpty())
    {
        showMessage("Rename Bank", refusal, true);
        return;
    }
    bankList.updateContent();
    bankList.repaint();
    presetList.repaint();
    editor.refreshPresetDisplay();
}

void BrowserOverlay::askDeleteBank()
{
    if (!isUserBank(processor.library, selectedBank))
        return;
    const Bank& shown = processor.library.banks[static_cast<size_t>(selectedBank)];
    const int count = static_cast<int>(shown.presets.size());
    // Adjusts the wording to the count: none, one, or "Its N presets".
    const juce::String what = count == 0 ? juce::String("It holds no presets.")
        : count == 1                     ? juce::String("Its one preset goes with it.")
                                         : "Its " + juce::String(count) + " presets go with it.";
    const int bank = selectedBank;
    // The bank index is captured and compared when the answer arrives. If the player has selected
    // another bank meanwhile, nothing is deleted.
    ask("Delete Bank", "Delete bank '" + shown.name + "'? " + what, [this, bank] {
        if (selectedBank == bank)
            deleteSelectedBank();
    });
}

void BrowserOverlay::deleteSelectedBank()
{
    if (!isUserBank(processor.library, selectedBank))
        return;
    processor.deleteBank(selectedBank);
    // After the deletion the view goes back to all banks, since the old index may now name another
    // bank.
    selectedBank = kAllBanks;
    selectBankRow(selectedBank);
    rebuildEntries();
    repaint();
    editor.refreshPresetDisplay();
}

// --- Save as ---------------------------------------------------------------

void BrowserOverlay::saveAs()
{
    const auto& library = processor.library;
    const auto& categories = SoundLibrary::categories();
    // Indices of the user banks; the dialog's bank items follow this order, with "<New Bank>"
    // after them.
    const std::vector<int> targets = userBanks(library);

    auto* window = new juce::AlertWindow("Save Preset", "Save the current sound into a user bank",
                                         juce::MessageBoxIconType::NoIcon, this);
    const auto& sound = processor.currentSound();
    window->addTextEditor("name", sound.name, "Name:");
    window->addComboBox("cat", categories, "Category:");
    juce::StringArray bankNames;
    for (const int b : targets)
        bankNames.add(library.banks[static_cast<size_t>(b)].name);
    bankNames.add(kNewBankOption);
    window->addComboBox("bank", bankNames, "Bank:");
    // A sound whose category is not in the list gets item 0, because indexOf returns -1.
    window->getComboBoxComponent("cat")->setSelectedItemIndex(std::max(0, categories.indexOf(sound.category)),
                                                              juce::dontSendNotification);
    // The current sound's bank is preselected only when it is a user bank. For example, with
    // targets {3, 5} and the sound in bank 5, item 1 is chosen. Otherwise item 0 is used, which is
    // "<New Bank>" when there are no user banks.
    const auto currentTarget = std::find(targets.begin(), targets.end(), sound.position.bank);
    window->getComboBoxComponent("bank")->setSelectedItemIndex(
        currentTarget != targets.end() ? static_cast<int>(currentTarget - targets.begin()) : 0,
        juce::dontSendNotification);
    window->addButton("Save", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    juce::Component::SafePointer<BrowserOverlay> self(this);
    window->enterModalState(true, juce::ModalCallbackFunction::create([self, window, targets](int result) {
                                if (result != 1 || self == nullptr)
                                    return;
                                const int item = window->getComboBoxComponent("bank")->getSelectedItemIndex();
                                // The bank list may have changed while the dialog was open: the bank is looked up by
                                // name.
                                const juce::String chosen = window->getComboBoxComponent("bank")->getText();
                                int target = -1;
                                // The "<New Bank>" item, and any name that no longer matches a
                                // user bank, leave target at -1. If two user banks share the name,
                                // the last one wins.
                                if (item >= 0 && item < static_cast<int>(targets.size()))
                                {
                                    const auto& banks = self->processor.library.banks;
                                    for (int b = 0; b < static_cast<int>(banks.size()); ++b)
                                        if (!banks[static_cast<size_t>(b)].isFactory
                                            && banks[static_cast<size_t>(b)].name == chosen)
                                            target = b;
                                }
                                self->finishSave(window->getTextEditorContents("name"),
                                                 window->getComboBoxComponent("cat")->getSelectedItemIndex(), target);
                            }),
                            true);
}

void BrowserOverlay::finishSave(const juce::String& name, int category, int bank)
{
    const auto& categories = SoundLibrary::categories();
    // The index is clamped to the category list, so an unselected combo (-1) saves under the first
    // category.
    const juce::String categoryName = categories[juce::jlimit(0, categories.size() - 1, category)];
    const auto saved = processor.saveSoundAs(name, categoryName, bank);
    if (saved.refusal.isNotEmpty())
    {
        showMessage("Save Preset", saved.refusal + ".", true);
        return;
    }
    // On success the view switches to whichever bank the sound was saved into.
    selectedBank = saved.position.bank;
    selectBankRow(selectedBank);
    rebuildEntries();
    repaint();
    editor.refreshPresetDisplay();
    // A save that was accepted but not written still updates the lists before the warning is
    // shown.
    if (!saved.written)
        showMessage("Save Preset",
                    "The bank \"" + processor.library.banks[static_cast<size_t>(saved.position.bank)].name
                        + "\" could not be written to its file.",
                    true);
}

// --- Import and export -----------------------------------------------------

void BrowserOverlay::startImport()
{
    // The chooser is kept as a member because launchAsync needs it alive until its callback runs;
    // starting an export replaces it.
    chooser = std::make_unique<juce::FileChooser>("Import presets (fxp, fxb, syx, qmbank)", juce::File(),
                                                  kImportPatterns, true);
    juce::Component::SafePointer<BrowserOverlay> self(this);
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                             | juce::FileBrowserComponent::canSelectMultipleItems,
                         [self](const juce::FileChooser& fc) {
                             // A cancelled chooser yields no results and does nothing.
                             if (self != nullptr && !fc.getResults().isEmpty())
                                 self->finishImport(fc.getResults());
                         });
}

void BrowserOverlay::finishImport(const juce::Array<juce::File>& files)
{
    // Imported presets go toward the currently selected bank; summary.lastBank and
    // summary.firstPosition say where they landed.
    const ImportSummary summary = importPresetFiles(processor.library, files, selectedBank, importer);
    if (summary.total > 0)
    {
        // The category filter and the search text are cleared so the imported presets cannot be
        // filtered out of view. The text is set without notification, so it does not trigger a
        // rebuild of its own.
        selectedCategory = kAllCategories;
        searchField.setText({}, juce::dontSendNotification);
        selectedBank = summary.lastBank;
        selectBankRow(selectedBank);
        rebuildEntries();
        processor.selectPreset(summary.lastBank, summary.firstPosition);
        editor.refreshPresetDisplay();
        // Rebuilt a second time after the load, so the selection follows the newly loaded preset.
        rebuildEntries();
        repaint();
    }
    // The summary is always shown; it is a warning when nothing was imported.
    showMessage("Import", summary.message, summary.total <= 0);
}

void BrowserOverlay::startExport()
{
    const auto& banks = processor.library.banks;
    // Export needs a real bank, so the pseudo rows return here without opening a dialog.
    if (selectedBank < 0 || selectedBank >= static_cast<int>(banks.size()))
        return;
    const juce::String name = banks[static_cast<size_t>(selectedBank)].name;
    // The suggested file sits in the user's documents folder, named after the bank's legal name
    // plus ".qmbank".
    const juce::File initial = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
                                   .getChildFile(SoundLibrary::legalBankName(name) + ".qmbank");
    chooser = std::make_unique<juce::FileChooser>("Export bank", initial, "*.qmbank", true);
    juce::Component::SafePointer<BrowserOverlay> self(this);
    const int bank = selectedBank;
    chooser->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                             | juce::FileBrowserComponent::warnAboutOverwriting,
                         [self, bank, name](const juce::FileChooser& fc) {
                             const juce::File target = fc.getResult();
                             // A cancelled save chooser returns an empty File, which ends the
                             // export here.
                             if (self == nullptr || target == juce::File())
                                 return;
                             const auto& banksNow = self->processor.library.banks;
                             // Both the index and the name are checked, so a bank that was deleted
                             // or renamed while the chooser was open is not exported under the
                             // wrong identity.
                             if (bank >= static_cast<int>(banksNow.size())
                                 || banksNow[static_cast<size_t>(bank)].name != name)
                                 return; // the bank went while the dialog was open
                             if (!exportBank(banksNow[static_cast<size_t>(bank)], target))
                                 self->showMessage("Export bank", "Cannot write " + target.getFullPathName(), true);
                         });
}

} // namespace qm::ui
