// Whole-instrument renders through the processor, as a host drives it (MIDI
// at odd sample positions, controllers, blocks that split chunks), compared
// by hash. They pin the processor path on top of the engine's own golden
// renders.
//
// After a deliberate change of the sound, run
//     QUENMORA_PRINT_GOLDEN=1 ./quenmora_plugin_tests --gtest_filter='ProcessorGolden*'
// and paste the printed lines over kExpected below.
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/GoldenRecord.h"
#include "tests/support/InitialSoundProcessor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

namespace {

// One scenario to render. Every performance plays the same MIDI script in perform, so only these
// settings tell the renders apart.
struct Performance
{
    const char* name;
    // Parameter ids with plain values. perform converts each to the 0..1 range through that
    // parameter's own range before setting it.
    std::vector<std::pair<const char*, float>> settings; // plain values
};

// RendersAreRepeatable takes entry 2 by index, so a reorder here changes what it checks. kExpected
// is looked up by name and does not depend on the order.
const Performance kPerformances[] = {
    { "PolyChordBendWheel", { { "wt", 6.0f }, { "e1wav", 40.0f }, { "lfowav", 30.0f }, { "modvcf", 50.0f } } },
    { "MonoGlideVintage8Bit", { { "keymode", 3.0f }, { "bits", 0.0f }, { "glide", 30.0f }, { "semi2", 31.0f } } },
    { "UnisonArpEffects",
      { { "keymode", 4.0f },
        { "arpon", 1.0f },
        { "arpsync", 1.0f },
        { "chon", 1.0f },
        { "dlon", 1.0f },
        { "rvon", 1.0f },
        { "aoon", 1.0f } } },
};

// Keyed by Performance::name. Each record is a recordGolden result pasted from the print mode of
// RendersMatchTheirHashes. A performance with no entry here fails that test with "has no stored
// record".
const std::map<std::string, qm::test::GoldenRecord> kExpected = {
    { "PolyChordBendWheel",
      { 0x2d7ff41029623dd5ull, { 2911848, 2929464, -4455744, -109144, 2911848, 2929464, -4455744, -109144 } } },
    { "MonoGlideVintage8Bit",
      { 0x9d01d0d03a494741ull, { 4931560, -6787712, 426264, 794392, 4931560, -6787712, 426264, 794392 } } },
    { "UnisonArpEffects",
      { 0x997939ecde60404cull, { 533928, 2122376, -2126976, 839480, 2402696, 4231472, 1492752, -182592 } } },
};

// Puts the channels end to end, channel 0 first. One hash then covers both channels, and swapping
// them changes it. For one second of stereo at 48 kHz that is 2 × 48000 = 96000 floats.
std::vector<float> concatenated(const juce::AudioBuffer<float>& audio)
{
    std::vector<float> samples;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        samples.insert(samples.end(), audio.getReadPointer(ch), audio.getReadPointer(ch) + audio.getNumSamples());
    return samples;
}

// One second at 48 kHz in blocks of 300: a chord, wheel and bend moves, a
// release, a late note, all at sample positions inside blocks.
juce::AudioBuffer<float> perform(const Performance& p)
{
    // 48000 / 300 = 160 full blocks, so every copy into result stays inside its 48000 samples.
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 300;
    constexpr int kTotal = 48000;
    qm::test::InitialSoundProcessor processor;
    // No inputs and two outputs, set before prepareToPlay so the processor is prepared for this
    // layout.
    processor.setPlayConfigDetails(0, 2, kRate, kBlock);
    processor.prepareToPlay(kRate, kBlock);
    // The settings are applied after prepareToPlay and before the first block, so the whole second
    // plays with them.
    for (const auto& [id, value] : p.settings)
    {
        auto* parameter = processor.parameters.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    // The list must stay sorted by sample position, because the block loop stops at the first
    // event past the block. 1210 lands at offset 10 of the block at 1200, and 2999 at offset 299
    // of the block at 2700. Both note-offs at 33333 go into the block at 33300, at offset 33. The
    // wheel moves to 12000 and later returns to 8192.
    const std::vector<std::pair<int, juce::MidiMessage>> events = {
        { 17, juce::MidiMessage::noteOn(1, 57, static_cast<juce::uint8>(90)) },
        { 1210, juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(70)) },
        { 2999, juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(110)) },
        { 9000, juce::MidiMessage::controllerEvent(1, 1, 100) },
        { 12345, juce::MidiMessage::pitchWheel(1, 12000) },
        { 20000, juce::MidiMessage::noteOff(1, 60) },
        { 24001, juce::MidiMessage::noteOn(1, 67, static_cast<juce::uint8>(64)) },
        { 30000, juce::MidiMessage::pitchWheel(1, 8192) },
        { 33333, juce::MidiMessage::noteOff(1, 57) },
        { 33333, juce::MidiMessage::noteOff(1, 64) },
        { 36000, juce::MidiMessage::noteOff(1, 67) },
    };
    juce::AudioBuffer<float> result(2, kTotal);
    juce::AudioBuffer<float> block(2, kBlock);
    // Kept across blocks, so each event is added once, to the block that contains its position.
    size_t next = 0;
    for (int start = 0; start < kTotal; start += kBlock)
    {
        juce::MidiBuffer midi;
        while (next < events.size() && events[next].first < start + kBlock)
        {
            midi.addEvent(events[next].second, events[next].first - start);
            ++next;
        }
        // The buffer is reused, so it is cleared before each call and nothing from the previous
        // block reaches the render.
        block.clear();
        processor.processBlock(block, midi);
        for (int ch = 0; ch < 2; ++ch)
            result.copyFrom(ch, start, block, ch, 0, kBlock);
    }
    return result;
}

TEST(ProcessorGolden, RendersMatchTheirHashes)
{
    // Any value, even an empty one, switches to print mode. Nothing is compared then, and only the
    // loudness check can fail.
    const bool print = std::getenv("QUENMORA_PRINT_GOLDEN") != nullptr;
    for (const auto& p : kPerformances)
    {
        const auto audio = perform(p);
        // A silent render would still hash the same every time, so loudness is checked separately.
        EXPECT_GT(audio.getMagnitude(0, audio.getNumSamples()), 0.01f) << p.name;
        const auto samples = concatenated(audio);
        if (print)
        {
            std::printf("%s\n", qm::test::goldenLine(p.name, qm::test::recordGolden(samples)).c_str());
            continue;
        }
        const auto expected = kExpected.find(p.name);
        ASSERT_NE(expected, kExpected.end()) << p.name << " has no stored record";
        EXPECT_TRUE(qm::test::matchesGolden(samples, expected->second)) << p.name;
    }
}

TEST(ProcessorGolden, RendersAreRepeatable)
{
    // Two fresh processors render the arpeggiated performance with effects. Equal hashes show that
    // a render repeats exactly, which the stored hashes rely on.
    EXPECT_EQ(qm::test::hashSamples(concatenated(perform(kPerformances[2]))),
              qm::test::hashSamples(concatenated(perform(kPerformances[2]))));
}

} // namespace

} // namespace qm::test
