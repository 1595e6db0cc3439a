// Rendering through the processor as a host would: note timing within a block
// and the effects measured from the audio.
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/InitialSoundProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;

class RenderThroughProcessor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setPlayConfigDetails(0, 2, kRate, kBlock);
        processor.prepareToPlay(kRate, kBlock);
    }

    void set(const char* id, float plainValue)
    {
        auto* p = processor.parameters.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(plainValue));
    }

    // Left channel of `seconds` of audio with one note from sample 0 lasting
    // `noteSamples`.
    std::vector<float> render(double seconds, int noteSamples)
    {
        const int total = static_cast<int>(seconds * kRate);
        std::vector<float> out;
        out.reserve(static_cast<size_t>(total));
        juce::AudioBuffer<float> buffer(2, kBlock);
        for (int start = 0; start < total; start += kBlock)
        {
            juce::MidiBuffer midi;
            if (start == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 57, static_cast<juce::uint8>(100)), 0);
            if (noteSamples >= start && noteSamples < start + kBlock)
                midi.addEvent(juce::MidiMessage::noteOff(1, 57), noteSamples - start);
            buffer.clear();
            processor.processBlock(buffer, midi);
            out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
        }
        out.resize(static_cast<size_t>(total));
        return out;
    }

    qm::test::InitialSoundProcessor processor;
};

TEST_F(RenderThroughProcessor, NoteStartsAtItsSamplePosition)
{
    juce::AudioBuffer<float> buffer(2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 100);
    processor.processBlock(buffer, midi);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(buffer.getSample(0, i), 0.0f) << i;
    EXPECT_GT(buffer.getMagnitude(0, 100, 156), 0.0f);
}

TEST_F(RenderThroughProcessor, DelayEchoLandsAtTheSetTime)
{
    // A short percussive note; the echo is the difference between renders
    // with the delay's wet signal and without.
    set("e2d", 8.0f);
    set("e2s", 0.0f);
    set("dltime", 250.0f);
    set("dlfeed", 0.0f);
    set("dlping", 0.0f);
    set("dlmix", 100.0f);
    const auto dry = render(0.6, 2000);

    processor.prepareToPlay(kRate, kBlock); // fresh voices and lines
    set("dlon", 1.0f);
    const auto withEcho = render(0.6, 2000);

    std::vector<float> echo(dry.size());
    for (size_t i = 0; i < dry.size(); ++i)
        echo[i] = withEcho[i] - dry[i];

    // Cross-correlate the echo with the dry note around the expected lag.
    const int expected = static_cast<int>(std::lround(0.25 * kRate));
    int bestLag = 0;
    double best = -1.0;
    for (int lag = expected - 200; lag <= expected + 200; ++lag)
    {
        double sum = 0.0;
        for (size_t i = 0; i + static_cast<size_t>(lag) < echo.size(); ++i)
            sum += static_cast<double>(dry[i]) * echo[i + static_cast<size_t>(lag)];
        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }
    EXPECT_NEAR(bestLag, expected, 2);
    EXPECT_GT(best, 0.0);
}

TEST_F(RenderThroughProcessor, ReverbTailDecaysBelowMinus90Decibels)
{
    set("rvon", 1.0f);
    set("rvsize", 80.0f);
    set("rvmix", 100.0f);
    const auto out = render(12.0, static_cast<int>(0.5 * kRate));
    float early = 0.0f, late = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float a = std::abs(out[i]);
        if (i > static_cast<size_t>(0.6 * kRate) && i < static_cast<size_t>(1.6 * kRate))
            early = std::max(early, a);
        if (i >= out.size() - static_cast<size_t>(kRate))
            late = std::max(late, a);
    }
    EXPECT_GT(early, 0.01f);                 // there is a tail after the note
    EXPECT_LT(late, std::pow(10.0f, -4.5f)); // -90 dBFS in the last second
}

} // namespace

} // namespace qm::test
