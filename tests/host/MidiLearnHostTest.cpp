// A learned controller moves its parameter through the host in every format:
// the host sees the new value inside a change gesture, as it records
// automation. The assignment comes from the player's defaults, which a new
// instance takes. An LV2 plug-in tells its host of such moves through its
// window (its control ports are the host's to set), so the LV2 case opens
// the editor, as a player learning a controller has it open.
#include "tests/host/BareDisplay.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/ScopedHome.h"

namespace qm::test {
namespace {

constexpr int kWaitMs = 3000;
constexpr int kController = 21;
constexpr double kBlockEveryMs = 12.0;

struct GestureWatch : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { starting ? ++begins : ++ends; }
    std::atomic<int> changes { 0 }, begins { 0 }, ends { 0 };
};

class HostMidiLearn : public HostedQuenmoraTest
{};

TEST_P(HostMidiLearn, ALearnedControllerMovesTheHostsParameter)
{
    ScopedHome home;
    const juce::File settings = home.folder().getChildFile("Documents/Quenmora/Quenmora.settings");
    ASSERT_TRUE(settings.getParentDirectory().createDirectory());
    ASSERT_TRUE(settings.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                         "  <VALUE name=\"midiLearn\" val=\"21:cutoff\"/>\n</PROPERTIES>\n"));
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    juce::AudioProcessorParameter* cutoff = nullptr;
    for (auto* parameter : qm::host::ownParameters(*plugin))
        if (parameter->getName(64) == "Cutoff")
            cutoff = parameter;
    ASSERT_NE(cutoff, nullptr);
    ASSERT_GT(cutoff->getValue(), 0.1f);
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    if (GetParam().format == qm::host::Format::lv2)
    {
        if (!haveDisplay())
            GTEST_SKIP() << "LV2 editors need a display (CI runs this under Xvfb)";
        editor.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);
        keepRunningOnXErrors(); // after both copies of JUCE have set up their displays
    }
    GestureWatch watch;
    cutoff->addListener(&watch);

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, kController, 0), 100);
    runOnAudioThread([&] { plugin->processBlock(buffer, midi); });

    // The message loop runs and so do blocks: some formats tell the host of
    // parameter changes from their next block.
    const auto until = juce::Time::getMillisecondCounterHiRes() + kWaitMs;
    auto nextBlock = juce::Time::getMillisecondCounterHiRes();
    while ((cutoff->getValue() > 0.0f || watch.ends.load() == 0) && juce::Time::getMillisecondCounterHiRes() < until)
    {
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
        if (juce::Time::getMillisecondCounterHiRes() >= nextBlock)
        {
            midi.clear();
            runOnAudioThread([&] { plugin->processBlock(buffer, midi); });
            nextBlock += kBlockEveryMs;
        }
    }
    cutoff->removeListener(&watch);

    EXPECT_EQ(cutoff->getValue(), 0.0f);
    EXPECT_GE(watch.changes.load(), 1);
    EXPECT_EQ(watch.begins.load(), 1);
    EXPECT_EQ(watch.ends.load(), 1);
    editor.reset();
}

QM_INSTANTIATE_FOR_EACH_BINARY(HostMidiLearn);

} // namespace
} // namespace qm::test
