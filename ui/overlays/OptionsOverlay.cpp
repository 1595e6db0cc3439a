/*
 * Builds the options page: the constructor fills five combo boxes, selects the current values
 * without notifications, and only then attaches the onChange handlers, so filling and showing
 * never fire them. Each handler applies the choice to the processor or editor and writes a key to
 * the settings file, except MPE, which only goes to the processor. layoutPanel and paint both
 * place their rows through rowBounds, so each label and its box share one row. When the page
 * becomes visible again the boxes and the tuning lines are read again.
 */
#include "ui/overlays/OptionsOverlay.h"

#include "library/SoundLibrary.h"
#include "plugin/QuenmoraProcessor.h"
#include "ui/editor/QuenmoraEditor.h"
#include "ui/editor/WindowZoom.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
constexpr int kPanelWidth = 460;
constexpr int kSectionGap = 14;
// The panel's height is 334 px for the rows, buttons and note, plus the tuning section, a 14 px
// gap and the MIDI learn list.
constexpr int kPanelHeight = 334 + TuningSection::kHeight + kSectionGap + MidiLearnSection::kPreferredHeight;
constexpr int kInnerMargin = 24;
constexpr int kRowsTop = 50;
constexpr int kRowHeight = 34;
constexpr int kRowsReserve = 100;
constexpr int kRows = 5;
constexpr int kBoxWidth = 240;
constexpr int kBoxTop = 4;
constexpr int kBoxShrink = 8;
constexpr int kButtonGap = 14;
constexpr int kButtonHeight = 30;
constexpr int kFolderButtonWidth = 200;
constexpr int kRescanGap = 12;
constexpr int kRescanWidth = 160;
constexpr int kNoteFromBottom = 34;
constexpr int kNoteHeight = 16;
constexpr float kLabelFont = 14.0f;
constexpr float kNoteFont = 11.0f;
constexpr int kChannels = 16;
constexpr float kPercent = 100.0f;

const char* const kRowNames[kRows] = { "Interface size", "MIDI channel", "Velocity curve", "Tooltips", "MPE" };
} // namespace

const std::array<int, 12>& OptionsOverlay::sizePercents()
{
    // A function-local static, built once on first call and shared by every caller.
    static const std::array<int, 12> percents { 50, 60, 75, 90, 100, 110, 125, 150, 175, 200, 225, 250 };
    return percents;
}

OptionsOverlay::OptionsOverlay(QuenmoraProcessor& owner, QuenmoraEditor& parentEditor)
    : Overlay("OPTIONS")
    , processor(owner)
    , editor(parentEditor)
    , tuningSection(owner.getTuning())
    , midiLearnSection(owner.getMidiLearn())
{
    for (const int percent : sizePercents())
        sizeBox.addItem(juce::String(percent) + " %", percent);
    // Omni has id 1 and channel c has id c + 1, so channelChosen's "id - 1" gives 0 for Omni and 1
    // to 16 for the channels; "Channel 3" has id 4 and stores 3.
    channelBox.addItem("Omni", 1);
    for (int c = 1; c <= kChannels; ++c)
        channelBox.addItem("Channel " + juce::String(c), c + 1);
    // Ids 1 to 3 map to curves 0 to 2 after velocityChosen subtracts one.
    velocityBox.addItem("Soft", 1);
    velocityBox.addItem("Linear", 2);
    velocityBox.addItem("Hard", 3);
    tooltipsBox.addItem("Tooltips on", 1);
    tooltipsBox.addItem("Tooltips off", 2);
    mpeBox.addItem("Off", 1);
    mpeBox.addItem("Lower zone, channels 1-16", 2);
    for (auto* box : { &sizeBox, &channelBox, &velocityBox, &tooltipsBox, &mpeBox })
        addAndMakeVisible(*box);
    showCurrentValues();

    sizeBox.onChange = [this] { sizeChosen(); };
    channelBox.onChange = [this] { channelChosen(); };
    velocityBox.onChange = [this] { velocityChosen(); };
    tooltipsBox.onChange = [this] { tooltipsChosen(); };
    mpeBox.onChange = [this] {
        // An id of 0 means no item is selected, which is ignored; id 2 turns MPE on and id 1 off.
        if (mpeBox.getSelectedId() > 0)
            processor.setMpe(mpeBox.getSelectedId() == 2);
    };

    openFolderButton.onClick = [] {
        const juce::File folder = SoundLibrary::userFolder();
        // The folder is created first so that the operating system has something to open.
        folder.createDirectory();
        folder.startAsProcess();
    };
    rescanButton.onClick = [this] {
        processor.rescanLibrary();
        // The preset display is refreshed because a rescan can change the banks it shows from.
        editor.refreshPresetDisplay();
    };
    addAndMakeVisible(openFolderButton);
    addAndMakeVisible(rescanButton);
    addAndMakeVisible(tuningSection);
    addAndMakeVisible(midiLearnSection);
}

void OptionsOverlay::showCurrentValues()
{
    // A size between the offered ones (a dragged window corner) is shown as
    // it is, with no item selected, so that every item can still be chosen.
    const int percent = zoomPercent(editor.getZoom());
    // If zoomPercent returns, say, 80, which is not in the list, the box shows the text "80 %"
    // with no selected id.
    const bool offered = std::find(sizePercents().begin(), sizePercents().end(), percent) != sizePercents().end();
    if (offered)
        sizeBox.setSelectedId(percent, juce::dontSendNotification);
    else
        sizeBox.setText(juce::String(percent) + " %", juce::dontSendNotification);
    // This is the inverse of channelChosen's mapping: stored channel 0 (Omni) selects id 1.
    channelBox.setSelectedId(processor.getMidiChannel() + 1, juce::dontSendNotification);
    velocityBox.setSelectedId(processor.getVelocityCurve() + 1, juce::dontSendNotification);
    // A settings file without the "tooltips" key shows tooltips as on.
    tooltipsBox.setSelectedId(processor.getSettings().getBoolValue("tooltips", true) ? 1 : 2,
                              juce::dontSendNotification);
    mpeBox.setSelectedId(processor.isMpeOn() ? 2 : 1, juce::dontSendNotification);
}

