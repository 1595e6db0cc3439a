// The editor window: its life beside a rendering audio thread, zoom and the
// stored size, enable groups, the wavetable list, the header and the
// transient section.
#include "EditorTestSupport.h"
#include "UiTestSupport.h"

#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "tests/support/SineWav.h"
#include "ui/editor/WavetableList.h"
#include "ui/editor/WindowZoom.h"
#include "ui/views/CycleView.h"
#include "wavetables/TableNames.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <thread>

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::EditorFixture;
using qm::ui::EnableGroup;

// Fixture that adds nothing; each test opens its own editor through EditorFixture.
class EditorShell : public EditorFixture
{};

TEST_F(EditorShell, ComesAndGoesWhileAudioRendersOnAnotherThread)
{
    // A held note keeps a voice sounding, so processBlock does real work while editors come and
    // go.
    processor->screenKeyboard.state().noteOn(1, 60, 0.8f);
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        while (running.load())
        {
            processor->processBlock(buffer, midi);
            ++blocks;
        }
    });
    // Twelve editors are created, polled and destroyed in turn on this thread while the audio
    // thread keeps rendering.
    for (int cycle = 0; cycle < 12; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window(processor->createEditor());
        auto* shell = dynamic_cast<qm::ui::QuenmoraEditor*>(window.get());
        ASSERT_NE(shell, nullptr);
        for (int tick = 0; tick < 5; ++tick)
            shell->updateFromProcessor();
        shell->getBrowserOverlay().setVisible(cycle % 2 == 0); // destroyed with a page open, too
    }
    // Waiting for at least 10 blocks proves the audio thread actually ran alongside the editors
    // before it is stopped.
    while (blocks.load() < 10)
        std::this_thread::yield();
    // The thread is stopped and joined before the fixture tears down the processor it is using.
    running = false;
    audio.join();
    // Once the last editor is gone, the process-wide default look must no longer be a
    // qm::ui::Look.
    EXPECT_EQ(dynamic_cast<qm::ui::Look*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr)
        << "the last editor took its look with it";
}

TEST_F(EditorShell, OpensAtTheStoredSizeClampedToTheLimits)
{
    const struct
    {
        int percent;
        int width, height;
        float zoom;
    } cases[] = {
        { 100, 1280, 840, 1.0f }, { 30, 640, 420, 0.5f }, { 300, 3200, 2100, 2.5f }, { 150, 1920, 1260, 1.5f }
    };
    for (const auto& c : cases)
    {
        settings().setValue("uiZoom", c.percent);
        auto& shell = openEditor();
        EXPECT_EQ(shell.getWidth(), c.width) << c.percent;
        EXPECT_EQ(shell.getHeight(), c.height) << c.percent;
        EXPECT_FLOAT_EQ(shell.getZoom(), c.zoom);
        // The backdrop is scaled by a transform whose x scale equals the zoom, so children keep
        // their 1280 x 840 layout.
        EXPECT_FLOAT_EQ(shell.getBackdrop().getTransform().mat00, c.zoom);
        EXPECT_EQ(settings().getIntValue("uiZoom"), c.percent) << "opening does not rewrite the setting";
        editor.reset();
    }
}

TEST_F(EditorShell, ResizingStoresTheZoomUnlessTheChangeIsTiny)
{
    auto& shell = openEditor();
    // 1920 / 1280 = 1.5, which is stored as 150.
    shell.setSize(1920, 1260);
    EXPECT_EQ(settings().getIntValue("uiZoom"), 150);
    shell.setSize(1925, 1263); // 0.0026 more
    EXPECT_EQ(settings().getIntValue("uiZoom"), 150);
    EXPECT_FLOAT_EQ(shell.getZoom(), 1.5f);
    // 1000 / 1280 = 0.78125, which is stored as 78.
    shell.setSize(1000, 656);
    EXPECT_EQ(settings().getIntValue("uiZoom"), 78);
}

