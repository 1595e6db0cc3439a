/*
 * Locates each built binary of the plug-in, loads and prepares instances for the fixture, measures
 * rendered blocks, reads seeds and soak lengths from the environment, and sets parameters by name.
 * SetUp must find the binary in `type` before load can create instances from it. The parameter
 * helpers look rows up by name and stop the test at the first missing one.
 */
#include "tests/host/HostTestSupport.h"

#include "params/ParamDefs.h"
#include "plugin/ParameterLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace qm::test {

namespace {
const juce::File kPluginDir { QUENMORA_PLUGIN_DIR };
} // namespace

qm::host::PluginLocation quenmoraLocation(qm::host::Format format)
{
    switch (format)
    {
        // The file formats give a path and leave the third field empty; LV2 gives the plug-in's
        // URI, with the plug-in directory in the third field.
        case qm::host::Format::vst3: return { format, kPluginDir.getChildFile("Quenmora.vst3").getFullPathName(), {} };
        case qm::host::Format::vst2: return { format, kPluginDir.getChildFile("Quenmora.so").getFullPathName(), {} };
        case qm::host::Format::lv2: return { format, "urn:tallowin:quenmora", kPluginDir.getFullPathName() };
    }
    return {};
}

void HostedQuenmoraTest::SetUp()
{
    juce::String error;
    ASSERT_TRUE(type.find(quenmoraLocation(GetParam().format), error)) << error;
}

std::unique_ptr<juce::AudioPluginInstance> HostedQuenmoraTest::load(double rate, int block, int outputs)
{
    juce::String error;
    // EXPECT_NE records the failure but lets the function go on, so a failed create returns
    // nullptr rather than aborting the test here.
    auto instance = type.create(rate, block, error);
    EXPECT_NE(instance, nullptr) << error;
    if (instance != nullptr && !qm::host::prepareForOutput(*instance, rate, block, outputs))
    {
        ADD_FAILURE() << "the plug-in refused " << outputs << " output channels";
        return nullptr;
    }
    if (instance != nullptr)
    {
        // One quiet block, as a host runs before showing anything: an LV2
        // plug-in reports its parameter values (the sound it starts with)
        // while it runs, until then the host knows only their defaults.
        juce::AudioBuffer<float> buffer(std::max(1, instance->getTotalNumOutputChannels()), block);
        juce::MidiBuffer midi;
        instance->processBlock(buffer, midi);
    }
    return instance;
}

// A non-finite sample only clears `finite` and is skipped, so it never reaches the peak, the RMS
// sums or the crossing count; subnormals are counted yet still included.
void BlockLevels::add(const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer(ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = data[i];
            if (!std::isfinite(x))
            {
                finite = false;
                continue;
            }
            if (std::fpclassify(x) == FP_SUBNORMAL)
                ++subnormals;
            peak = std::max(peak, std::abs(x));
            sumOfSquares += static_cast<double>(x) * x;
            ++samples;
            if (ch == 0)
            {
                // lastFirstChannel carries over between calls, so a crossing split across two
                // blocks counts once. It starts at 0, so a first positive sample counts too: -0.1,
                // 0.0, 0.2 gives one crossing.
                if (lastFirstChannel <= 0.0f && x > 0.0f)
                    ++upwardCrossings;
                lastFirstChannel = x;
            }
        }
    }
}

uint32_t testSeed(uint32_t fixedSeed)
{
    uint32_t seed = fixedSeed;
    if (const char* text = std::getenv("QUENMORA_HOST_SEED"))
        seed = static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
    std::cout << "[ SEED     ] " << seed << " (QUENMORA_HOST_SEED=" << seed << " repeats this run)\n";
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

double soakSeconds(double ciSeconds)
{
    if (const char* text = std::getenv("QUENMORA_HOST_SOAK_SECONDS"))
    {
        // atof gives 0 for text that is not a number, and that falls back to ciSeconds like any
        // non-positive value.
        const double seconds = std::atof(text);
        if (seconds > 0.0)
            return seconds;
    }
    return ciSeconds;
}

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void runOnAudioThread(const std::function<void()>& work)
{
    // Joining at once keeps the call blocking like a direct call, while `work` still runs on a
    // different thread id.
    std::thread audio(work);
    audio.join();
}

void loadInitialSound(juce::AudioProcessor& plugin, qm::host::Format format, bool keepWaveSet)
{
    for (int row = 0; row < qm::kNumParams; ++row)
    {
        const bool choosesWaveSet = row == qm::param::model || row == qm::param::bits || row == qm::param::wt
            || row == qm::param::upper || row == qm::param::legacy;
        if (keepWaveSet && choosesWaveSet)
            continue;
        const auto& d = qm::paramDefs[row];
        auto* parameter = qm::host::findParameter(plugin, d.name);
        ASSERT_NE(parameter, nullptr) << d.name;
        // LV2 hosts map plain values linearly; the others use the parameter's own range.
        const float normalised = format == qm::host::Format::lv2
            ? (d.def - d.min) / (d.max - d.min)
            : juce::NormalisableRange<float>(d.min, d.max, 0.0f, qm::parameterSkew(row)).convertTo0to1(d.def);
        parameter->setValueNotifyingHost(normalised);
    }
}

void setByName(juce::AudioProcessor& plugin, const juce::String& name, float normalised)
{
    auto* parameter = qm::host::findParameter(plugin, name);
    ASSERT_NE(parameter, nullptr) << "no parameter " << name;
    // Unlike loadInitialSound, this uses setValue, which sends no change message to the host or to
    // listeners.
    parameter->setValue(normalised);
}

} // namespace qm::test