void OptionsOverlay::visibilityChanged()
{
    if (isVisible())
    {
        showCurrentValues();     // the window may have been resized since
        tuningSection.refresh(); // and a project may have been opened
    }
}

void OptionsOverlay::sizeChosen()
{
    const int percent = sizeBox.getSelectedId();
    // A typed or displayed text with no matching item gives id 0 and is ignored.
    if (percent <= 0)
        return;
    editor.setZoom(static_cast<float>(percent) / kPercent);
    // The screen may have allowed less than the choice: the size the window got is kept and shown.
    processor.getSettings().setValue("uiZoom", zoomPercent(editor.getZoom()));
    // If the window got less than the choice, this may show the size as text with no item
    // selected.
    showCurrentValues();
}

void OptionsOverlay::channelChosen()
{
    const int channel = channelBox.getSelectedId() - 1;
    if (channel < 0)
        return;
    processor.setMidiChannel(channel);
    processor.getSettings().setValue("midiChannel", channel);
}

void OptionsOverlay::velocityChosen()
{
    const int curve = velocityBox.getSelectedId() - 1;
    if (curve < 0)
        return;
    processor.setVelocityCurve(curve);
    processor.getSettings().setValue("velCurve", curve);
}

void OptionsOverlay::tooltipsChosen()
{
    if (tooltipsBox.getSelectedId() > 0)
        processor.getSettings().setValue("tooltips", tooltipsBox.getSelectedId() == 1);
}

void OptionsOverlay::rowBounds(int row, juce::Rectangle<int>& label) const
{
    const auto p = getPanel();
    // The five rows share the panel height minus 100 px: each takes up to 34 px of what is left.
    // For a 200 px panel, 100 px remain and the rows get 34, 34, 32, 0 and 0.
    int remaining = std::max(0, p.getHeight() - kRowsReserve);
    int y = p.getY() + kRowsTop;
    int h = 0;
    for (int r = 0; r <= row; ++r)
    {
        // y advances by the height of the previous row, so row r starts at the panel top + 50 plus
        // the heights of rows 0 to r - 1.
        y += h;
        h = std::min(remaining, kRowHeight);
        remaining -= h;
    }
    // The label spans the full inner width; each box is drawn over its right-hand part.
    label = { p.getX() + kInnerMargin, y, std::max(0, p.getWidth() - 2 * kInnerMargin), h };
}

void OptionsOverlay::layoutPanel()
{
    const auto p = centrePanel(kPanelWidth, kPanelHeight);
    juce::ComboBox* boxes[kRows] = { &sizeBox, &channelBox, &velocityBox, &tooltipsBox, &mpeBox };
    juce::Rectangle<int> row;
    for (int r = 0; r < kRows; ++r)
    {
        rowBounds(r, row);
        // Each box is right-aligned, 240 px wide and 4 px below its row's top; with a full 34 px
        // row it is 26 px tall.
        boxes[r]->setBounds(row.getRight() - kBoxWidth, row.getY() + kBoxTop, kBoxWidth,
                            std::max(0, row.getHeight() - kBoxShrink));
    }
    // row holds the last row's bounds after the loop; with full rows it ends 50 + 5 × 34 = 220 px
    // below the panel top, so the buttons start at 234.
    const int buttonsY = row.getBottom() + kButtonGap;
    const int x = p.getX() + kInnerMargin;
    openFolderButton.setBounds(x, buttonsY, kFolderButtonWidth, kButtonHeight);
    rescanButton.setBounds(x + kFolderButtonWidth + kRescanGap, buttonsY, kRescanWidth, kButtonHeight);
    const int sectionWidth = std::max(0, p.getWidth() - 2 * kInnerMargin);
    // The tuning section sits below the buttons (30 px tall plus a 14 px gap), and the MIDI learn
    // list another 14 px below it.
    tuningSection.setBounds(x, buttonsY + kButtonHeight + kButtonGap, sectionWidth, TuningSection::kHeight);
    midiLearnSection.setBounds(x, tuningSection.getBottom() + kSectionGap, sectionWidth,
                               MidiLearnSection::kPreferredHeight);
}

void OptionsOverlay::paint(juce::Graphics& g)
{
    Overlay::paint(g);
    const auto p = getPanel();
    g.setColour(Palette::text);
    g.setFont(boldFont(kLabelFont));
    juce::Rectangle<int> row;
    for (int r = 0; r < kRows; ++r)
    {
        rowBounds(r, row);
        // Labels are left-aligned in the same rectangle whose right 240 px the box covers.
        g.drawText(kRowNames[r], row, juce::Justification::centredLeft, true);
    }
    g.setColour(Palette::textDim);
    g.setFont(juce::Font(kNoteFont));
    g.drawText("User banks, favourites and transients: Documents / Quenmora", p.getX() + kInnerMargin,
               p.getBottom() - kNoteFromBottom, std::max(0, p.getWidth() - 2 * kInnerMargin), kNoteHeight,
               juce::Justification::centredLeft, true);
}

} // namespace qm::ui
