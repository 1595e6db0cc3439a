// The preset browser: banks (with "All Banks" and "* Favourites"),
// categories, a search field and the filtered preset list, with buttons to
// load, mark, save, delete, import and export presets and to manage banks.
#pragma once

#include "ui/browser/LibraryActions.h"
#include "ui/browser/ListKeys.h"
#include "ui/overlays/Overlay.h"

#include <functional>
#include <memory>
#include <vector>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class QuenmoraEditor;

class BrowserOverlay : public Overlay, public juce::ListBoxModel
{
public:
    BrowserOverlay(QuenmoraProcessor& processor, QuenmoraEditor& editor);
    ~BrowserOverlay() override;

    // The bank list's rows: "All Banks", "* Favourites", then the banks.
    class BankModel : public juce::ListBoxModel
    {
    public:
        explicit BankModel(BrowserOverlay& owner) : browser(&owner) {}
        int getNumRows() override;
        void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
        void listBoxItemClicked(int row, const juce::MouseEvent& e) override;

    private:
        BrowserOverlay* browser;
    };

    void layoutPanel() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

    // The preset list's model.
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent& e) override;
    void returnKeyPressed(int row) override;

    // The search field takes the focus when the page opens.
    void takeFocus() override;

    // Called by the editor right before it shows the browser.
    // Opens on the current sound's bank with its preset in view.
    void refreshOnShow();
    // With scrollToCurrent the current preset's row is scrolled into view.
    void rebuildEntries(bool scrollToCurrent = false);
    // The save dialog (the editor's SAVE button uses it too).
    void saveAs();

    // What the rows, the categories column and the buttons do.
    void bankRowClicked(int row);
    void presetRowClicked(int row, int x);
    void categoryRowClicked(int row);
    void loadSelected();
    void toggleSelectedFavourite();
    void askDeleteSelected(); // the DELETE button: asks first
    void deleteSelected();
    void newBankNamed(const juce::String& name);
    void renameSelectedBank(const juce::String& name);
    void deleteSelectedBank();
    void finishSave(const juce::String& name, int category, int bankItem);
    void finishImport(const juce::Array<juce::File>& files);

    // Where imported presets come from (the library's importer unless a test
    // gives another); without one the IMPORT button is hidden.
    void setImporter(PresetImporter importer);

    int getSelectedBank() const { return selectedBank; }
    int getSelectedCategory() const { return selectedCategory; }
    const std::vector<PresetEntry>& getEntries() const { return entries; }
    juce::ListBox& getBankList() { return bankList; }
    juce::ListBox& getPresetList() { return presetList; }
    juce::TextEditor& getSearchField() { return searchField; }
    juce::TextButton* findButton(const juce::String& text);
    juce::Rectangle<int> getCategoriesColumn() const { return categoriesColumn; }
    const juce::String& getLastMessage() const { return lastMessage; }
    // The last question asked before something is deleted, and its answer
    // (what the message box's buttons do).
    const juce::String& getLastQuestion() const { return lastQuestion; }
    void answerQuestion(bool yes);

    static constexpr int kRowHeight = 20;
    static constexpr int kFavouriteClickWidth = 20;
    static constexpr int kPseudoBankRows = 2;

private:
    void paintCategories(juce::Graphics& g);
    void selectBankRow(int bank);
    void selectedEntry(PresetEntry& entry, bool& found) const;
    void loadEntry(const PresetEntry& entry);
    void deleteEntry(const PresetEntry& entry);
    // RENAME and DELETE BANK only act on the user's own banks.
    void updateBankButtons();
    void showMessage(const juce::String& title, const juce::String& text, bool warning);
    void startImport();
    void startExport();
    void askNewBank();
    void askRenameBank();
    void askDeleteBank();
    // Asks before a deletion; onYes runs when the player agrees.
    void ask(const juce::String& boxTitle, const juce::String& question, std::function<void()> onYes);

    QuenmoraProcessor& processor;
    QuenmoraEditor& editor;
    BankModel bankModel { *this };
    juce::ListBox bankList { "banks" };
    juce::ListBox presetList;
    juce::TextEditor searchField;
    ListKeys searchKeys { presetList };
    std::vector<PresetEntry> entries;
    int selectedBank = kAllBanks;
    int selectedCategory = kAllCategories;
    std::vector<std::unique_ptr<juce::TextButton>> buttons; // in layout order
    juce::Rectangle<int> banksColumn;
    juce::Rectangle<int> categoriesColumn;
    std::unique_ptr<juce::FileChooser> chooser;
    PresetImporter importer;
    juce::String lastMessage; // the text of the last message box
    juce::String lastQuestion;
    std::function<void()> pendingAnswer; // what a yes to the last question does

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowserOverlay)
};

} // namespace qm::ui
