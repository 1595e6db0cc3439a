// A learned controller moves its parameter through the host in every format:
// the host sees the new value inside a change gesture, as it records
// automation. The assignment comes from the player's defaults, which a new
// instance takes.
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
    const bool gestures = GetParam().format != qm::host::Format::lv2;
    while ((cutoff->getValue() > 0.0f || (gestures && watch.ends.load() == 0))
           && juce::Time::getMillisecondCounterHiRes() < until)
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
    if (gestures) // LV2 carries gestures only from the plug-in's window
    {
        EXPECT_EQ(watch.begins.load(), 1);
        EXPECT_EQ(watch.ends.load(), 1);
    }
}

QM_INSTANTIATE_FOR_EACH_BINARY(HostMidiLearn);

} // namespace
} // namespace qm::test
