// Every common sample rate with every awkward block size, in each format: a
// short chord on the initial sound must sound, stay finite, free of subnormal
// numbers and below full scale, and keep its loudness whatever the block
// size. Hosts that change the rate without releasing, send empty blocks or
// send more than they announced, and mono hosts, get the same sound.
#include "tests/host/HostTestSupport.h"

#include <algorithm>
#include <vector>

namespace qm::test {
namespace {

constexpr double kRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
constexpr int kBlocks[] = { 1, 17, 64, 512, 1000, 1024, 4099, 8192 };
constexpr int kReferenceBlock = 512;
constexpr double kSeconds = 0.12;
constexpr double kLoudnessToleranceDb = 1.5;
constexpr double kPitchTolerance = 0.03; // of the count of upward crossings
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
            levels.subnormals += attack.subnormals;
            levels.peak = std::max(levels.peak, attack.peak);
        }
    }
    midi.clear();
    midi.addEvent(juce::MidiMessage::allSoundOff(1), 0);
    plugin.processBlock(buffer, midi);
    return levels;
}

class RenderMatrix : public HostedQuenmoraTest
{};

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
            ASSERT_TRUE(levels.clean()) << levels.subnormals << " subnormal samples";
            EXPECT_LE(levels.peak, 1.0f);
            const double differenceDb = 20.0 * std::log10(std::max(levels.rms(), 1.0e-9) / reference);
            EXPECT_LT(std::abs(differenceDb), kLoudnessToleranceDb) << "rms " << levels.rms() << " vs " << reference;
        }
        plugin->releaseResources();
    }
}

// A bounce must null against playback at another buffer size: fresh
// instances given the same notes at the same samples render the same
// samples whatever the host's block size, through every format's wrapper.
TEST_P(RenderMatrix, FreshInstancesRenderTheSameSamplesInAnyBlockSize)
{
    struct Timed
    {
        int sample;
        juce::MidiMessage message;
    };
    const Timed notes[] = {
        { 100, juce::MidiMessage::noteOn(1, 57, static_cast<juce::uint8>(100)) },
        { 1234, juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(80)) },
        { 5000, juce::MidiMessage::noteOff(1, 57) },
        { 7777, juce::MidiMessage::noteOn(1, 69, static_cast<juce::uint8>(127)) },
        { 9000, juce::MidiMessage::noteOff(1, 64) },
        { 9001, juce::MidiMessage::noteOff(1, 69) },
    };
    constexpr int kTotal = 16000;
    constexpr int kLargestBlock = 4096;
    auto renderInBlocksOf = [&](int block) {
        std::vector<float> out;
        auto plugin = load(44100.0, kLargestBlock);
        if (plugin == nullptr)
            return out;
        const int channels = plugin->getTotalNumOutputChannels();
        out.assign(static_cast<size_t>(channels * kTotal), 0.0f);
        juce::AudioBuffer<float> buffer(channels, block);
        juce::MidiBuffer midi;
        for (int done = 0; done < kTotal; done += block)
        {
            const int n = std::min(block, kTotal - done);
            buffer.setSize(channels, n, false, false, true);
            buffer.clear();
            midi.clear();
            for (const auto& note : notes)
                if (note.sample >= done && note.sample < done + n)
                    midi.addEvent(note.message, note.sample - done);
            plugin->processBlock(buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                std::copy_n(buffer.getReadPointer(ch), n, out.begin() + ch * kTotal + done);
        }
        return out;
    };
    const auto reference = renderInBlocksOf(512);
    ASSERT_FALSE(reference.empty());
    ASSERT_GT(*std::max_element(reference.begin(), reference.end()), 0.01f);
    for (const int block : { 1, 37, kLargestBlock })
        EXPECT_TRUE(renderInBlocksOf(block) == reference) << "blocks of " << block;
}

// A host that gives one output channel hears the instrument too.
TEST_P(RenderMatrix, MonoOutputSounds)
{
    juce::String error;
    auto plugin = type.create(44100.0, 256, error);
    ASSERT_NE(plugin, nullptr) << error;
    if (!qm::host::prepareForOutput(*plugin, 44100.0, 256, 1))
        GTEST_SKIP() << "JUCE's " << GetParam().label << " hosting offers no mono layout";
    ASSERT_EQ(plugin->getTotalNumOutputChannels(), 1);
    loadInitialSound(*plugin, GetParam().format);
    const auto levels = playChord(*plugin, 44100.0, 256);
    EXPECT_TRUE(levels.clean());
    EXPECT_GT(levels.rms(), 0.005);
    EXPECT_LE(levels.peak, 1.0f);
}

