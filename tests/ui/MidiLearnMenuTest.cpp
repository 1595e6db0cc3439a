// MIDI learn in the editor: every parameter control is reachable by the
// right-button menu, the menu starts and stops learning, assigned controls
// name their controller in the tooltip, and the options page lists and
// forgets the assignments.
#include "EditorTestSupport.h"
#include "UiTestSupport.h"

#include "plugin/MidiLearn.h"
#include "ui/controls/Choice.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Segmented.h"
#include "ui/controls/Toggle.h"
#include "ui/editor/MidiLearnMenu.h"
#include "ui/matrix/MatrixView.h"
#include "ui/overlays/MidiLearnSection.h"

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::ui::MidiLearnMenu;

// Opens the whole editor so that the learn menu, the controls and the options page all share one
// processor.
class MidiLearnEditor : public EditorFixture
{
protected:
    MidiLearn& learn() { return processor->getMidiLearn(); }

    // Sends one CC on channel 1 through processBlock, then applies the pending learn result at
    // once, so the test sees the assignment without waiting.
    void controller(int number, int value)
    {
        juce::AudioBuffer<float> buffer(2, 64);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::controllerEvent(1, number, value), 0);
        processor->processBlock(buffer, midi);
        learn().applyPending(); // what the timer does
    }

    // Section headers are left out. With enabledOnly set, disabled items are left out too.
    static juce::StringArray itemTexts(const juce::PopupMenu& menu, bool enabledOnly = false)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (!it.getItem().isSectionHeader && (!enabledOnly || it.getItem().isEnabled))
                texts.add(it.getItem().text);
        return texts;
    }

    // Walks depth-first: each child is visited, then its own children. The parent itself is not
    // visited.
    template <typename Visit> static void forEachDescendant(juce::Component& parent, Visit&& visit)
    {
        for (auto* child : parent.getChildren())
        {
            visit(*child);
            forEachDescendant(*child, visit);
        }
    }
};

// Knobs, switches and selectors all lead the menu to their own row.
TEST_F(MidiLearnEditor, EveryParameterControlIsMarkedWithItsRow)
{
    // A knob carries its row on its inner slider; switches and selectors carry it on themselves.
    // The lower bounds on the counts catch a walk that missed most of the editor. The wavetable
    // box maps to wt, and the undo button, which is not a parameter, maps to -1.
    auto& shell = openEditor();
    int knobs = 0, others = 0;
    forEachDescendant(shell.getBackdrop(), [&](juce::Component& c) {
        if (auto* knob = dynamic_cast<qm::ui::Knob*>(&c))
        {
            ++knobs;
            EXPECT_EQ(qm::ui::parameterRowAt(&knob->getSlider()), knob->getParamIndex());
        }
        else if (dynamic_cast<qm::ui::Toggle*>(&c) != nullptr || dynamic_cast<qm::ui::Choice*>(&c) != nullptr
                 || dynamic_cast<qm::ui::Segmented*>(&c) != nullptr)
        {
            ++others;
            EXPECT_GE(qm::ui::parameterRowAt(&c), 0) << c.getName();
        }
    });
    EXPECT_GT(knobs, 50);
    EXPECT_GT(others, 20);
    EXPECT_EQ(qm::ui::parameterRowAt(&shell.getWavetableBox()), p::wt);
    EXPECT_EQ(qm::ui::parameterRowAt(&shell.getUndoButton()), -1);
}

// This follows one learn from start to finish. The idle menu offers only "Learn MIDI CC". Choosing
// it starts learning cutoff and shows a notice, and the item turns into "Stop learning". CC 64
// then claims the row, and the menu offers both learning again and forgetting that CC.
TEST_F(MidiLearnEditor, TheMenuLearnsAndForgetsAndTheTooltipNamesTheController)
{
    auto& shell = openEditor();
    auto& menu = shell.getMidiLearnMenu();
    EXPECT_EQ(itemTexts(menu.menuFor(p::cutoff), true), juce::StringArray({ "Learn MIDI CC" }));
    EXPECT_FALSE(menu.isVisible());

    menu.choose(p::cutoff, MidiLearnMenu::learnItem);
    EXPECT_EQ(learn().learningRow(), p::cutoff);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.getNotice().contains("Cutoff")) << menu.getNotice();
    EXPECT_EQ(itemTexts(menu.menuFor(p::cutoff), true), juce::StringArray({ "Stop learning" }));

    controller(64, 127);
    menu.refresh();
    EXPECT_EQ(menu.getNotice(), "CC 64 (sustain pedal) now moves Cutoff instead of the sustain pedal.");
    EXPECT_EQ(itemTexts(menu.menuFor(p::cutoff), true),
              juce::StringArray({ "Learn MIDI CC", "Forget MIDI CC (CC 64)" }));

    qm::ui::Knob* cutoff = nullptr;
    forEachDescendant(shell.getBackdrop(), [&](juce::Component& c) {
        if (auto* knob = dynamic_cast<qm::ui::Knob*>(&c); knob != nullptr && knob->getParamIndex() == p::cutoff)
            cutoff = knob;
    });
    ASSERT_NE(cutoff, nullptr);
    // The tooltip's first line, before the appended "\nMIDI: CC 64", must be all that remains once
    // the controller is forgotten.
    const juce::String base = cutoff->getSlider().getTooltip().upToFirstOccurrenceOf("\n", false, false);
    EXPECT_TRUE(cutoff->getSlider().getTooltip().endsWith("\nMIDI: CC 64"));

    menu.choose(p::cutoff, MidiLearnMenu::forgetItem);
    EXPECT_EQ(learn().controllerOf(p::cutoff), -1);
    EXPECT_EQ(cutoff->getSlider().getTooltip(), base);
}

