/*
 * Builds the instrument's window and keeps it in step with the processor. The constructor builds
 * every control on the fixed-size backdrop canvas, sizes the window from the stored zoom and
 * starts a timer whose callback re-reads the processor's sound, parameters, history and settings.
 * The backdrop is scaled by a single transform derived from the window width, so controls are
 * placed in canvas units and a resize writes the zoom back to the settings. Header and transient
 * actions call the processor and then refresh the affected controls themselves instead of waiting
 * for the next tick. Transient files arrive through an async file chooser and, for disk images, an
 * async popup menu; both callbacks hold a SafePointer and do nothing once the editor is gone.
 */
#include "ui/editor/QuenmoraEditor.h"

#include "library/SoundLibrary.h"
#include "library/Transients.h"
#include "plugin/QuenmoraProcessor.h"
#include "ui/browser/BrowserOverlay.h"
#include "ui/controls/Keyboard.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/draw/DrawOverlay.h"
#include "ui/editor/MidiLearnMenu.h"
#include "ui/editor/WavetableList.h"
#include "ui/editor/WindowZoom.h"
#include "ui/look/Palette.h"
#include "ui/matrix/MatrixView.h"
#include "ui/overlays/AboutOverlay.h"
#include "ui/overlays/OptionsOverlay.h"
#include "ui/views/CycleView.h"
#include "ui/views/EnvView.h"
#include "ui/views/FilterView.h"
#include "ui/views/LfoView.h"
#include "ui/views/LiveDisplays.h"
#include "ui/views/WaveView.h"
#include "wavetables/TableNumbers.h"

