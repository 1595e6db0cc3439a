// What the host tests share: the three built binaries of Quenmora, a fixture
// that finds one of them through JUCE's hosting, block helpers and the knobs
// of the longer runs.
#pragma once

#include "tools/hosting/PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// JUCE's own step of its Linux message loop; runDispatchLoopUntil, which
// wraps it, is compiled only with modal loops.
namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace qm::test {

struct BinaryCase
{
    const char* label;
    qm::host::Format format;
};

inline void PrintTo(const BinaryCase& c, std::ostream* os) { *os << c.label; }

inline std::vector<BinaryCase> quenmoraBinaries()
{
    return { { "VST3", qm::host::Format::vst3 }, { "VST2", qm::host::Format::vst2 }, { "LV2", qm::host::Format::lv2 } };
}

qm::host::PluginLocation quenmoraLocation(qm::host::Format format);

// Finds the binary of the test's format once per test.
class HostedQuenmoraTest : public ::testing::TestWithParam<BinaryCase>
{
protected:
    void SetUp() override;

    // A new instance prepared for `outputs` output channels (1 or 2).
    std::unique_ptr<juce::AudioPluginInstance> load(double rate = 44100.0, int block = 512, int outputs = 2);

    qm::host::PluginType type;
};

#define QM_INSTANTIATE_FOR_EACH_BINARY(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(Formats, Suite, ::testing::ValuesIn(::qm::test::quenmoraBinaries()),                      \
                             [](const auto& info) { return std::string(info.param.label); })

struct BlockLevels
{
    float peak = 0.0f;
    double sumOfSquares = 0.0;
    long samples = 0;
    bool finite = true;
    long subnormals = 0;      // non-zero samples below the smallest normal float: a denormal tail
    long upwardCrossings = 0; // of the first channel, a rough measure of pitch
    float lastFirstChannel = 0.0f;

    void add(const juce::AudioBuffer<float>& buffer);
    double rms() const { return samples > 0 ? std::sqrt(sumOfSquares / static_cast<double>(samples)) : 0.0; }
    // Finite and free of subnormal numbers, as a host's mixer wants every sample.
    bool clean() const { return finite && subnormals == 0; }
};

// The seed of a randomised test: QUENMORA_HOST_SEED when set, otherwise the
// test's fixed seed. Printed, so a failing run can be repeated.
uint32_t testSeed(uint32_t fixedSeed);

// Seconds of audio for the long variants: QUENMORA_HOST_SOAK_SECONDS, or
// `ciSeconds` when it is not set.
double soakSeconds(double ciSeconds);

// A display to put editors on (Xvfb in CI), or none.
bool haveDisplay();

// Sets every parameter to its default value: the initial sound, whatever
// sound a new instance starts with. With `keepWaveSet` the rows that choose
// the wave set (model, resolution, wavetable, upper waves, Legacy ROM) keep
// their values: a host that changes those outside the plug-in's message
// thread hears the new table only once the engine's worker has built it.
void loadInitialSound(juce::AudioProcessor& plugin, qm::host::Format format, bool keepWaveSet = false);

// Runs `work` on a thread of its own, as a host's audio thread, and waits
// for it. Code that checks for the message thread sees that it is not on it.
void runOnAudioThread(const std::function<void()>& work);

// Sets a parameter by its name to a normalised value; fails the test when
// the plug-in has no such parameter.
void setByName(juce::AudioProcessor& plugin, const juce::String& name, float normalised);

} // namespace qm::test
