// The single program carries the current sound's name, and a VST2 host hears
// when it changes (audioMasterUpdateDisplay), so its program list follows the
// sound. VST3 and LV2 wrappers have no such message for a single program.
#include "tests/host/HostTestSupport.h"

namespace qm::test {
namespace {

// Builds a copy of the plug-in's VST2 chunk with the sound renamed, hands it back through
// setChunkData, then runs the message loop until a listener sees a program change that reports the
// new name. ProgramWatch must be added before the chunk is set so it catches that notification,
// and removed before it goes out of scope.
constexpr int kWaitMs = 3000;

struct ProgramWatch : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    // Only program changes are kept, and the name is read when the notification arrives, so a
    // notification sent before the rename takes hold would record the old name.
    void audioProcessorChanged(juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        if (details.programChanged)
            names.add(p->getProgramName(p->getCurrentProgram()));
    }
    juce::StringArray names;
};

// The plug-in's own chunk with the sound renamed.
juce::MemoryBlock renamedChunk(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    juce::MemoryBlock state;
    // Any failure returns an empty block, which the test's size assertion then rejects.
    if (!juce::VSTPluginFormat::getChunkData(&plugin, state, false))
        return {};
    auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    if (xml == nullptr)
        return {};
    // The preset attribute is line-based text, and only lines starting with "name=" change.
    // Without such a line the chunk comes back unrenamed and the wait below runs its full time.
    auto lines = juce::StringArray::fromLines(xml->getStringAttribute("preset"));
    for (auto& line : lines)
        if (line.startsWith("name="))
            line = "name=" + name;
    xml->setAttribute("preset", lines.joinIntoString("\n"));
    juce::MemoryBlock renamed;
    juce::AudioProcessor::copyXmlToBinary(*xml, renamed);
    return renamed;
}

class HostProgramName : public HostedQuenmoraTest
{};

TEST_P(HostProgramName, TheHostHearsWhenTheSoundsNameChanges)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    ProgramWatch watch;
    plugin->addListener(&watch);

    const juce::String name = "Renamed Sound";
    const auto chunk = renamedChunk(*plugin, name);
    ASSERT_GT(chunk.getSize(), 0u);
    ASSERT_TRUE(
        juce::VSTPluginFormat::setChunkData(plugin.get(), chunk.getData(), static_cast<int>(chunk.getSize()), false));

    const auto until = juce::Time::getMillisecondCounterHiRes() + kWaitMs;
    // Stops at the first recorded name that matches, or after kWaitMs (3000 ms). It sleeps 1 ms
    // whenever the queue is empty, so the loop does not spin.
    while (!watch.names.contains(name) && juce::Time::getMillisecondCounterHiRes() < until)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    plugin->removeListener(&watch);

    EXPECT_TRUE(watch.names.contains(name)) << watch.names.joinIntoString(", ");
    EXPECT_EQ(plugin->getProgramName(plugin->getCurrentProgram()), name);
}

// VST2 is the only case instantiated, since only its host hears of program changes.
INSTANTIATE_TEST_SUITE_P(Formats, HostProgramName, ::testing::Values(BinaryCase { "VST2", qm::host::Format::vst2 }),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace qm::test
