// Random MIDI and automation of every parameter from the host's audio thread,
// at random block sizes: the output stays finite, free of subnormal numbers
// and below full scale. The seed is printed; QUENMORA_HOST_SOAK_SECONDS makes
// the storm longer (scripts/host-soak.sh).
#include "tests/host/HostStorm.h"
#include "tests/host/HostTestSupport.h"

namespace qm::test {
namespace {

// kCiSeconds is the length handed to soakSeconds; kMaxChangesPerBlock bounds how many parameters
// move per block.
constexpr double kRate = 48000.0;
constexpr int kMaxBlock = 512;
constexpr double kCiSeconds = 1.5;
constexpr int kMaxChangesPerBlock = 4;

class AutomationStorm : public HostedQuenmoraTest
{};

TEST_P(AutomationStorm, OutputStaysFiniteAndBelowFullScale)
{
    // The seed depends on the format under test, so each binary gets its own storm.
    const uint32_t seed = testSeed(0x5eed0 + static_cast<uint32_t>(GetParam().format));
    const double seconds = soakSeconds(kCiSeconds);
    auto plugin = load(kRate, kMaxBlock);
    ASSERT_NE(plugin, nullptr);

    BlockLevels levels;
    long firstBadBlock = -1;
    runOnAudioThread([&] {
        HostStorm storm(*plugin, seed, kMaxBlock);
        juce::AudioBuffer<float> buffer(2, kMaxBlock);
        juce::MidiBuffer midi;
        // The storm runs for a number of samples, e.g. 1.5 s at 48 kHz is 72000.
        const auto total = static_cast<long>(seconds * kRate);
        long blockIndex = 0;
        for (long done = 0; done < total; ++blockIndex)
        {
            const int block = storm.nextBlockSize();
            // avoidReallocating keeps the buffer's memory when a block is shorter than kMaxBlock,
            // so no allocation happens on the audio thread.
            buffer.setSize(2, block, false, false, true);
            buffer.clear();
            storm.nextEvents(midi, block);
            storm.automate(kMaxChangesPerBlock);
            plugin->processBlock(buffer, midi);
            // Levels of this block alone, so the first block that goes bad or above full scale can
            // be named with the seed.
            BlockLevels blockLevels;
            blockLevels.add(buffer);
            if (firstBadBlock < 0 && (!blockLevels.clean() || blockLevels.peak > 1.0f))
                firstBadBlock = blockIndex;
            levels.add(buffer);
            // done counts samples, so the last block may run past total.
            done += block;
        }
        // After the storm, held notes and the sustain pedal are released in one more block of the
        // last size; that block's output is not measured.
        storm.releaseAll(midi);
        plugin->processBlock(buffer, midi);
    });

    EXPECT_TRUE(levels.clean()) << levels.subnormals << " subnormal samples";
    EXPECT_LE(levels.peak, 1.0f);
    EXPECT_EQ(firstBadBlock, -1) << "first bad block " << firstBadBlock << " (seed " << seed << ")";
    // Guards against a storm that never sounded, which would pass the other checks trivially.
    EXPECT_GT(levels.rms(), 0.0) << "the storm never made a sound";
    std::cout << "[ STORM    ] " << seconds << " s of audio, peak " << levels.peak << ", rms " << levels.rms() << '\n';
}

QM_INSTANTIATE_FOR_EACH_BINARY(AutomationStorm);

} // namespace
} // namespace qm::test
