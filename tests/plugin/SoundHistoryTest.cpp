// Undo and redo of the player's edits, and the A/B compare slots, on the
// processor as the editor drives it (gestures) and as a host does (none).
#include "library/PresetText.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

namespace p = qm::param;

// Uses the full processor, so each test starts from the library's bank 0, preset 0, as
// APresetLoadIsOneStepWithItsName shows.
class History : public ::testing::Test
{
protected:
    // Rows index paramDefs, and the p:: constants are such rows. The parameter is then found by
    // its id.
    juce::RangedAudioParameter& parameter(int row) { return *processor.parameters.getParameter(paramDefs[row].id); }
    // Reads back in plain units, so checks compare directly with what drag and automate wrote.
    float value(int row) { return parameter(row).convertFrom0to1(parameter(row).getValue()); }

    // A knob drag in the editor: one gesture through several values.
    void drag(int row, std::initializer_list<float> values)
    {
        auto& knob = parameter(row);
        // The begin/end pair makes the history record the whole drag as one step, however many
        // values it passes.
        knob.beginChangeGesture();
        for (float v : values)
            knob.setValueNotifyingHost(knob.convertTo0to1(v));
        knob.endChangeGesture();
    }

    // Host automation: values without a gesture.
    void automate(int row, float v) { parameter(row).setValueNotifyingHost(parameter(row).convertTo0to1(v)); }

    SoundHistory& history() { return processor.getHistory(); }

    // Declared before processor, so it is built before the processor and destroyed after it.
    qm::test::ScopedHome home; // before the processor: it scans the user folder
    QuenmoraProcessor processor;
};

TEST_F(History, ANewInstanceHasNothingToUndo)
{
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(history().canRedo());
}

TEST_F(History, ADragIsOneStepAndAutomationIsNone)
{
    const float cutoff = value(p::cutoff);
    drag(p::cutoff, { 10.0f, 20.0f, 30.0f });
    // Host automation without a gesture adds no step. After the one undo, nothing is left to undo.
    automate(p::emph, 40.0f);
    ASSERT_TRUE(history().canUndo());

    EXPECT_TRUE(history().undo());
    EXPECT_FLOAT_EQ(value(p::cutoff), cutoff) << "the whole drag, in one step";
    EXPECT_FLOAT_EQ(value(p::emph), 40.0f) << "what automation moved stays";
    EXPECT_FALSE(history().canUndo());

    EXPECT_TRUE(history().redo());
    EXPECT_FLOAT_EQ(value(p::cutoff), 30.0f);
    EXPECT_FLOAT_EQ(value(p::emph), 40.0f);
}

TEST_F(History, AGestureThatEndsWhereItBeganIsNoStep)
{
    const float cutoff = value(p::cutoff);
    // The drag ends on its start value, so there is no net change and no step.
    drag(p::cutoff, { cutoff + 5.0f, cutoff });
    EXPECT_FALSE(history().canUndo());
}

TEST_F(History, APresetLoadIsOneStepWithItsName)
{
    const juce::String first = processor.currentSound().name;
    drag(p::cutoff, { 12.0f });
    // The preset load is one step, on top of the drag's step.
    processor.selectPreset(0, 5);
    const juce::String fifth = processor.currentSound().name;
    ASSERT_NE(fifth, first);

    // The first undo returns to the edited sound at position {0, 0}, keeping cutoff 12. The second
    // undo removes the drag.
    history().undo();
    EXPECT_EQ(processor.currentSound().name, first);
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { 0, 0 }));
    EXPECT_FLOAT_EQ(value(p::cutoff), 12.0f) << "back to the edited sound, not the stored preset";
    history().undo();
    // Compares the serialised text, so every stored field of the sound must match preset 0.
    EXPECT_EQ(writePresetText(processor.makeCurrentPreset()), writePresetText(processor.library.banks[0].presets[0]));
    history().redo();
    history().redo();
    EXPECT_EQ(processor.currentSound().name, fifth);
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { 0, 5 }));
}

TEST_F(History, TheHistoryIsBoundedAndAHostRestoreStartsAnew)
{
    // The drags alternate between 20 and 30, so each one changes the value and records a step. The
    // 20 extra steps push the oldest ones out, and undo stops after kMaxSteps.
    for (int i = 0; i < SoundHistory::kMaxSteps + 20; ++i)
        drag(p::cutoff, { static_cast<float>(i % 2 == 0 ? 20 : 30) });
    int undone = 0;
    while (history().undo())
        ++undone;
    EXPECT_EQ(undone, SoundHistory::kMaxSteps);

    juce::MemoryBlock state;
    processor.getStateInformation(state);
    // A host restore clears both the undo list and the redo list.
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(history().canRedo());
}

TEST_F(History, SlotsCompareTwoSoundsAndTravelWithTheHostState)
{
    processor.selectPreset(0, 3);
    drag(p::cutoff, { 15.0f });
    const juce::String a = writePresetText(processor.makeCurrentPreset());

    // The first switch fills B with a copy of A.
    processor.switchSlot(); // B starts as a copy of A
    EXPECT_EQ(processor.getActiveSlot(), 1);
    EXPECT_EQ(writePresetText(processor.makeCurrentPreset()), a);
    processor.selectPreset(0, 7);
    const juce::String b = writePresetText(processor.makeCurrentPreset());
    ASSERT_NE(a, b);

    processor.switchSlot();
    EXPECT_EQ(processor.getActiveSlot(), 0);
    EXPECT_EQ(writePresetText(processor.makeCurrentPreset()), a);
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { 0, 3 }));

    // The project reopens in another instance with both slots as they were.
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    QuenmoraProcessor reopened;
    // The state chunk carries both slots and which one is active.
    reopened.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(reopened.getActiveSlot(), 0);
    EXPECT_EQ(writePresetText(reopened.makeCurrentPreset()), a);
    reopened.switchSlot();
    EXPECT_EQ(writePresetText(reopened.makeCurrentPreset()), b);
    EXPECT_EQ(reopened.currentSound().position, (LibraryPosition { 0, 7 }));

    // Switching is a step of its own; copying overwrites the other slot.
    history().undo();
    EXPECT_EQ(processor.getActiveSlot(), 1);
    EXPECT_EQ(writePresetText(processor.makeCurrentPreset()), b);
    // Writes B into A, so after the switch the same sound plays.
    processor.copySlotToOther();
    processor.switchSlot();
    EXPECT_EQ(writePresetText(processor.makeCurrentPreset()), b);
}

TEST_F(History, TransientAndDrawnWaveChangesAreSteps)
{
    UserWave wave {};
    wave.fill(40);
    processor.setUserWave(wave);
    EXPECT_TRUE(processor.currentSound().hasUserWave);
    // Each change is its own step, and undo takes them back newest first.
    processor.setTransientRoot(48);
    history().undo();
    EXPECT_NE(processor.currentSound().transient.root, 48);
    history().undo();
    EXPECT_FALSE(processor.currentSound().hasUserWave);
    history().redo();
    EXPECT_TRUE(processor.currentSound().hasUserWave);
    EXPECT_EQ(processor.currentSound().userWave, wave);
}

} // namespace

} // namespace qm::test