// A right-button press is the menu's: the switch, the selector and the knob
// keep their values.
TEST_F(MidiLearnEditor, TheRightButtonLeavesTheControlsAlone)
{
    // Every press below uses the right button, which must leave each control's value unchanged.
    // This includes the third selector segment at x 140 and a 30-pixel upward knob drag.
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    qm::ui::Segmented selector(processor->parameters, p::bits, { "8-BIT", "12-BIT", "CLEAN" });
    selector.setSize(150, 22);
    const float bits = value(p::bits);
    selector.mouseDown(mouseAt(selector, 140.0f, 10.0f, right));
    EXPECT_EQ(value(p::bits), bits);

    qm::ui::Toggle toggle(processor->parameters, p::vintage, "VINTAGE");
    toggle.setSize(100, 22);
    const float vintage = value(p::vintage);
    toggle.mouseDown(mouseAt(toggle, 10.0f, 10.0f, right));
    toggle.mouseUp(mouseAt(toggle, 10.0f, 10.0f, right));
    EXPECT_EQ(value(p::vintage), vintage);

    qm::ui::Knob knob(processor->parameters, p::cutoff, "CUTOFF", false);
    knob.setSize(60, 70);
    knob.useEditorDragFeel();
    auto& slider = knob.getSlider();
    const float cutoff = value(p::cutoff);
    slider.mouseDown(mouseAt(slider, 30.0f, 30.0f, right));
    slider.mouseDrag(mouseAt(slider, 30.0f, 0.0f, right, 1, { 30.0f, 30.0f }));
    slider.mouseUp(mouseAt(slider, 30.0f, 0.0f, right, 1, { 30.0f, 30.0f }));
    EXPECT_EQ(value(p::cutoff), cutoff);

    // A matrix cell: a plain click would switch it on or off.
    qm::ui::MatrixView matrix(*processor);
    matrix.setSize(354, 184);
    juce::Point<int> at { -1, -1 };
    // Scans in 4-pixel steps for the first point over a cell with a parameter, then presses 4
    // pixels further right and down.
    for (int y = 0; y < matrix.getHeight() && at.x < 0; y += 4)
        for (int x = 0; x < matrix.getWidth() && at.x < 0; x += 4)
            if (matrix.cellAt(x, y).param >= 0)
                at = { x + 4, y + 4 };
    ASSERT_GE(at.x, 0);
    const int row = matrix.cellAt(at.x, at.y).param;
    const float amount = value(row);
    matrix.mouseDown(mouseAt(matrix, static_cast<float>(at.x), static_cast<float>(at.y), right));
    matrix.mouseUp(mouseAt(matrix, static_cast<float>(at.x), static_cast<float>(at.y), right));
    EXPECT_EQ(value(row), amount);
}

// The list is sorted by controller number, so CC 7 comes before CC 74 even though 74 was given
// first. Forgetting row 1 drops CC 74 and rewrites the "midiLearn" setting with what remains.
// Forget All empties both the list and the setting, and it stays disabled while the list is empty.
TEST_F(MidiLearnEditor, TheOptionsPageListsAndForgetsTheAssignments)
{
    auto& shell = openEditor();
    auto& section = shell.getOptionsOverlay().getMidiLearnSection();
    EXPECT_TRUE(section.lines().isEmpty());
    EXPECT_FALSE(section.getForgetAllButton().isEnabled());

    learn().setAssignments(readControllerAssignments("74:cutoff 7:volume"));
    section.refresh();
    EXPECT_EQ(section.lines(), juce::StringArray({ "CC 7   Volume", "CC 74   Cutoff" }));

    section.getList().selectRow(1);
    section.getForgetButton().onClick();
    EXPECT_EQ(section.lines(), juce::StringArray({ "CC 7   Volume" }));
    EXPECT_EQ(settings().getValue("midiLearn"), "7:volume"); // the player's defaults follow

    section.getForgetAllButton().onClick();
    EXPECT_TRUE(section.lines().isEmpty());
    EXPECT_TRUE(learn().assignments().empty());
    EXPECT_EQ(settings().getValue("midiLearn"), "");
}

} // namespace

} // namespace qm::test