TEST_F(EditorShell, SetZoomClampsAndSizesTheWindow)
{
    auto& shell = openEditor();
    // 0.2 clamps up to the 0.5 minimum and 9.0 down to the 2.5 maximum; 1.25 gives 1280 * 1.25 =
    // 1600 by 840 * 1.25 = 1050.
    shell.setZoom(0.2f);
    EXPECT_EQ(shell.getWidth(), 640);
    EXPECT_EQ(shell.getHeight(), 420);
    shell.setZoom(9.0f);
    EXPECT_EQ(shell.getWidth(), 3200);
    EXPECT_EQ(shell.getHeight(), 2100);
    shell.setZoom(1.25f);
    EXPECT_EQ(shell.getWidth(), 1600);
    EXPECT_EQ(shell.getHeight(), 1050);
    EXPECT_FLOAT_EQ(shell.getZoom(), 1.25f);
}

TEST(WindowZoom, WidthsAndPercents)
{
    // The zoom is the width over 1280, clamped: 320 gives 0.25, which becomes 0.5, and 6400 gives
    // 5, which becomes 2.5.
    EXPECT_FLOAT_EQ(qm::ui::zoomForWidth(320), 0.5f);
    EXPECT_FLOAT_EQ(qm::ui::zoomForWidth(6400), 2.5f);
    EXPECT_FLOAT_EQ(qm::ui::zoomForWidth(1920), 1.5f);
    // 75.5 rounds up to 76.
    EXPECT_EQ(qm::ui::zoomPercent(0.755f), 76);
    // A NaN zoom falls back to the smallest window, 640 wide.
    EXPECT_EQ(qm::ui::windowSizeForZoom(std::nanf("")).width, 640);
}

// One expectation: the parameter values set in order, then whether every control of the group is
// enabled.
struct GroupCase
{
    EnableGroup group;
    std::vector<std::pair<int, float>> settings;
    bool enabled;
};

TEST_F(EditorShell, EnableGroupsFollowTheParameters)
{
    auto& shell = openEditor();
    const std::vector<GroupCase> cases = {
        { EnableGroup::analogOscillator, { { p::aoon, 0 } }, false },
        { EnableGroup::analogOscillator, { { p::aoon, 1 } }, true },
        { EnableGroup::chorus, { { p::chon, 1 } }, true },
        { EnableGroup::chorus, { { p::chon, 0 } }, false },
        { EnableGroup::delay, { { p::dlon, 1 } }, true },
        { EnableGroup::reverb, { { p::rvon, 0 } }, false },
        { EnableGroup::arpeggiator, { { p::arpon, 1 } }, true },
        { EnableGroup::unison, { { p::keymode, 4 } }, true },
        { EnableGroup::unison, { { p::keymode, 3 } }, false },
        { EnableGroup::subWaves, { { p::model, 2 }, { p::submode, 1 } }, true },
        { EnableGroup::subWaves, { { p::model, 2 }, { p::submode, 0 } }, false },
        { EnableGroup::subWaves, { { p::model, 0 }, { p::submode, 2 } }, false },
        { EnableGroup::glide, { { p::glide, 0.4f } }, false },
        { EnableGroup::glide, { { p::glide, 30 } }, true },
    };
    // Parameters are not reset between cases, so each case sets every parameter its group depends
    // on. subWaves, for example, sets model and submode together.
    for (const auto& c : cases)
    {
        for (const auto& s : c.settings)
            set(s.first, s.second);
        shell.updateFromProcessor();
        // An empty group would pass the loop vacuously, hence the assertion first.
        const auto& members = shell.groupMembers(c.group);
        ASSERT_FALSE(members.empty());
        for (auto* m : members)
        {
            EXPECT_EQ(m->isEnabled(), c.enabled) << static_cast<int>(c.group);
            EXPECT_NEAR(m->getAlpha(), c.enabled ? 1.0f : 0.45f, 0.005f); // kept as a byte
        }
    }
}

