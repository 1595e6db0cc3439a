// MIDI learn: the text form of the assignments, learning the next controller,
// what a learned controller does to the engine and the tree and when, and
// where the assignments are kept (host state, the player's defaults).
#include "plugin/MidiLearn.h"
#include "plugin/ControllerMap.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineProbe.h"
#include "tests/support/InitialSoundProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qm::test {

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 256;

juce::MidiMessage cc(int controller, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent(channel, controller, value);
}

class MidiLearnTest : public ::testing::Test
{
protected:
    MidiLearnTest()
    {
        processor = std::make_unique<InitialSoundProcessor>();
        processor->setPlayConfigDetails(0, 2, kRate, kBlock);
        processor->prepareToPlay(kRate, kBlock);
    }

    MidiLearn& learn() { return processor->getMidiLearn(); }

    void play(std::initializer_list<std::pair<juce::MidiMessage, int>> events, int samples = kBlock)
    {
        juce::AudioBuffer<float> buffer(2, samples);
        juce::MidiBuffer midi;
        for (const auto& [message, position] : events)
            midi.addEvent(message, position);
        processor->processBlock(buffer, midi);
    }

    float tree(int row) { return processor->parameters.getRawParameterValue(paramDefs[row].id)->load(); }
    float slot(int row) const { return processor->engine.params[row]; }

    ScopedHome home; // before the processor: it reads the player's defaults
    std::unique_ptr<InitialSoundProcessor> processor;
};