namespace qm::ui {

namespace {
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 420;
constexpr int kMaxWidth = 3200;
constexpr int kMaxHeight = 2100;
constexpr int kDefaultZoomPercent = 100;
constexpr int kDefaultTransientRate = 22050;

const char* const kZoomKey = "uiZoom";
const char* const kTooltipsKey = "tooltips";
const char* const kNoTransient = "(none - wavetable mode)";
const char* const kMissingTransientPrefix = "MISSING: ";
const char* const kTransientTitle = "Transient";
const char* const kTransientPatterns = "*.wav;*.aif;*.aiff;*.wtb";

// The name of a sample that could not be loaded, without its folders.
juce::String missingTransientText(const juce::String& ref)
{
    // Both separators are stripped, so a reference such as "packs/a\b.wav" becomes "MISSING:
    // b.wav". A reference with no separator is kept whole, because fromLastOccurrenceOf returns
    // the full string when it finds nothing.
    return kMissingTransientPrefix
        + ref.fromLastOccurrenceOf("/", false, false).fromLastOccurrenceOf("\\", false, false);
}
} // namespace

QuenmoraEditor::QuenmoraEditor(QuenmoraProcessor& owner)
    : juce::AudioProcessorEditor(owner)
    , processor(owner)
    , tooltipWindow(this, kTooltipDelayMs)
{
    // The look is installed both on this editor and as the process-wide default, so that menus and
    // alert windows that are not children of the editor draw with it too. The destructor removes
    // the default only if it is still this look.
    setLookAndFeel(&look);
    juce::LookAndFeel::setDefaultLookAndFeel(&look);

    backdrop.setBounds(0, 0, kCanvasWidth, kCanvasHeight);
    addAndMakeVisible(backdrop);
    // build() must run before the MIDI-learn menu is created, because the next line places that
    // menu behind browserOverlay, which build() creates.
    build();
    midiLearnMenu = std::make_unique<MidiLearnMenu>(processor.getMidiLearn(), backdrop);
    midiLearnMenu->toBehind(browserOverlay.get()); // under the pages

    // A size stored on a larger screen must not open a window whose corner is out of reach.
    const WindowSize stored = windowSizeForSetting(processor.getSettings().getIntValue(kZoomKey, kDefaultZoomPercent));
    // Example: a stored 200 % on a 1920 x 1040 usable area is capped at (1040 - 48) / 840 ≈ 1.181,
    // which gives a 1512 x 992 window. The setting itself keeps 200, because resized() does not
    // write it back until zoomReady is set.
    const WindowSize size = windowSizeForZoom(std::min(stored.zoom, zoomLimitForArea(usableScreenArea(*this))));
    // This first setSize runs while zoomReady is still false, so the resized() it triggers scales
    // the backdrop but does not store a zoom.
    setSize(size.width, size.height);
    setResizable(true, true);
    setResizeLimits(kMinWidth, kMinHeight, kMaxWidth, kMaxHeight);
    if (auto* sizeLimits = getConstrainer())
        sizeLimits->setFixedAspectRatio(static_cast<double>(kCanvasWidth) / static_cast<double>(kCanvasHeight));

    zoomReady = true;
    zoom = size.zoom;
    // The size is applied again after the limits and the fixed aspect ratio are in place.
    // resized() is then called explicitly, because setSize with an unchanged size does not call
    // it.
    setSize(size.width, size.height);
    resized();
    refreshPresetDisplay();
    // One immediate update, so the window shows the processor's state before the first timer tick,
    // 1/30 s later.
    updateFromProcessor();
    startTimerHz(kTimerHz);
}

QuenmoraEditor::~QuenmoraEditor()
{
    // The timer is stopped first, so no update can run on a half-destroyed editor.
    stopTimer();
    midiLearnMenu.reset();
    keyboard.reset();
    // Only the default look is cleared when it is still this look; otherwise another editor's
    // default would be replaced with none.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look) // another editor may have installed its own since
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    setLookAndFeel(nullptr);
}

void QuenmoraEditor::paint(juce::Graphics& g) { g.fillAll(Palette::background); }

void QuenmoraEditor::resized()
{
    // The scale comes from the width alone, since the constrainer keeps the 1280 : 840 ratio.
    // Example: a width of 1920 gives 1.5. A resize to 1512 after a zoom of 1.181 gives 1.18125,
    // which is within the 0.004 tolerance, so a rounded pixel width does not rewrite the setting.
    const float s = zoomForWidth(getWidth());
    backdrop.setTransform(juce::AffineTransform::scale(s));
    if (zoomReady && std::abs(s - zoom) > kZoomTolerance)
    {
        zoom = s;
        // The zoom is stored as a whole percent, for example 1.5 becomes 150.
        processor.getSettings().setValue(kZoomKey, zoomPercent(s));
    }
    if (optionsOverlay != nullptr && optionsOverlay->isVisible())
        optionsOverlay->showCurrentValues(); // a corner drag with the page open
}

void QuenmoraEditor::setZoom(float z)
{
    const juce::Rectangle<int> screen = usableScreenArea(*this);
    // A requested zoom is capped by what fits the current screen and clamped to 0.5..2.5. Example:
    // 2.5 on a 1920 x 1040 area becomes about 1.181.
    const WindowSize size = windowSizeForZoom(std::min(z, zoomLimitForArea(screen)));
    zoom = size.zoom;
    setSize(size.width, size.height);
    // Called explicitly so the stored zoom and the backdrop follow even when the size did not
    // change and setSize skipped resized().
    resized();
    // A window of our own (the standalone app) grows from its top left corner
    // and is moved back onto the display; a host's window is the host's to place.
    if (auto* window = dynamic_cast<juce::ResizableWindow*>(getTopLevelComponent());
        window != nullptr && window->isOnDesktop() && !screen.isEmpty())
        window->setBounds(window->getBounds().constrainedWithin(screen));
}

const std::vector<juce::Component*>& QuenmoraEditor::groupMembers(EnableGroup group) const
{
    // groups has one vector per EnableGroup value, indexed by that value.
    return groups[static_cast<size_t>(group)];
}

void QuenmoraEditor::addToGroup(EnableGroup group, juce::Component* member)
{
    groups[static_cast<size_t>(group)].push_back(member);
}

// --- The timer ------------------------------------------------------------

void QuenmoraEditor::timerCallback() { updateFromProcessor(); }

void QuenmoraEditor::updateFromProcessor()
{
    refreshWavetableList();
    updateDisplays();
    updateTransientSection();

    const auto& sound = processor.currentSound();
    // The name, category, bank and index are joined into one key, so a change to any of them
    // redraws the header once. Comparing the key avoids rebuilding the button text on every tick.
    const juce::String key =
        sound.name + sound.category + juce::String(sound.position.bank) + juce::String(sound.position.index);
    if (key != shownPresetKey)
    {
        shownPresetKey = key;
        refreshPresetDisplay();
    }

    updateEnableGroups();
    updateTooltipDelay();
    updateHistoryButtons();
}

void QuenmoraEditor::updateHistoryButtons()
{
    auto& history = processor.getHistory();
    undoButton.setEnabled(history.canUndo());
    redoButton.setEnabled(history.canRedo());
    const int slot = processor.getActiveSlot();
    slotAButton.setToggleState(slot == 0, juce::dontSendNotification);
    slotBButton.setToggleState(slot == 1, juce::dontSendNotification);
    // The copy button shows the direction from the active slot: "A>B" in slot 0 and "B>A" in slot
    // 1.
    copySlotButton.setButtonText(slot == 0 ? "A>B" : "B>A");
}

void QuenmoraEditor::undo()
{
    processor.getHistory().undo();
    refreshPresetDisplay();
    updateHistoryButtons();
}

void QuenmoraEditor::redo()
{
    processor.getHistory().redo();
    refreshPresetDisplay();
    updateHistoryButtons();
}

void QuenmoraEditor::chooseSlot(int slot)
{
    // switchSlot takes no target, so it is called only when the requested slot is not already
    // active. Choosing the active slot just refreshes the header and buttons.
    if (slot != processor.getActiveSlot())
        processor.switchSlot();
    refreshPresetDisplay();
    updateHistoryButtons();
}

void QuenmoraEditor::updateDisplays()
{
    // The four views that show live values receive them first; after that, all seven views are
    // refreshed on every tick.
    applyLiveDisplayValues(liveDisplayValues(processor), waveView, oscCycleView, subCycleView, filterView);
    waveView->refresh();
    oscCycleView->refresh();
    subCycleView->refresh();
    filterView->refresh();
    envView->refresh();
    lfoView->refresh();
    matrixView->refresh();
}

void QuenmoraEditor::updateTransientSection()
{
    const auto transient = processor.engine.getTransient();
    // Missing means no transient is loaded although the sound names one. This is shown in orange,
    // with the missing reference in the tooltip. With no transient and no name, the label reads
    // "(none - wavetable mode)".
    const bool missing = transient == nullptr && processor.currentSound().missingTransient.isNotEmpty();
    const juce::String text = transient != nullptr ? juce::String(transient->name)
        : missing                                  ? missingTransientText(processor.currentSound().missingTransient)
                                                   : juce::String(kNoTransient);
    // The colour and tooltip are updated only when the text changes, so at 30 Hz an unchanged
    // label is not touched.
    if (transientLabel.getText() != text)
    {
        transientLabel.setText(text, juce::dontSendNotification);
        transientLabel.setColour(juce::Label::textColourId, missing ? Palette::orange : Palette::accent);
        transientLabel.setTooltip(missing ? "Not found in the transients folder or the sample pack: "
                                          + processor.currentSound().missingTransient
                                          : juce::String());
    }

    const auto& settings = processor.currentSound().transient;
    if (loopButton.getToggleState() != settings.loopOn)
        loopButton.setToggleState(settings.loopOn, juce::dontSendNotification);

    // A slider being dragged is left alone, so the timer does not pull it back to the processor's
    // value in the middle of a gesture.
    if (!rootSlider.isMouseButtonDown())
        rootSlider.setValue(settings.root, juce::dontSendNotification);
    if (!rateSlider.isMouseButtonDown())
        rateSlider.setValue(settings.rate > 0 ? settings.rate : kDefaultTransientRate, juce::dontSendNotification);
    // The root and rate sliders are editable only while a transient is actually loaded, including
    // when the sound's transient is missing.
    const bool loaded = transient != nullptr;
    if (rootSlider.isEnabled() != loaded)
        rootSlider.setEnabled(loaded);
    if (rateSlider.isEnabled() != loaded)
        rateSlider.setEnabled(loaded);
}

void QuenmoraEditor::updateEnableGroups()
{
    for (const auto group : kAllEnableGroups)
    {
        const bool enabled = isGroupEnabled(group, processor.parameters);
        // Only members whose state differs are changed, and their alpha is set together with the
        // enabled flag, so each group's dimming always matches its state.
        for (auto* member : groups[static_cast<size_t>(group)])
            if (member->isEnabled() != enabled)
            {
                member->setEnabled(enabled);
                member->setAlpha(enabled ? kEnabledAlpha : kDisabledAlpha);
            }
    }
}

void QuenmoraEditor::updateTooltipDelay()
{
    // Tooltips are turned off by a delay of 100000000 ms, roughly 28 hours, rather than by
    // removing the tooltip window.
    const int delay = processor.getSettings().getBoolValue(kTooltipsKey, true) ? kTooltipDelayMs : kTooltipsOffDelayMs;
    if (delay != tooltipDelay)
    {
        tooltipDelay = delay;
        tooltipWindow.setMillisecondsBeforeTipAppears(delay);
    }
}

// --- Header ---------------------------------------------------------------

void QuenmoraEditor::refreshPresetDisplay()
{
    const auto& banks = processor.library.banks;
    const auto& sound = processor.currentSound();
    const int bank = sound.position.bank;
    const juce::String bankName =
        bank >= 0 && bank < static_cast<int>(banks.size()) ? banks[static_cast<size_t>(bank)].name : juce::String();
    presetNameButton.setPreset(sound.name, sound.category, bankName);
    const bool favourite = processor.library.isFavourite(bank, sound.position.index);
    favouriteButton.setToggleState(favourite, juce::dontSendNotification);
    // The button shows "*" for a favourite and "+" otherwise.
    favouriteButton.setButtonText(favourite ? "*" : "+");
}

void QuenmoraEditor::refreshWavetableList()
{
    const int model = static_cast<int>(plainValue(processor.parameters, qm::param::model));
    // The list is rebuilt only when the model changes. shownModel starts at -1, so the first call
    // always fills it.
    if (model == shownModel)
        return;
    shownModel = model;
    // The attachment is dropped before the box is cleared and refilled, so clearing does not write
    // to the wavetable parameter. The new attachment then selects the parameter's current value.
    wavetableAttachment.reset();
    wavetableBox.clear(juce::dontSendNotification);
    const juce::StringArray items = wavetableItems(model);
    for (int t = 0; t < items.size(); ++t)
        wavetableBox.addItem(items[t], t + 1);
    wavetableAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(
        processor.parameters, qm::paramDefs[qm::param::wt].id, wavetableBox);
}

void QuenmoraEditor::showBrowser()
{
    // The browser's contents are refreshed before it opens.
    browserOverlay->refreshOnShow();
    browserOverlay->open();
}

void QuenmoraEditor::showOptions() { optionsOverlay->open(); }

void QuenmoraEditor::showAbout() { aboutOverlay->open(); }

void QuenmoraEditor::showDrawOverlay()
{
    // The drawing page copies the processor's current data before it is shown.
    drawOverlay->copyFromProcessor();
    drawOverlay->repaint();
    drawOverlay->open();
}

bool QuenmoraEditor::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // The key code is lower-cased, so Shift+Cmd+Z, which may arrive as 'Z', still matches.
    const int code = juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(key.getKeyCode()));
    // Cmd+Z undoes; Shift+Cmd+Z and Cmd+Y redo. Alt combinations are left to others.
    if (mods.isCommandDown() && !mods.isAltDown() && (code == 'z' || code == 'y'))
    {
        if (code == 'z' && !mods.isShiftDown())
            undo();
        else
            redo();
        return true;
    }
    // A page's own children pass Escape to the page; this catches it when the
    // focus sits on a control of the panel below.
    if (key != juce::KeyPress::escapeKey)
        return false;
    // The last child is painted on top, so the loop goes from the end and hides only the frontmost
    // visible Overlay.
    for (int i = backdrop.getNumChildComponents(); --i >= 0;) // the page in front first
        if (auto* page = dynamic_cast<Overlay*>(backdrop.getChildComponent(i)); page != nullptr && page->isVisible())
        {
            page->setVisible(false);
            return true;
        }
    return false;
}

