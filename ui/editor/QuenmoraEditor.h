// The plug-in window: every control of the instrument on one 1280 x 840
// canvas scaled to the window, kept in step with the processor 30 times a
// second, with the browser, options, about and drawing pages above it.
#pragma once

#include "ui/controls/EntrySlider.h"
#include "ui/editor/EnableGroups.h"
#include "ui/editor/PresetNameButton.h"
#include "ui/look/Look.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class AboutOverlay;
class BrowserOverlay;
class Choice;
class CycleView;
class DrawOverlay;
class EnvView;
class FilterView;
class Keyboard;
class Knob;
class LfoView;
class MatrixView;
class MidiLearnMenu;
class OptionsOverlay;
class Segmented;
class Toggle;
class WaveView;
class Wheel;

class QuenmoraEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit QuenmoraEditor(QuenmoraProcessor& processor);
    ~QuenmoraEditor() override;

    // The canvas: the backdrop painting and the parent of every control.
    class Backdrop : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override;
    };

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

    void refreshPresetDisplay();
    void refreshWavetableList();
    void setZoom(float z);
    float getZoom() const { return zoom; }

    // What the timer does: displays, transient section, header, enable
    // groups. Repaints only what changed.
    void updateFromProcessor();

    // The header's and sections' actions.
    void showBrowser();
    void showOptions();
    void showAbout();
    void showDrawOverlay();
    void stepWavetable(int delta);
    void toggleFavourite();
    // Undo, redo and the A/B slots, from the header buttons and the keys.
    void undo();
    void redo();
    void chooseSlot(int slot);
    void updateHistoryButtons();
    void setLoop(bool on);
    void loadTransient(); // the file dialog
    // Loads a reference as the sound's new transient; an error text, empty on success.
    juce::String loadTransientReference(const juce::String& ref);
    // The reference of an entry of a disk image's listing: the disk's path,
    // "#" and the entry's text up to its first space.
    static juce::String wtbEntryReference(const juce::File& disk, const juce::String& entry);

    // Parts the tests and the screenshot tool look at.
    Backdrop& getBackdrop() { return backdrop; }
    const std::vector<juce::Component*>& groupMembers(EnableGroup group) const;
    juce::ComboBox& getWavetableBox() { return wavetableBox; }
    PresetNameButton& getPresetNameButton() { return presetNameButton; }
    juce::TextButton& getBrowseButton() { return browseButton; }
    juce::TextButton& getPrevPresetButton() { return prevPresetButton; }
    juce::TextButton& getNextPresetButton() { return nextPresetButton; }
    juce::TextButton& getFavouriteButton() { return favouriteButton; }
    juce::TextButton& getUndoButton() { return undoButton; }
    juce::TextButton& getRedoButton() { return redoButton; }
    juce::TextButton& getSlotButton(int slot) { return slot == 0 ? slotAButton : slotBButton; }
    juce::TextButton& getCopySlotButton() { return copySlotButton; }
    juce::TextButton& getLoopButton() { return loopButton; }
    juce::Slider& getRootSlider() { return rootSlider; }
    juce::Slider& getRateSlider() { return rateSlider; }
    juce::Label& getTransientLabel() { return transientLabel; }
    juce::Label& getRootCaption() { return *rootCaption; }
    juce::Label& getRateCaption() { return *rateCaption; }
    CycleView& getSubCycleView() { return *subCycleView; }
    CycleView& getOscCycleView() { return *oscCycleView; }
    BrowserOverlay& getBrowserOverlay() { return *browserOverlay; }
    OptionsOverlay& getOptionsOverlay() { return *optionsOverlay; }
    AboutOverlay& getAboutOverlay() { return *aboutOverlay; }
    DrawOverlay& getDrawOverlay() { return *drawOverlay; }
    MidiLearnMenu& getMidiLearnMenu() { return *midiLearnMenu; }
    int getTooltipDelay() const { return tooltipDelay; }

    static constexpr int kTimerHz = 30;
    static constexpr int kTooltipDelayMs = 600;
    static constexpr int kTooltipsOffDelayMs = 100000000;