TEST(ControllerMapText, ReadsGoodEntriesAndSkipsDamagedOnes)
{
    struct Case
    {
        const char* text;
        const char* expected; // written back
    };
    const Case cases[] = {
        { "", "" },
        { "74:cutoff", "74:cutoff" },
        { "21:volume 1:cutoff", "1:cutoff 21:volume" },      // sorted by controller
        { "0:wt 119:emph", "0:wt 119:emph" },                // both ends of the learnable range
        { "120:cutoff 127:volume 128:wt -1:emph", "" },      // mode messages and out of range
        { "x:cutoff 7: :volume 7 7:nosuch 7:cutoff:1", "" }, // not CC:ID
        { "7:cutoff 8:cutoff 7:volume", "7:cutoff" },        // a second use of a row or a controller
        { "  007:volume\t\n9:emph ", "7:volume 9:emph" },    // spacing and leading zeros
        { "1234:cutoff 5:volume", "5:volume" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeControllerAssignments(readControllerAssignments(c.text)), juce::String(c.expected)) << c.text;
}

TEST(ControllerMapText, OverridesOfTheInstrumentsOwnControllersAreSaid)
{
    const struct
    {
        int controller;
        const char* notice;
    } cases[] = {
        { 1, "CC 1 (mod wheel) now moves Cutoff instead of the mod wheel." },
        { 64, "CC 64 (sustain pedal) now moves Cutoff instead of the sustain pedal." },
        { 74, "CC 74 (MPE slide) now moves Cutoff instead of the MPE slide." },
        { 21, "CC 21 now moves Cutoff." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(assignmentNotice(c.controller, param::cutoff), juce::String(c.notice));
}

// The next learnable controller is taken, on the audio thread; notes and
// channel mode messages (a host's stop) are not; learning again moves the
// row to the new controller.
TEST_F(MidiLearnTest, LearningTakesTheNextController)
{
    learn().startLearning(param::cutoff);
    play({ { juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0 }, { cc(123, 0), 5 } });
    EXPECT_EQ(learn().learningRow(), param::cutoff);
    EXPECT_EQ(learn().controllerOf(param::cutoff), -1);

    play({ { cc(21, 0), 10 }, { cc(22, 127), 20 } });
    EXPECT_EQ(learn().learningRow(), -1);
    EXPECT_EQ(learn().controllerOf(param::cutoff), 21);
    EXPECT_EQ(writeControllerAssignments(learn().assignments()), "21:cutoff");
    learn().applyPending();
    EXPECT_EQ(learn().lastNotice(), "CC 21 now moves Cutoff.");

    learn().startLearning(param::cutoff);
    play({ { cc(1, 64), 0 } });
    learn().applyPending();
    EXPECT_EQ(writeControllerAssignments(learn().assignments()), "1:cutoff");
    EXPECT_EQ(learn().lastNotice(), "CC 1 (mod wheel) now moves Cutoff instead of the mod wheel.");
    EXPECT_EQ(learn().noticeCount(), 2);
}

// CC 0..127 covers the row's whole range; the engine has the value from the
// controller's sample on, and the tree the very same value once the message
// thread applied it.
TEST_F(MidiLearnTest, ControllersCoverTheRangeAndTheTreeFollowsExactly)
{
    const int rows[] = { param::cutoff, param::volume, param::wt, param::keymode, param::vintage, param::dltime };
    const int values[] = { 0, 1, 63, 64, 100, 127 };
    constexpr int kController = 20;
    for (const int row : rows)
    {
        learn().setAssignments({ { kController, row } });
        const auto& def = paramDefs[row];
        for (const int value : values)
        {
            play({ { cc(kController, value), 0 } });
            const float engineValue = slot(row);
            learn().applyPending();
            EXPECT_EQ(tree(row), engineValue) << def.id << " " << value;
            if (value == 0)
            {
                EXPECT_EQ(engineValue, def.min) << def.id;
            }
            if (value == 127)
            {
                EXPECT_EQ(engineValue, def.max) << def.id;
            }
        }
    }
}

// The slot changes at the event, not at the block's start, and stays over
// the next block's snapshot until the tree has it.
TEST_F(MidiLearnTest, TheEngineHasTheValueFromTheControllersSampleOn)
{
    learn().setAssignments({ { 21, param::cutoff } });
    play({ { cc(21, 0), 100 } });
    EXPECT_EQ(slot(param::cutoff), 0.0f);
    EXPECT_EQ(tree(param::cutoff), 40.0f); // not yet
    play({});
    EXPECT_EQ(slot(param::cutoff), 0.0f); // not undone by the block's snapshot
    learn().applyPending();
    EXPECT_EQ(tree(param::cutoff), 0.0f);
    play({});
    EXPECT_EQ(slot(param::cutoff), 0.0f);
}

// The moves of one controller movement are one gesture: the host records a
// touch, and undo takes the whole movement back.
TEST_F(MidiLearnTest, AMovementIsOneUndoStep)
{
    learn().setAssignments({ { 21, param::cutoff } });
    for (const int value : { 10, 20, 30 })
    {
        play({ { cc(21, value), 0 } });
        learn().applyPending();
    }
    learn().endGestures(); // the controller rests
    EXPECT_NEAR(tree(param::cutoff), 30.0f * 63.0f / 127.0f, 0.001f);
    ASSERT_TRUE(processor->getHistory().undo());
    EXPECT_EQ(tree(param::cutoff), 40.0f);
    EXPECT_FALSE(processor->getHistory().canUndo());
}

// A learned controller is consumed: the mod wheel it overrides stays still.
// One on another channel than the instance's is left alone.
TEST_F(MidiLearnTest, ALearnedControllerReplacesItsOwnMeaning)
{
    learn().setAssignments({ { 1, param::cutoff } });
    play({ { cc(1, 127), 0 } });
    EXPECT_EQ(EngineProbe(processor->engine).modWheel(), 0);
    EXPECT_EQ(slot(param::cutoff), 63.0f);

    processor->setMidiChannel(2);
    play({ { cc(1, 0, 1), 0 } });
    EXPECT_EQ(slot(param::cutoff), 63.0f);
    play({ { cc(1, 0, 2), 0 } });
    EXPECT_EQ(slot(param::cutoff), 0.0f);
}

TEST_F(MidiLearnTest, LearnedControllersDoNotAllocateOnTheAudioThread)
{
    learn().setAssignments(readControllerAssignments("21:cutoff 22:volume 1:emph"));
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize(4096);
    processor->processBlock(buffer, midi);
    ScopedAllocationCounter counter;
    for (int i = 0; i < 40; ++i)
    {
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 3);
        midi.addEvent(cc(21, i * 3), 17);
        midi.addEvent(cc(22, 127 - i), 100);
        midi.addEvent(cc(1, i), 200);
        processor->processBlock(buffer, midi);
    }
    EXPECT_EQ(counter.count(), 0);
}

// Two learned controllers come back exactly with the host state; a state of
// before (no assignments kept) has none, and damaged entries are skipped.
TEST_F(MidiLearnTest, TheHostStateKeepsTheAssignments)
{
    learn().setAssignments(readControllerAssignments("74:cutoff 7:volume"));
    juce::MemoryBlock state;
    processor->getStateInformation(state);

    InitialSoundProcessor other;
    other.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(writeControllerAssignments(other.getMidiLearn().assignments()), "7:volume 74:cutoff");

    auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    xml->setAttribute("midiLearn", "7:volume 300:cutoff 8:nosuch junk 9:emph");
    juce::MemoryBlock damaged;
    juce::AudioProcessor::copyXmlToBinary(*xml, damaged);
    other.setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
    EXPECT_EQ(writeControllerAssignments(other.getMidiLearn().assignments()), "7:volume 9:emph");

    xml->removeAttribute("midiLearn");
    juce::MemoryBlock old;
    juce::AudioProcessor::copyXmlToBinary(*xml, old);
    other.setStateInformation(old.getData(), static_cast<int>(old.getSize()));
    EXPECT_TRUE(other.getMidiLearn().assignments().empty());
}

// Without assignments the state is what it always was.
TEST_F(MidiLearnTest, AStateWithoutAssignmentsHasNoTraceOfThem)
{
    juce::MemoryBlock state;
    processor->getStateInformation(state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_FALSE(xml->hasAttribute("midiLearn"));
}

// What the player learns and forgets is the default of the next instance;
// a restored state does not change the defaults.
TEST_F(MidiLearnTest, ThePlayersAssignmentsAreTheDefaultsOfNewInstances)
{
    learn().startLearning(param::volume);
    play({ { cc(7, 100), 0 } });
    learn().applyPending();
    learn().setAssignments(readControllerAssignments("30:emph")); // as a host state would
    processor.reset();                                            // the settings file is written
    {
        QuenmoraProcessor fresh;
        EXPECT_EQ(writeControllerAssignments(fresh.getMidiLearn().assignments()), "7:volume");
        fresh.getMidiLearn().forget(param::volume);
    }
    QuenmoraProcessor afterForget;
    EXPECT_TRUE(afterForget.getMidiLearn().assignments().empty());
}

} // namespace

} // namespace qm::test
