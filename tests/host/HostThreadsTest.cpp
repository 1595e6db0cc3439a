// The message thread and the audio thread at work at once, as in a running
// host: the editor opens and closes, parameters change with gestures, the
// state is saved and restored and programs are listed while the audio
// thread renders; two instances render on two threads. Whatever editor
// createEditor returns is covered. QUENMORA_HOST_SOAK_SECONDS makes the
// runs longer.
#include "tests/host/BareDisplay.h"
#include "tests/host/HostStorm.h"
#include "tests/host/HostTestSupport.h"

#include <atomic>
#include <random>
#include <thread>

namespace qm::test {
namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 256;
constexpr double kCiSeconds = 1.0;
constexpr int kEditorOpenMs = 60;

// Renders a storm on an audio thread of its own until stopped.
class AudioThread
{
public:
    AudioThread(juce::AudioPluginInstance& pluginToRun, uint32_t seed)
        : plugin(pluginToRun)
        , thread([this, seed] { run(seed); })
    {}

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    long blocks() const { return blockCount.load(); }
    const BlockLevels& levels() const { return heard; } // after stop()

private:
    void run(uint32_t seed)
    {
        HostStorm storm(plugin, seed, kBlock);
        juce::AudioBuffer<float> buffer(2, kBlock);
        juce::MidiBuffer midi;
        while (running)
        {
            buffer.clear();
            storm.nextEvents(midi, kBlock);
            storm.automate(1);
            plugin.processBlock(buffer, midi);
            heard.add(buffer);
            ++blockCount;
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<long> blockCount { 0 };
    BlockLevels heard;
    std::thread thread;
};

// Gives the message loop time to deliver what the threads posted (timers,
// repaints, asynchronous updates), as a host's event loop would.
void pumpMessages(int milliseconds)
{
    const auto until = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < until)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

// Delivers everything already waiting. JUCE's window embedding for VST2 and
// LV2 editors posts calls that hold a plain pointer to the host's window, so
// a host must let them run before it closes the window.
void drainMessages()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
    {}
}

class HostThreads : public HostedQuenmoraTest
{};

TEST_P(HostThreads, EditorOpensAndClosesWhileAudioRuns)
{
    auto plugin = load(kRate, kBlock);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    const bool onScreen = haveDisplay();
    if (!onScreen && GetParam().format == qm::host::Format::lv2)
        GTEST_SKIP() << "LV2 editors need a display (CI runs this under Xvfb)";

    AudioThread audio(*plugin, testSeed(0xed170 + static_cast<uint32_t>(GetParam().format)));
    const int rounds = static_cast<int>(std::max(3.0, soakSeconds(kCiSeconds) * 3.0));
    for (int round = 0; round < rounds; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr) << "round " << round;
        EXPECT_GT(editor->getWidth(), 0);
        EXPECT_GT(editor->getHeight(), 0);
        if (onScreen)
        {
            editor->addToDesktop(0);
            editor->setVisible(true);
            keepRunningOnXErrors(); // after both copies of JUCE have set up their displays
        }
        pumpMessages(kEditorOpenMs);
        drainMessages();
        editor.reset(); // the host closes the window
        pumpMessages(5);
    }
    audio.stop();
    std::cout << "[ EDITOR   ] " << rounds << " rounds, " << xErrorsSeen() << " X errors\n";
    EXPECT_GT(audio.blocks(), 0);
    EXPECT_TRUE(audio.levels().clean()) << audio.levels().subnormals << " subnormal samples";
    EXPECT_LE(audio.levels().peak, 1.0f);
}

TEST_P(HostThreads, MessageThreadEditsSavesAndRestoresWhileAudioRuns)
{
    const uint32_t seed = testSeed(0x7e55a + static_cast<uint32_t>(GetParam().format));
    auto plugin = load(kRate, kBlock);
    ASSERT_NE(plugin, nullptr);
    juce::MemoryBlock initialState;
    plugin->getStateInformation(initialState);

    std::mt19937 rng(seed ^ 0x9e3779b9u);
    const auto parameters = qm::host::ownParameters(*plugin);
    AudioThread audio(*plugin, seed);
    const auto until = juce::Time::getMillisecondCounterHiRes() + 1000.0 * soakSeconds(kCiSeconds);
    int rounds = 0;
    while (juce::Time::getMillisecondCounterHiRes() < until)
    {
        // A knob turned in the host's generic view or an automation lane.
        auto* parameter = parameters[static_cast<int>(rng() % static_cast<uint32_t>(parameters.size()))];
        parameter->beginChangeGesture();
        for (int step = 0; step < 4; ++step)
            parameter->setValueNotifyingHost(std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
        parameter->endChangeGesture();

        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        plugin->setStateInformation(rounds % 3 == 0 ? initialState.getData() : state.getData(),
                                    static_cast<int>(rounds % 3 == 0 ? initialState.getSize() : state.getSize()));
        // The first and the last program: the LV2 build lists the whole
        // factory library, and JUCE's LV2 hosting reads each name from disk.
        if (const int programs = plugin->getNumPrograms(); programs > 0)
        {
            for (const int p : { 0, programs - 1 })
            {
                EXPECT_FALSE(plugin->getProgramName(p).isEmpty());
            }
        }
        pumpMessages(2);
        ++rounds;
    }
    audio.stop();
    std::cout << "[ THREADS  ] " << rounds << " edit rounds against " << audio.blocks() << " audio blocks\n";
    EXPECT_GT(audio.blocks(), 0);
    EXPECT_TRUE(audio.levels().clean()) << audio.levels().subnormals << " subnormal samples";
    EXPECT_LE(audio.levels().peak, 1.0f);
}

// Instances in one process share the wave-set cache; each renders on its
// own thread, as hosts with several audio threads do.
TEST_P(HostThreads, TwoInstancesRenderOnTwoThreads)
{
    const uint32_t seed = testSeed(0x2a2b0 + static_cast<uint32_t>(GetParam().format));
    auto first = load(kRate, kBlock);
    auto second = load(kRate, kBlock);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    {
        AudioThread a(*first, seed);
        AudioThread b(*second, seed + 1);
        pumpMessages(static_cast<int>(1000.0 * soakSeconds(kCiSeconds) / 2.0));
        a.stop();
        b.stop();
        for (const auto* audio : { &a, &b })
        {
            EXPECT_GT(audio->blocks(), 0);
            EXPECT_TRUE(audio->levels().clean()) << audio->levels().subnormals << " subnormal samples";
            EXPECT_LE(audio->levels().peak, 1.0f);
        }
    }
}

QM_INSTANTIATE_FOR_EACH_BINARY(HostThreads);

} // namespace
} // namespace qm::test
