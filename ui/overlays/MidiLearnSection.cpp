/*
 * Lists the MIDI learn assignments in a ListBox whose model is this component itself. refresh
 * copies the assignments into shown only when learn.revision() differs from shownRevision, and row
 * painting, lines() and forgetting all read that copy, not the live assignments. While the section
 * is showing, a 5 Hz timer calls refresh, so changes made elsewhere appear within about 0.2 s, and
 * each forget button calls refresh at once. The second value of each pair indexes paramDefs for
 * the parameter name.
 */
#include "ui/overlays/MidiLearnSection.h"

#include "params/ParamDefs.h"
#include "plugin/MidiLearn.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
constexpr int kTitleHeight = 22;
constexpr int kRowHeight = 20;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;
constexpr int kListGap = 12;
constexpr int kControllerColumn = 70;
constexpr int kTextInset = 6;
constexpr float kTitleFont = 14.0f;
constexpr float kRowFont = 13.0f;
constexpr int kPollHz = 5;

const char* const kTitle = "MIDI learn";
const char* const kEmpty = "No controllers learned: right-click a control, then Learn MIDI CC.";
} // namespace

MidiLearnSection::MidiLearnSection(MidiLearn& midiLearn) : learn(midiLearn)
{
    list.setModel(this);
    list.setRowHeight(kRowHeight);
    list.setColour(juce::ListBox::backgroundColourId, Palette::display);
    list.setColour(juce::ListBox::outlineColourId, Palette::outline);
    list.setOutlineThickness(1);
    // Forget All clears every assignment and then refreshes at once, without waiting for the
    // timer.
    forgetButton.onClick = [this] { forgetSelected(); };
    forgetAllButton.onClick = [this] {
        learn.forgetAll();
        refresh();
    };
    addAndMakeVisible(list);
    addAndMakeVisible(forgetButton);
    addAndMakeVisible(forgetAllButton);
    // shownRevision starts at -1, so this first call fills the list unless revision() itself
    // returns -1.
    refresh();
}

MidiLearnSection::~MidiLearnSection()
{
    stopTimer();
    // The timer is stopped and the list detached from this model before the members are torn down,
    // so no callback reaches a half-destroyed object.
    list.setModel(nullptr);
}

void MidiLearnSection::refresh()
{
    // Returning early keeps the user's selection between polls; a rebuild always clears it.
    if (learn.revision() == shownRevision)
        return;
    shownRevision = learn.revision();
    shown.clear();
    for (const auto& a : learn.assignments())
        shown.emplace_back(a.controller, a.row);
    // After a rebuild an old selected index may point at another assignment, so the selection is
    // cleared and Forget is disabled until a row is picked again.
    list.deselectAllRows();
    list.updateContent();
    list.repaint();
    forgetButton.setEnabled(false);
    forgetAllButton.setEnabled(!shown.empty());
    // resized still gives the hidden list its bounds, and paint draws the framed note inside them.
    list.setVisible(!shown.empty()); // the empty list is a note instead
    repaint();
}

juce::StringArray MidiLearnSection::lines() const
{
    juce::StringArray result;
    for (const auto& [controller, row] : shown)
        result.add("CC " + juce::String(controller) + "   " + paramDefs[row].name);
    return result;
}

void MidiLearnSection::forgetSelected()
{
    const int selected = list.getSelectedRow();
    // getSelectedRow gives -1 with nothing selected. The assignment is forgotten by its parameter
    // row, the second of the pair, not by its controller number.
    if (selected >= 0 && selected < static_cast<int>(shown.size()))
        learn.forget(shown[static_cast<size_t>(selected)].second);
    refresh();
}

void MidiLearnSection::visibilityChanged()
{
    if (isShowing())
    {
        refresh();
        startTimerHz(kPollHz);
    }
    else
        stopTimer();
}

void MidiLearnSection::timerCallback()
{
    // Once the section stops showing, for example because an enclosing component was hidden, the
    // timer stops itself; it still refreshes one last time.
    if (!isShowing())
        stopTimer();
    refresh();
}

int MidiLearnSection::getNumRows() { return static_cast<int>(shown.size()); }

void MidiLearnSection::paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // Rows outside the copy are left blank.
    if (rowNumber < 0 || rowNumber >= static_cast<int>(shown.size()))
        return;
    if (rowIsSelected)
        g.fillAll(Palette::outline);
    const auto& [controller, row] = shown[static_cast<size_t>(rowNumber)];
    g.setFont(juce::Font(kRowFont));
    g.setColour(Palette::accent);
    g.drawText("CC " + juce::String(controller), kTextInset, 0, kControllerColumn, height,
               juce::Justification::centredLeft, true);
    g.setColour(Palette::text);
    // The name column starts at 6 + 70 = 76 px; its width is clamped at zero for narrow lists.
    g.drawText(paramDefs[row].name, kTextInset + kControllerColumn, 0,
               std::max(0, width - kControllerColumn - 2 * kTextInset), height, juce::Justification::centredLeft, true);
}

// JUCE passes -1 here when the selection is cleared, which disables Forget.
void MidiLearnSection::selectedRowsChanged(int lastRowSelected) { forgetButton.setEnabled(lastRowSelected >= 0); }

void MidiLearnSection::resized()
{
    // The top 22 px hold the title, the right 110 px the two stacked buttons with an 8 px gap,
    // then a 12 px gap, and the rest is the list.
    auto r = getLocalBounds();
    r.removeFromTop(kTitleHeight);
    auto buttons = r.removeFromRight(kButtonWidth);
    forgetButton.setBounds(buttons.removeFromTop(kButtonHeight));
    buttons.removeFromTop(kButtonGap);
    forgetAllButton.setBounds(buttons.removeFromTop(kButtonHeight));
    r.removeFromRight(kListGap);
    list.setBounds(r);
}

void MidiLearnSection::paint(juce::Graphics& g)
{
    g.setColour(Palette::text);
    g.setFont(boldFont(kTitleFont));
    g.drawText(kTitle, 0, 0, getWidth(), kTitleHeight, juce::Justification::centredLeft, true);
    // With no assignments, a dimmed frame and up to two lines of help text stand in for the hidden
    // list.
    if (shown.empty())
    {
        g.setColour(Palette::textDim);
        g.setFont(juce::Font(kRowFont - 1.0f));
        g.drawRect(list.getBounds());
        g.drawFittedText(kEmpty, list.getBounds().reduced(kTextInset), juce::Justification::centred, 2);
    }
}

} // namespace qm::ui