// A host may prepare again at another rate without releasing first. The
// chord must then sound as from a new instance at that rate: the same
// loudness and the same pitch (tables left at the old rate would shift it).
TEST_P(RenderMatrix, RateChangesWithoutReleaseSoundAsANewInstance)
{
    if (GetParam().format == qm::host::Format::vst2)
        GTEST_SKIP() << "VST2 takes a new rate only while suspended; JUCE's VST2 hosting sends it without suspending";
    constexpr double kFirstRate = 44100.0;
    auto reused = load(kFirstRate, kReferenceBlock);
    ASSERT_NE(reused, nullptr);
    loadInitialSound(*reused, GetParam().format, true);
    playChord(*reused, kFirstRate, kReferenceBlock);
    for (const double rate : { 96000.0, 22050.0, 48000.0, 192000.0, 44100.0 })
    {
        SCOPED_TRACE(::testing::Message() << rate << " Hz");
        auto fresh = load(rate, kReferenceBlock);
        ASSERT_NE(fresh, nullptr);
        loadInitialSound(*fresh, GetParam().format, true);
        const auto expected = playChord(*fresh, rate, kReferenceBlock);

        ASSERT_TRUE(qm::host::prepareForOutput(*reused, rate, kReferenceBlock, 2));
        const auto heard = playChord(*reused, rate, kReferenceBlock);
        ASSERT_TRUE(heard.clean());
        ASSERT_GT(expected.upwardCrossings, 0);
        const double differenceDb = 20.0 * std::log10(std::max(heard.rms(), 1.0e-9) / expected.rms());
        EXPECT_LT(std::abs(differenceDb), kLoudnessToleranceDb);
        const double crossingRatio = static_cast<double>(heard.upwardCrossings) / expected.upwardCrossings;
        EXPECT_NEAR(crossingRatio, 1.0, kPitchTolerance)
            << heard.upwardCrossings << " upward crossings against " << expected.upwardCrossings;
    }
}

// Blocks of no samples (some hosts send them to pass events or parameter
// changes) are taken without harm, and the notes they carry are played.
TEST_P(RenderMatrix, EmptyBlocksCarryTheirNotes)
{
    auto plugin = load(44100.0, kReferenceBlock);
    ASSERT_NE(plugin, nullptr);
    loadInitialSound(*plugin, GetParam().format, true);
    juce::AudioBuffer<float> empty(plugin->getTotalNumOutputChannels(), 0);
    juce::MidiBuffer midi;
    for (const int key : kChord)
        midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)), 0);
    plugin->processBlock(empty, midi);
    midi.clear();
    plugin->processBlock(empty, midi);

    juce::AudioBuffer<float> buffer(plugin->getTotalNumOutputChannels(), kReferenceBlock);
    BlockLevels levels;
    for (int done = 0; done < static_cast<int>(kSeconds * 44100.0); done += kReferenceBlock)
    {
        buffer.clear();
        midi.clear();
        plugin->processBlock(buffer, midi);
        levels.add(buffer);
    }
    EXPECT_TRUE(levels.clean());
    EXPECT_GT(levels.rms(), 0.005) << "the notes of the empty block were lost";
}

// Hosts that send more samples than they announced get all of them
// rendered, at the loudness of announced blocks, where the format allows it.
TEST_P(RenderMatrix, BlocksLargerThanAnnouncedSoundAlike)
{
    if (GetParam().format == qm::host::Format::vst3)
        GTEST_SKIP() << "VST3 forbids blocks above maxSamplesPerBlock; JUCE's VST3 wrapper hands the processor "
                        "a buffer of the announced size";
    constexpr int kAnnounced = 64;
    auto plugin = load(44100.0, kAnnounced);
    ASSERT_NE(plugin, nullptr);
    loadInitialSound(*plugin, GetParam().format, true);
    const double reference = playChord(*plugin, 44100.0, kAnnounced).rms();
    ASSERT_GT(reference, 0.005);
    for (const int block : { 65, 512, 4096 })
    {
        SCOPED_TRACE(::testing::Message() << "block " << block << " after announcing " << kAnnounced);
        const auto levels = playChord(*plugin, 44100.0, block);
        ASSERT_TRUE(levels.clean());
        EXPECT_LE(levels.peak, 1.0f);
        const double differenceDb = 20.0 * std::log10(std::max(levels.rms(), 1.0e-9) / reference);
        EXPECT_LT(std::abs(differenceDb), kLoudnessToleranceDb);
    }
}

QM_INSTANTIATE_FOR_EACH_BINARY(RenderMatrix);

} // namespace
} // namespace qm::test