TEST_F(EditorShell, GroupsHoldTheControlsOfTheirSections)
{
    auto& shell = openEditor();
    // Expected number of controls in each group; a control added to or removed from a section must
    // update this table.
    const std::pair<EnableGroup, size_t> sizes[] = {
        { EnableGroup::analogOscillator, 11 },
        { EnableGroup::chorus, 4 },
        { EnableGroup::delay, 7 },
        { EnableGroup::reverb, 5 },
        { EnableGroup::arpeggiator, 5 },
        { EnableGroup::unison, 2 },
        { EnableGroup::subWaves, 3 },
        { EnableGroup::glide, 1 },
    };
    for (const auto& s : sizes)
        EXPECT_EQ(shell.groupMembers(s.first).size(), s.second) << static_cast<int>(s.first);
}

TEST_F(EditorShell, WavetableListFollowsTheModel)
{
    set(p::model, 1);
    set(p::wt, 31);
    auto& shell = openEditor();
    auto& box = shell.getWavetableBox();
    // 65 entries cover tables 0..64. Each entry's text is a two-digit index, two spaces and the
    // table name, with entry 32 fixed as the drawn user table.
    ASSERT_EQ(box.getNumItems(), 65);
    EXPECT_EQ(box.getItemText(31), "31  " + juce::String(qm::tableName(1, 31)));
    EXPECT_EQ(box.getItemText(32), "32  User (drawn)");
    EXPECT_EQ(box.getItemText(64), "64  " + juce::String(qm::tableName(1, 64)));

    set(p::model, 0);
    shell.updateFromProcessor();
    ASSERT_EQ(box.getNumItems(), 65);
    // Under model 0, entries 30 and 31 are flagged "(not in 2.0)" and carry table 29's name.
    const juce::String last20 = qm::tableName(0, 29);
    EXPECT_EQ(box.getItemText(29), "29  " + last20);
    EXPECT_EQ(box.getItemText(30), "30  (not in 2.0) " + last20);
    EXPECT_EQ(box.getItemText(31), "31  (not in 2.0) " + last20);
    EXPECT_EQ(box.getItemText(5), "05  " + juce::String(qm::tableName(0, 5)));
    // Switching the model changes only the texts: the wt value and the selected entry stay at 31.
    EXPECT_FLOAT_EQ(value(p::wt), 31.0f);
    EXPECT_EQ(box.getSelectedItemIndex(), 31);

    // The entry index is the wt value, so picking entry 40 sets wt to 40.
    box.setSelectedItemIndex(40, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(value(p::wt), 40.0f);
}

TEST_F(EditorShell, WavetableStepsStopAtTheEnds)
{
    auto& shell = openEditor();
    const struct
    {
        float from;
        int delta;
        float to;
    } cases[] = { { 64, +1, 64 }, { 0, -1, 0 }, { 5, +1, 6 }, { 33, -1, 32 } };
    for (const auto& c : cases)
    {
        set(p::wt, c.from);
        shell.stepWavetable(c.delta);
        EXPECT_FLOAT_EQ(value(p::wt), c.to) << c.from << " " << c.delta;
    }
}

TEST_F(EditorShell, HeaderStepsPresetsAndMarksFavourites)
{
    processor->selectPreset(0, 0);
    auto& shell = openEditor();
    const auto& bank = processor->library.banks[0];
    ASSERT_GE(bank.presets.size(), 2u);
    // The header reads: name, six spaces, then "[category  |  bank name]".
    EXPECT_EQ(shell.getPresetNameButton().getButtonText(),
              bank.presets[0].name + "      [" + bank.presets[0].category + "  |  " + bank.name + "]");

    shell.getNextPresetButton().onClick();
    EXPECT_EQ(processor->currentSound().position.index, 1);
    EXPECT_TRUE(shell.getPresetNameButton().getButtonText().startsWith(bank.presets[1].name + "      ["));
    shell.getPrevPresetButton().onClick();
    EXPECT_EQ(processor->currentSound().position.index, 0);

    auto& star = shell.getFavouriteButton();
    // The favourite button shows "+" when the preset is not a favourite and "*" with its toggle on
    // when it is. Each click flips the library's mark for bank 0, preset 0.
    EXPECT_EQ(star.getButtonText(), "+");
    star.onClick();
    EXPECT_TRUE(processor->library.isFavourite(0, 0));
    EXPECT_EQ(star.getButtonText(), "*");
    EXPECT_TRUE(star.getToggleState());
    star.onClick();
    EXPECT_FALSE(processor->library.isFavourite(0, 0));
    EXPECT_EQ(star.getButtonText(), "+");
}

TEST_F(EditorShell, UndoRedoAndCompareFromTheHeaderAndTheKeys)
{
    auto& shell = openEditor();
    // Polled once first so the undo button reflects the empty history.
    shell.updateFromProcessor();
    EXPECT_FALSE(shell.getUndoButton().isEnabled());
    const float cutoff = value(p::cutoff);
    set(p::cutoff, cutoff > 30.0f ? 10.0f : 50.0f); // a gesture, as a knob makes
    const float edited = value(p::cutoff);
    shell.updateFromProcessor();
    EXPECT_TRUE(shell.getUndoButton().isEnabled());
    EXPECT_FALSE(shell.getRedoButton().isEnabled());

    const auto ctrl = juce::ModifierKeys::commandModifier;
    // Command-Z undoes and Command-Shift-Z redoes, and both report the key as handled. The header
    // buttons below do the same.
    EXPECT_TRUE(shell.keyPressed(juce::KeyPress('z', ctrl, 0)));
    EXPECT_FLOAT_EQ(value(p::cutoff), cutoff);
    EXPECT_TRUE(shell.getRedoButton().isEnabled());
    EXPECT_TRUE(shell.keyPressed(juce::KeyPress('z', ctrl | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FLOAT_EQ(value(p::cutoff), edited);
    shell.getUndoButton().onClick();
    EXPECT_FLOAT_EQ(value(p::cutoff), cutoff);
    shell.getRedoButton().onClick();
    EXPECT_FLOAT_EQ(value(p::cutoff), edited);

    EXPECT_TRUE(shell.getSlotButton(0).getToggleState());
    // The copy button names the direction from the slot that plays to the other: "A>B" while slot
    // 0 is active, "B>A" while slot 1 is.
    EXPECT_EQ(shell.getCopySlotButton().getButtonText(), "A>B");
    shell.getSlotButton(1).onClick();
    EXPECT_EQ(processor->getActiveSlot(), 1);
    EXPECT_TRUE(shell.getSlotButton(1).getToggleState());
    EXPECT_EQ(shell.getCopySlotButton().getButtonText(), "B>A");
    // Slot B now moves on to another preset, while slot A keeps its edited cutoff.
    shell.getNextPresetButton().onClick();
    const juce::String b = processor->currentSound().name;
    shell.getSlotButton(0).onClick();
    EXPECT_FLOAT_EQ(value(p::cutoff), edited) << "A as it was left";
    shell.getSlotButton(0).onClick();
    EXPECT_EQ(processor->getActiveSlot(), 0) << "choosing the slot that plays does nothing";
    shell.getSlotButton(1).onClick();
    EXPECT_EQ(processor->currentSound().name, b);
}

TEST_F(EditorShell, HeaderFollowsAPresetChosenElsewhere)
{
    auto& shell = openEditor();
    processor->selectPreset(1, 2);
    // A preset chosen outside the editor shows only after the next poll.
    shell.updateFromProcessor();
    const auto& bank = processor->library.banks[1];
    EXPECT_EQ(shell.getPresetNameButton().getButtonText(),
              bank.presets[2].name + "      [" + bank.presets[2].category + "  |  " + bank.name + "]");
}

TEST_F(EditorShell, InvalidPositionShowsNoBankAndNoMark)
{
    auto& shell = openEditor();
    // A host state from a library that had more banks.
    Preset lost;
    lost.name = "Lost";
    lost.category = "Pad";
    juce::XmlElement state("Quenmora");
    state.setAttribute("version", 1);
    state.setAttribute("preset", writePresetText(lost));
    // Bank 999 and index -4 point at no library entry. The header then shows just name and
    // category, and the favourite mark stays "+".
    state.setAttribute("bank", 999);
    state.setAttribute("index", -4);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary(state, chunk);
    processor->setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
    // Called directly, since the state was loaded behind the editor's back.
    shell.refreshPresetDisplay();
    EXPECT_EQ(shell.getPresetNameButton().getButtonText(), "Lost      [Pad]");
    EXPECT_EQ(shell.getFavouriteButton().getButtonText(), "+");
}

TEST_F(EditorShell, SubCycleViewFollowsTheParametersWithNoVoice)
{
    set(p::submode, 1);
    set(p::wavosc, 50);
    set(p::wavsub, 20);
    auto& shell = openEditor();
    shell.updateFromProcessor();
    // With submode 1, the sub view derives its wave (63) from wavosc 50 and wavsub 20 even though
    // no voice is playing; the oscillator view shows wavosc itself.
    EXPECT_EQ(shell.getSubCycleView().getWave(), 63);
    EXPECT_EQ(shell.getOscCycleView().getWave(), 50);
}

TEST_F(EditorShell, TooltipsSettingSetsTheDelay)
{
    auto& shell = openEditor();
    EXPECT_EQ(shell.getTooltipDelay(), qm::ui::QuenmoraEditor::kTooltipDelayMs);
    // The setting is read on the next poll, which switches between the two delay constants.
    settings().setValue("tooltips", false);
    shell.updateFromProcessor();
    EXPECT_EQ(shell.getTooltipDelay(), qm::ui::QuenmoraEditor::kTooltipsOffDelayMs);
}

TEST_F(EditorShell, WithoutATransientTheSlidersRest)
{
    auto& shell = openEditor();
    shell.updateFromProcessor();
    EXPECT_EQ(shell.getTransientLabel().getText(), "(none - wavetable mode)");
    EXPECT_FALSE(shell.getRootSlider().isEnabled());
    EXPECT_FALSE(shell.getRateSlider().isEnabled());
    // With no transient, both sliders are disabled and the rate slider rests at 22050.
    EXPECT_DOUBLE_EQ(shell.getRateSlider().getValue(), 22050.0);
}

TEST_F(EditorShell, ASoundsMissingTransientIsNamedOnTheTransientLine)
{
    auto& shell = openEditor();
    Preset lost;
    lost.transientRef = "Nowhere/Lost Hit.wav";
    processor->loadPreset(lost);
    shell.updateFromProcessor();
    // The label names only the file part of the missing reference, and the engine is left without
    // a transient.
    EXPECT_EQ(shell.getTransientLabel().getText(), "MISSING: Lost Hit.wav");
    EXPECT_EQ(processor->engine.getTransient(), nullptr);

    // A default preset has no reference and returns the label to the wavetable text.
    processor->loadPreset(Preset());
    shell.updateFromProcessor();
    EXPECT_EQ(shell.getTransientLabel().getText(), "(none - wavetable mode)");
}

TEST_F(EditorShell, LoadedTransientTakesTheSamplesOwnSettings)
{
    auto& shell = openEditor();
    // Root 40 and loop on are set first so the check can show that loading replaces them with the
    // file's own settings.
    processor->setTransientRoot(40); // left from an earlier sound
    processor->setTransientLoopOn(true);
    const auto wav = qm::test::writeSineWav(home.folder().getChildFile("hit.wav"), 1000, 250.0, 67, 32000.0);
    // An empty string from loadTransientReference means success; otherwise it holds the loader's
    // error text.
    ASSERT_EQ(shell.loadTransientReference(wav.getFullPathName()), "");
    shell.updateFromProcessor();
    const auto transient = processor->engine.getTransient();
    ASSERT_NE(transient, nullptr);
    EXPECT_EQ(shell.getTransientLabel().getText(), juce::String(transient->name));
    // Root 67 and rate 32000 come from the file written above, replacing the earlier 40 and
    // loop-on.
    EXPECT_EQ(processor->currentSound().transient.root, 67);
    EXPECT_EQ(processor->currentSound().transient.rate, 32000);
    EXPECT_FALSE(processor->currentSound().transient.loopOn);
    EXPECT_TRUE(shell.getRootSlider().isEnabled());
    EXPECT_DOUBLE_EQ(shell.getRootSlider().getValue(), 67.0);
    EXPECT_DOUBLE_EQ(shell.getRateSlider().getValue(), 32000.0);
    EXPECT_FALSE(shell.getLoopButton().getToggleState());

    // LOOP on a sample without loop points loops its second half.
    shell.getLoopButton().setToggleState(true, juce::dontSendNotification);
    shell.getLoopButton().onClick();
    EXPECT_EQ(processor->currentSound().transient.loopStart, 500);
    EXPECT_EQ(processor->currentSound().transient.loopEnd, 1000);
    const auto looped = processor->engine.getTransient();
    EXPECT_TRUE(looped->loopOn);
    EXPECT_EQ(looped->loopStart, 500);
    EXPECT_EQ(looped->loopEnd, 1000);

    // Off and on again keeps the loop it has.
    shell.setLoop(false);
    EXPECT_FALSE(processor->engine.getTransient()->loopOn);
    // New loop points are set while the loop is off; turning it on keeps 100 rather than
    // recomputing the second half.
    processor->setTransientLoop(100, 1000, false);
    shell.setLoop(true);
    EXPECT_EQ(processor->engine.getTransient()->loopStart, 100);

    // Clearing the transient also resets the loop button.
    processor->clearTransient();
    shell.updateFromProcessor();
    EXPECT_EQ(shell.getTransientLabel().getText(), "(none - wavetable mode)");
    EXPECT_FALSE(shell.getLoopButton().getToggleState());
}

TEST_F(EditorShell, TransientSlidersSetRootAndRate)
{
    auto& shell = openEditor();
    const auto wav = qm::test::writeSineWav(home.folder().getChildFile("tone.wav"), 2000, 250.0, 60, 32000.0);
    ASSERT_EQ(shell.loadTransientReference(wav.getFullPathName()), "");
    // Each slider sets both the stored sound and the engine's live transient.
    shell.getRootSlider().setValue(72, juce::sendNotificationSync);
    shell.getRateSlider().setValue(11025, juce::sendNotificationSync);
    EXPECT_EQ(processor->currentSound().transient.root, 72);
    EXPECT_EQ(processor->currentSound().transient.rate, 11025);
    EXPECT_EQ(processor->engine.getTransient()->rootKey, 72);
    EXPECT_EQ(processor->engine.getTransient()->sampleRate, 11025);
    // The rate knob has 22050 at the middle of its travel.
    EXPECT_NEAR(shell.getRateSlider().valueToProportionOfLength(22050.0), 0.5, 1e-6);
}

TEST_F(EditorShell, TransientSlidersShowKeyAndRateWhileHoveredOrTurned)
{
    auto& shell = openEditor();
    const auto wav = qm::test::writeSineWav(home.folder().getChildFile("tone.wav"), 2000, 250.0, 60, 32000.0);
    ASSERT_EQ(shell.loadTransientReference(wav.getFullPathName()), "");
    shell.updateFromProcessor();
    auto& root = shell.getRootSlider();
    auto& rate = shell.getRateSlider();
    EXPECT_EQ(shell.getRootCaption().getText(), "ROOT");
    // While hovered, the root caption shows the note name: 60 reads "C4" and 73 reads "C#5". On
    // leaving, it returns to "ROOT".
    root.mouseEnter(qm::test::mouseAt(root, 20.0f, 20.0f));
    EXPECT_EQ(shell.getRootCaption().getText(), "C4");
    root.setValue(73, juce::sendNotificationSync);
    EXPECT_EQ(shell.getRootCaption().getText(), "C#5");
    root.mouseExit(qm::test::mouseAt(root, 60.0f, 20.0f));
    EXPECT_EQ(shell.getRootCaption().getText(), "ROOT");

    rate.mouseEnter(qm::test::mouseAt(rate, 20.0f, 20.0f));
    // Hovering the rate slider changes only its own caption; the root caption stays "ROOT".
    rate.setValue(11025, juce::sendNotificationSync);
    EXPECT_EQ(shell.getRateCaption().getText(), "11025 Hz");
    EXPECT_EQ(shell.getRootCaption().getText(), "ROOT");
}

TEST_F(EditorShell, ZoomStaysInsideTheScreensUsableArea)
{
    // A 1600 x 1000 screen: at most (1000 - 48) / 840 of the canvas, frame included.
    qm::ui::overrideUsableScreenArea(juce::Rectangle<int>(0, 0, 1600, 1000));
    const float limit = 952.0f / 840.0f;
    EXPECT_FLOAT_EQ(qm::ui::zoomLimitForArea({ 0, 0, 1600, 1000 }), limit);
    // Areas too small for the minimum give 0.5; an empty area gives the 2.5 maximum.
    EXPECT_FLOAT_EQ(qm::ui::zoomLimitForArea({ 0, 0, 600, 400 }), 0.5f);
    EXPECT_FLOAT_EQ(qm::ui::zoomLimitForArea({}), 2.5f);

    settings().setValue("uiZoom", 250); // stored on a larger screen
    auto& shell = openEditor();
    // A stored 250% is clamped to the screen limit of about 1.133.
    EXPECT_FLOAT_EQ(shell.getZoom(), limit);
    EXPECT_LE(shell.getHeight(), 1000 - 48);
    shell.getOptionsOverlay().getSizeBox().setSelectedId(175, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(shell.getZoom(), limit);
    // Picking 175% still yields the limit, and the stored value is that zoom as a percent, 113.
    EXPECT_EQ(settings().getIntValue("uiZoom"), 113) << "what the window got is stored";
    shell.getOptionsOverlay().getSizeBox().setSelectedId(90, juce::sendNotificationSync);
    // 90% fits the screen, so the width is 1280 * 0.9 = 1152.
    EXPECT_EQ(shell.getWidth(), 1152);
}

TEST(WtbEntries, ReferenceIsTheDiskAndTheEntrysFirstWord)
{
    const juce::File disk("/samples/Vol 1.wtb");
    // The reference is the disk path, "#" and the entry text up to its first space; a one-word
    // entry is used whole.
    EXPECT_EQ(qm::ui::QuenmoraEditor::wtbEntryReference(disk, "T01  Soft Bell C3"), "/samples/Vol 1.wtb#T01");
    EXPECT_EQ(qm::ui::QuenmoraEditor::wtbEntryReference(disk, "T12"), "/samples/Vol 1.wtb#T12");
}

TEST_F(EditorShell, AMissingTransientReportsTheLoadersText)
{
    auto& shell = openEditor();
    const auto error = shell.loadTransientReference(home.folder().getChildFile("absent.wav").getFullPathName());
    EXPECT_TRUE(error.isNotEmpty());
    EXPECT_EQ(processor->engine.getTransient(), nullptr);
}

TEST_F(EditorShell, OverlaysStartHiddenAndShowFromTheirButtons)
{
    auto& shell = openEditor();
    juce::Component* pages[] = { &shell.getBrowserOverlay(), &shell.getOptionsOverlay(), &shell.getAboutOverlay(),
                                 &shell.getDrawOverlay() };
    for (auto* page : pages)
    {
        EXPECT_FALSE(page->isVisible());
        // Every page covers the whole canvas and sits on the backdrop, so it scales with the zoom.
        EXPECT_EQ(page->getBounds(), juce::Rectangle<int>(0, 0, 1280, 840));
        EXPECT_EQ(page->getParentComponent(), &shell.getBackdrop());
    }
    shell.getBrowseButton().onClick();
    EXPECT_TRUE(shell.getBrowserOverlay().isVisible());
    shell.getBrowserOverlay().setVisible(false);
    // The preset name opens the browser too, not only the browse button.
    shell.getPresetNameButton().onClick();
    EXPECT_TRUE(shell.getBrowserOverlay().isVisible());
    shell.showAbout();
    EXPECT_TRUE(shell.getAboutOverlay().isVisible());
    // A shown page becomes the backdrop's last child, so it draws above the others.
    EXPECT_EQ(shell.getBackdrop().getChildren().getLast(), &shell.getAboutOverlay()) << "brought to the front";
}

TEST_F(EditorShell, EscapeClosesThePageInFront)
{
    auto& shell = openEditor();
    const auto escape = juce::KeyPress(juce::KeyPress::escapeKey);
    qm::ui::Overlay* pages[] = { &shell.getBrowserOverlay(), &shell.getOptionsOverlay(), &shell.getAboutOverlay(),
                                 &shell.getDrawOverlay() };
    for (auto* page : pages)
    {
        // From the page itself (the focus inside it)...
        page->open();
        // Keys other than Escape are not consumed, so they reach the page's controls or the host.
        EXPECT_FALSE(page->keyPressed(juce::KeyPress('a'))) << page->getPageTitle();
        EXPECT_TRUE(page->keyPressed(escape)) << page->getPageTitle();
        EXPECT_FALSE(page->isVisible()) << page->getPageTitle();
        // ...and from the editor (the focus on a control of the panel).
        page->open();
        EXPECT_TRUE(shell.keyPressed(escape)) << page->getPageTitle();
        EXPECT_FALSE(page->isVisible()) << page->getPageTitle();
    }
    // With About opened after Options, About is in front and the first Escape closes only it.
    shell.showOptions();
    shell.showAbout();
    EXPECT_TRUE(shell.keyPressed(escape));
    EXPECT_FALSE(shell.getAboutOverlay().isVisible());
    EXPECT_TRUE(shell.getOptionsOverlay().isVisible()) << "one Escape, one page";
    EXPECT_TRUE(shell.keyPressed(escape));
    // With no page open, Escape is not consumed and passes on.
    EXPECT_FALSE(shell.keyPressed(escape)) << "nothing left to close: the key goes on to the host";
}

TEST_F(EditorShell, HeaderKeepsALongNameOnOneLine)
{
    auto& shell = openEditor();
    auto& header = shell.getPresetNameButton();
    const juce::String name = "A Very Long Preset Name Of Forty Letters";
    ASSERT_EQ(name.length(), 40);
    header.setPreset(name, "Pad", "Factory 1984");
    const juce::Font font = shell.getLookAndFeel().getTextButtonFont(header, header.getHeight());
    // The text width is the button width less its inset on both sides.
    const float width = static_cast<float>(header.getWidth() - 2 * qm::ui::PresetNameButton::kTextInset);
    const juce::String shown = header.shownText(font, width);
    EXPECT_LE(font.getStringWidthFloat(shown), width);
    EXPECT_TRUE(shown.startsWith("A Very Long")) << shown;
    // The preset name is elided with "..." and the bracketed category and bank are always kept.
    // The tooltip holds the full text.
    EXPECT_TRUE(shown.endsWith("...      [Pad  |  Factory 1984]")) << shown;
    EXPECT_EQ(header.getTooltip(), name + "      [Pad  |  Factory 1984]");
    header.setPreset("Short", "Pad", "Factory 1984");
    EXPECT_EQ(header.shownText(font, width), "Short      [Pad  |  Factory 1984]");
    // When even one letter cannot fit, only the ellipsis remains.
    EXPECT_EQ(qm::ui::elided("Whatever", font, 1.0f), "...");
}

TEST_F(EditorShell, DrawButtonCopiesTheUserWavetable)
{
    auto& shell = openEditor();
    qm::UserWave nines;
    nines.fill(9);
    processor->setUserWave(nines);
    // Opening the draw page copies the processor's user wave into its keys.
    shell.showDrawOverlay();
    const auto& keys = shell.getDrawOverlay().getKeys();
    EXPECT_TRUE(std::all_of(keys.begin(), keys.end(), [](int8_t v) { return v == 9; }));

    set(p::wt, 5);
    // useUserTable switches wt to 32, the drawn table; the box text follows after the next poll.
    shell.getDrawOverlay().useUserTable();
    shell.updateFromProcessor();
    EXPECT_FLOAT_EQ(value(p::wt), 32.0f);
    EXPECT_EQ(shell.getWavetableBox().getText(), "32  User (drawn)");
}

TEST_F(EditorShell, ProcessorMakesThisEditor)
{
    std::unique_ptr<juce::AudioProcessorEditor> window(processor->createEditor());
    // createEditor must return this editor type, and hasEditor must agree.
    EXPECT_NE(dynamic_cast<qm::ui::QuenmoraEditor*>(window.get()), nullptr);
    EXPECT_TRUE(processor->hasEditor());
}

} // namespace

} // namespace qm::test