void QuenmoraEditor::toggleFavourite()
{
    const auto& position = processor.currentSound().position;
    processor.library.toggleFavourite(position.bank, position.index);
    refreshPresetDisplay();
}

void QuenmoraEditor::stepWavetable(int delta)
{
    auto* parameter = parameterOf(processor.parameters, qm::param::wt);
    if (parameter == nullptr)
        return;
    // The step is clamped, not wrapped. Example: table 0 with delta -1 stays at 0, and kLastTable
    // with +1 stays at kLastTable.
    const int v =
        juce::jlimit(0, qm::kLastTable, static_cast<int>(plainValue(processor.parameters, qm::param::wt)) + delta);
    setPlainValueAsGesture(*parameter, static_cast<float>(v));
}

// --- Transient ------------------------------------------------------------

void QuenmoraEditor::setLoop(bool on) { processor.setTransientLoopOn(on); }

void QuenmoraEditor::loadTransient()
{
    const juce::File folder = SoundLibrary::transientsFolder();
    folder.createDirectory(); // so the dialog opens in it, not beside it
    // The chooser is kept in a member, because an async dialog must outlive this call.
    fileChooser = std::make_unique<juce::FileChooser>("Load Transient", folder, kTransientPatterns, true);
    juce::Component::SafePointer<QuenmoraEditor> self(this);
    fileChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                             [self](const juce::FileChooser& chooser) {
                                 const juce::File file = chooser.getResult();
                                 // A cancelled dialog returns a file that does not exist as a
                                 // file, so nothing happens.
                                 if (self == nullptr || !file.existsAsFile())
                                     return;
                                 if (file.hasFileExtension("wtb"))
                                     self->chooseWtbEntry(file);
                                 else
                                     self->finishTransientLoad(file.getFullPathName());
                             });
}

