// Every common sample rate with every awkward block size, in each format: a
// short chord on the initial sound must sound, stay finite and below full scale, and keep its
// loudness whatever the block size. Mono hosts get a sound too.
#include "tests/host/HostTestSupport.h"

namespace qmtest {
namespace {

constexpr double kRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
constexpr int kBlocks[] = { 1, 17, 64, 512, 1000, 4099 };
constexpr int kReferenceBlock = 512;
constexpr double kSeconds = 0.12;
constexpr double kLoudnessToleranceDb = 1.5;
const int kChord[] = { 57, 64, 69 };

// Renders the chord for kSeconds in blocks of `block`, then all sound off.
BlockLevels playChord(juce::AudioPluginInstance& plugin, double rate, int block)
{
    // Long enough for blocks after the attack at every block size.
    const int total = std::max(static_cast<int>(kSeconds * rate), 3 * block);
    juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), block);
    juce::MidiBuffer midi;
    BlockLevels levels;
    for (int done = 0; done < total; done += block)
    {
        midi.clear();
        if (done == 0)
            for (const int key : kChord)
                midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)), 0);
        buffer.clear();
        plugin.processBlock(buffer, midi);
        // The first 20 ms hold the attack; loudness is compared on what follows.
        if (done >= static_cast<int>(0.02 * rate))
            levels.add(buffer);
        else
        {
            BlockLevels attack;
            attack.add(buffer);
            levels.finite = levels.finite && attack.finite;
            levels.peak = std::max(levels.peak, attack.peak);
        }
    }
    midi.clear();
    midi.addEvent(juce::MidiMessage::allSoundOff(1), 0);
    plugin.processBlock(buffer, midi);
    return levels;
}

class RenderMatrix : public HostedQuenmoraTest
{
};

TEST_P(RenderMatrix, EveryRateAndBlockSizeSoundsAlike)
{
    for (const double rate : kRates)
    {
        // One instance per rate, prepared for the largest block, as hosts do.
        auto plugin = load(rate, kBlocks[std::size(kBlocks) - 1]);
        ASSERT_NE(plugin, nullptr);
        loadInitialSound(*plugin, GetParam().format, true); // the same wave set from the first note on
        const double reference = playChord(*plugin, rate, kReferenceBlock).rms();
        ASSERT_GT(reference, 0.005) << "silent at " << rate << " Hz";
        for (const int block : kBlocks)
        {
            SCOPED_TRACE(::testing::Message() << rate << " Hz, block " << block);
            const auto levels = playChord(*plugin, rate, block);
            ASSERT_TRUE(levels.finite);
            EXPECT_LE(levels.peak, 1.0f);
            const double differenceDb = 20.0 * std::log10(std::max(levels.rms(), 1.0e-9) / reference);
            EXPECT_LT(std::abs(differenceDb), kLoudnessToleranceDb) << "rms " << levels.rms() << " vs " << reference;
        }
        plugin->releaseResources();
    }
}

// A host that gives one output channel hears the instrument too.
TEST_P(RenderMatrix, MonoOutputSounds)
{
    juce::String error;
    auto plugin = type.create(44100.0, 256, error);
    ASSERT_NE(plugin, nullptr) << error;
    if (!qmhost::prepareForOutput(*plugin, 44100.0, 256, 1))
        GTEST_SKIP() << "JUCE's " << GetParam().label << " hosting offers no mono layout";
    ASSERT_EQ(plugin->getTotalNumOutputChannels(), 1);
    loadInitialSound(*plugin, GetParam().format);
    const auto levels = playChord(*plugin, 44100.0, 256);
    EXPECT_TRUE(levels.finite);
    EXPECT_GT(levels.rms(), 0.005);
    EXPECT_LE(levels.peak, 1.0f);
}

QM_INSTANTIATE_FOR_EACH_BINARY(RenderMatrix);

} // namespace
} // namespace qmtest
