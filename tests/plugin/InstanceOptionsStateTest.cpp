// What belongs to the instance rather than to its sound (the tuning, MPE and
// the learned controllers) comes back together when a project reopens.
#include "params/ParamDefs.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/InitialSoundProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

juce::String nineteenEqual()
{
    juce::String text = "! nineteen.scl\nNineteen equal steps\n 19\n!\n";
    for (int step = 1; step <= 19; ++step)
        text << juce::String(step * 1200.0 / 19.0, 5) << "\n";
    return text;
}

TEST(InstanceOptionsState, TuningMpeAndLearnedControllersReopenExactly)
{
    ScopedHome home; // the player's defaults stay out of the real settings
    InitialSoundProcessor first;
    ASSERT_EQ(first.getTuning().loadScale(nineteenEqual(), "nineteen.scl"), "");
    first.setMpe(true);
    const ControllerAssignments learned { { 21, qm::param::cutoff }, { 74, qm::param::emph } };
    first.getMidiLearn().setAssignments(learned);
    juce::MemoryBlock saved;
    first.getStateInformation(saved);

    InitialSoundProcessor reopened;
    reopened.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_TRUE(reopened.isMpeOn());
    EXPECT_EQ(reopened.getTuning().scaleName(), "nineteen.scl");
    EXPECT_EQ(reopened.getTuning().scaleDescription(), "Nineteen equal steps");
    EXPECT_EQ(reopened.getMidiLearn().assignments(), learned);

    juce::MemoryBlock again;
    reopened.getStateInformation(again);
    EXPECT_EQ(again, saved) << "a reopened project saves what it was opened from";
}

} // namespace

} // namespace qm::test