void QuenmoraEditor::chooseWtbEntry(const juce::File& disk)
{
    const juce::StringArray entries = wtbDirectory(disk);
    // An empty listing gets a warning instead of an empty menu.
    if (entries.isEmpty())
    {
        juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                         .withIconType(juce::MessageBoxIconType::WarningIcon)
                                         .withTitle(kTransientTitle)
                                         .withMessage("No samples found on " + disk.getFileName())
                                         .withButton("OK"),
                                     nullptr);
        return;
    }
    juce::PopupMenu menu;
    for (int i = 0; i < entries.size(); ++i)
        menu.addItem(i + 1, entries[i]);
    juce::Component::SafePointer<QuenmoraEditor> self(this);
    // entries and disk are captured by value, because the menu calls back after this method has
    // returned.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this), [self, entries, disk](int picked) {
        if (self != nullptr && picked >= 1 && picked <= entries.size())
            self->finishTransientLoad(wtbEntryReference(disk, entries[picked - 1]));
    });
}

juce::String QuenmoraEditor::wtbEntryReference(const juce::File& disk, const juce::String& entry)
{
    // Example: disk "/x/a.wtb" and entry "03 PIANO" give "/x/a.wtb#03". An entry without a space
    // is used whole.
    return disk.getFullPathName() + "#" + entry.upToFirstOccurrenceOf(" ", false, false);
}

void QuenmoraEditor::finishTransientLoad(const juce::String& ref)
{
    // An empty text means success. Any other text is shown as an async warning.
    const juce::String error = loadTransientReference(ref);
    if (error.isNotEmpty())
        juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                         .withIconType(juce::MessageBoxIconType::WarningIcon)
                                         .withTitle(kTransientTitle)
                                         .withMessage(error)
                                         .withButton("OK"),
                                     nullptr);
}

juce::String QuenmoraEditor::loadTransientReference(const juce::String& ref)
{
    return processor.loadTransientFile(ref);
}

} // namespace qm::ui