private:
    void timerCallback() override;

    void build();
    void buildHeader();
    void buildWaves();
    void buildFilter();
    void buildEnvelopes();
    void buildLfo();
    void buildModulation();
    void buildVoice();
    void buildArpeggiator();
    void buildTransient();
    void buildAnalogOscillator();
    void buildEffects();
    void buildBottomRow();
    void buildOverlays();

    // A knob of this size at (x, y); column: the width its caption may take
    // (0: the knob's width and a little more).
    Knob* addKnob(int index, const juce::String& label, int x, int y, int size, int column = 0);
    Choice* addChoice(int index, int x, int y, int w, int h);
    Toggle* addToggle(int index, const juce::String& label, int x, int y, int w, int h);
    Segmented* addSegmented(int index, const juce::StringArray& texts, int x, int y, int w, int h);
    juce::Label* addLabel(const juce::String& text, int x, int y, int w, int h, juce::Justification justification);
    void addPanel(const juce::String& title, int x, int y, int w, int h);
    void addButton(juce::Component& button, int x, int y, int w, int h);
    void addToGroup(EnableGroup group, juce::Component* member);
    template <typename T> T* own(std::unique_ptr<T> component, int x, int y, int w, int h);

    void updateDisplays();
    void updateTransientSection();
    void updateTransientCaptions();
    void updateEnableGroups();
    void updateTooltipDelay();
    void chooseWtbEntry(const juce::File& disk);
    void finishTransientLoad(const juce::String& ref);

    QuenmoraProcessor& processor;
    float zoom = 1.0f;
    bool zoomReady = false;
    Look look;
    Backdrop backdrop;
    juce::TooltipWindow tooltipWindow;
    std::vector<std::unique_ptr<juce::Component>> owned;

    WaveView* waveView = nullptr;
    CycleView* oscCycleView = nullptr;
    CycleView* subCycleView = nullptr;
    FilterView* filterView = nullptr;
    EnvView* envView = nullptr;
    LfoView* lfoView = nullptr;
    MatrixView* matrixView = nullptr;
    Wheel* pitchWheel = nullptr;
    Wheel* modWheel = nullptr;
    std::unique_ptr<Keyboard> keyboard;

    juce::ComboBox wavetableBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> wavetableAttachment;
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    PresetNameButton presetNameButton;
    juce::TextButton favouriteButton { "*" };
    juce::TextButton slotAButton { "A" };
    juce::TextButton slotBButton { "B" };
    juce::TextButton copySlotButton { "A>B" };
    juce::TextButton undoButton { "UNDO" };
    juce::TextButton redoButton { "REDO" };
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton browseButton { "BROWSE" };
    juce::TextButton optionsButton { "OPTIONS" };
    juce::TextButton aboutButton { "ABOUT" };
    juce::TextButton prevWaveButton { "<" };
    juce::TextButton nextWaveButton { ">" };
    juce::TextButton drawButton { "DRAW" };
    juce::TextButton loadTransientButton { "LOAD" };
    juce::TextButton clearTransientButton { "CLEAR" };
    juce::TextButton loopButton { "LOOP" };
    EntrySlider rootSlider;
    EntrySlider rateSlider;
    juce::Label transientLabel;
    juce::Label* rootCaption = nullptr;
    juce::Label* rateCaption = nullptr;

    std::unique_ptr<BrowserOverlay> browserOverlay;
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<OptionsOverlay> optionsOverlay;
    std::unique_ptr<DrawOverlay> drawOverlay;
    std::unique_ptr<MidiLearnMenu> midiLearnMenu;
    std::unique_ptr<juce::FileChooser> fileChooser;

    int shownModel = -1;
    std::array<std::vector<juce::Component*>, kEnableGroups> groups;
    juce::String shownPresetKey;
    int tooltipDelay = kTooltipDelayMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuenmoraEditor)
};

} // namespace qm::ui
