// MPE through each format's MIDI path, controllers and pitch bend included
// (VST3 carries them as parameter changes): the zone configuration message
// switches the zone on, and a member channel's bend moves its own note.
#include "tests/host/HostTestSupport.h"
#include "tests/support/PeriodEstimate.h"

#include <utility>

namespace qm::test {
namespace {

constexpr int kBlock = 512;
constexpr int kBlocks = 40;

class HostMpe : public HostedQuenmoraTest
{};

TEST_P(HostMpe, AMemberChannelsBendMovesItsNote)
{
    auto plugin = load(44100.0, kBlock);
    ASSERT_NE(plugin, nullptr);
    loadInitialSound(*plugin, GetParam().format);
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    // RPN 6 on channel 1: a lower zone of 15 member channels. One controller
    // a block: JUCE's VST3 hosting moves every controller parameter of a
    // block to its start, in an order of its own.
    for (const auto& [controller, value] : { std::pair { 101, 0 }, std::pair { 100, 6 }, std::pair { 6, 15 } })
    {
        midi.clear();
        midi.addEvent(juce::MidiMessage::controllerEvent(1, controller, value), 0);
        runOnAudioThread([&] { plugin->processBlock(buffer, midi); });
    }

    // A3 on member channel 2, bent up 12 of the members' 48 semitones.
    midi.clear();
    midi.addEvent(juce::MidiMessage::pitchWheel(2, 8192 + 2048), 0);
    midi.addEvent(juce::MidiMessage::noteOn(2, 57, static_cast<juce::uint8>(100)), 8);
    std::vector<float> left;
    for (int b = 0; b < kBlocks; ++b)
    {
        runOnAudioThread([&] { plugin->processBlock(buffer, midi); });
        midi.clear();
        left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
    }
    // A4: 100.2 samples a period (A3 would be 200.5).
    EXPECT_NEAR(periodOf(left, 8192, 4096, 60, 150), 100, 2);
}

QM_INSTANTIATE_FOR_EACH_BINARY(HostMpe);

} // namespace
} // namespace qm::test
