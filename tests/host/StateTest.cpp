// The state a host stores with its project: saved by one instance, restored
// by another, in each format; damaged chunks leave the sound alone.
#include "params/ParamDefs.h"
#include "plugin/ParameterLayout.h"
#include "tests/host/HostTestSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace qm::test {
namespace {

// Values the preset text holds exactly come back exactly.
constexpr float kExactly = 1.0e-5f;
// A damaged chunk leaves the sound as it was.
constexpr float kUnchanged = 1.0e-5f;

// One block, as a host runs between edits: some formats apply parameter
// changes on the audio thread.
void runOneBlock(juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    plugin.processBlock(buffer, midi);
}

// Every parameter's host value, keyed by name (LV2 hosts list them in an
// order of their own).
std::map<juce::String, float> valuesOf(juce::AudioPluginInstance& plugin)
{
    std::map<juce::String, float> values;
    for (auto* parameter : qm::host::ownParameters(plugin))
        values[parameter->getName(64)] = parameter->getValue();
    return values;
}

void expectSameValues(const std::map<juce::String, float>& restored, const std::map<juce::String, float>& saved)
{
    ASSERT_EQ(restored.size(), saved.size());
    for (const auto& [name, value] : saved)
        EXPECT_NEAR(restored.at(name), value, kExactly) << name;
}

class HostState : public HostedQuenmoraTest
{};

// Every parameter set to a random value that the stored preset text holds
// exactly (whole steps, or two decimals), saved by one instance, restored
// by another and saved and restored once more.
TEST_P(HostState, AnotherInstanceRestoresEveryParameter)
{
    const uint32_t seed = testSeed(0x57a7e + static_cast<uint32_t>(GetParam().format));
    std::mt19937 rng(seed);
    auto first = load();
    ASSERT_NE(first, nullptr);
    for (auto* parameter : qm::host::ownParameters(*first))
    {
        const int row = [&] {
            for (int i = 0; i < qm::kNumParams; ++i)
                if (parameter->getName(64) == qm::paramDefs[i].name)
                    return i;
            return -1;
        }();
        ASSERT_GE(row, 0) << parameter->getName(64);
        const auto& d = qm::paramDefs[row];
        const float position = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
        const float span = d.max - d.min;
        const float plain =
            std::clamp(d.kind == qm::ParamKind::continuous ? d.min + std::round(position * span * 100.0f) / 100.0f
                                                           : d.min + std::round(position * span),
                       d.min, d.max);
        // LV2 hosts map plain values linearly; the others use the parameter's own range.
        const float normalised = GetParam().format == qm::host::Format::lv2
            ? (plain - d.min) / span
            : juce::NormalisableRange<float>(d.min, d.max, 0.0f, qm::parameterSkew(row)).convertTo0to1(plain);
        parameter->setValueNotifyingHost(normalised);
    }
    runOneBlock(*first);
    const auto saved = valuesOf(*first);

    juce::MemoryBlock state;
    first->getStateInformation(state);
    ASSERT_GT(state.getSize(), 0u);

    auto second = load();
    ASSERT_NE(second, nullptr);
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    runOneBlock(*second);
    const auto restored = valuesOf(*second);
    expectSameValues(restored, saved);

    // What was restored is stored again the same way.
    juce::MemoryBlock again;
    second->getStateInformation(again);
    auto third = load();
    ASSERT_NE(third, nullptr);
    third->setStateInformation(again.getData(), static_cast<int>(again.getSize()));
    runOneBlock(*third);
    expectSameValues(valuesOf(*third), restored);
}

TEST_P(HostState, DamagedChunksLeaveTheSoundAlone)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    auto* cutoff = qm::host::findParameter(*plugin, "Cutoff");
    ASSERT_NE(cutoff, nullptr);
    cutoff->setValueNotifyingHost(0.3f);
    runOneBlock(*plugin);
    const float before = cutoff->getValue();

    juce::MemoryBlock good;
    plugin->getStateInformation(good);
    std::vector<juce::MemoryBlock> damaged;
    damaged.emplace_back(good.getData(), good.getSize() / 2); // cut short
    damaged.emplace_back(good.getData(), std::min<size_t>(good.getSize(), 8));
    juce::MemoryBlock noise(good.getSize());
    std::mt19937 rng(7);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = static_cast<char>(rng());
    damaged.push_back(noise);
    damaged.emplace_back(std::string("<Other/>").c_str(), 8);

    for (const auto& chunk : damaged)
    {
        plugin->setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
        runOneBlock(*plugin);
        EXPECT_NEAR(cutoff->getValue(), before, kUnchanged) << chunk.getSize() << " bytes";
    }
}

QM_INSTANTIATE_FOR_EACH_BINARY(HostState);

} // namespace
} // namespace qm::test
