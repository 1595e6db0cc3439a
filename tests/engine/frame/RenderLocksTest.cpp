// What a block render does on the audio thread, seen by the interposers of
// tests/support/RealtimeWatch: no heap allocation, no blocking wait, and no
// mutex that waits while another thread holds it (try-locks that give up are
// fine). Voices sound, the effects run, and another thread reads the wave
// sets and makes the worker replace them meanwhile, as an editor does.
#include "engine/Engine.h"
#include "engine/frame/ParamSlots.h"
#include "tests/support/RealtimeWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>
#include <vector>

namespace qm::test {

namespace {

constexpr int kBlock = 256;
constexpr int kBlocks = 600;

TEST(RenderLocks, ABusyRenderNeitherAllocatesNorWaits)
{
    if (!realtimeWatchAvailable())
        GTEST_SKIP() << "the interposers are compiled out in this build";
    qm::Engine engine;
    for (const int slot : { qm::param::chon, qm::param::dlon, qm::param::rvon })
        engine.params[slot] = 1.0f;
    engine.params[qm::param::emph] = 40.0f;
    engine.prepare(48000.0, kBlock);
    std::vector<float> left(kBlock), right(kBlock);
    for (const int key : { 36, 48, 55, 60, 64 })
        engine.noteOn(key, 100);

    std::atomic<bool> rendering { true };
    std::thread editor([&] {
        for (int n = 0; rendering.load(); ++n)
        {
            const auto shown = engine.getWaveSet(); // what a wave view paints from
            if (n % 64 == 0)
                qm::storeSlot(engine.params[qm::param::wt], static_cast<float>((n / 64) % 30));
            std::this_thread::yield();
        }
    });

    RealtimeCounts counts;
    for (int b = 0; b < kBlocks; ++b)
    {
        ScopedRealtimeWatch watch;
        engine.renderBlock(left.data(), right.data(), kBlock, 120.0);
        counts += watch.counts();
    }
    rendering = false;
    editor.join();

    std::cout << "[ AUDIO    ] " << kBlocks << " blocks: " << counts << '\n';
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.waitingLocks, 0);
    EXPECT_EQ(counts.blockingWaits, 0);
    EXPECT_EQ(engine.getActiveVoices(), 5);
}

} // namespace

} // namespace qm::test
