// Two engines and several threads requesting, rebuilding and rendering at
// once, for two seconds or, in a slow (instrumented) build, until every
// thread has done its share. Meant for the ThreadSanitizer build; in a
// normal build it checks that nothing breaks. To run it under TSan:
//   cmake -S . -B build-tsan -DQUENMORA_ENGINE_ONLY=ON -DQUENMORA_TSAN=ON
//         -DQUENMORA_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build-tsan -j2 --target quenmora_engine_tests
//   (cd build-tsan && ctest --output-on-failure -R 'WaveSetStress|WaveSetPublish|WaveSetCache')
#include "engine/Engine.h"
#include "engine/frame/ParamSlots.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineProbe.h"
#include "wavetables/WaveInterpolation.h"
#include "wavetables/WaveSetCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace qm::test {

namespace {

using namespace std::chrono_literals;

struct Setting
{
    int model, bits, table;
    bool legacy;
};

// More distinct sets than the cache holds, mostly "Clean" (quick to build).
const Setting kSettings[] = {
    { 0, 2, 0, false },  { 1, 2, 5, true },   { 2, 2, 40, false }, { 2, 0, 3, false },
    { 0, 2, 28, true },  { 1, 2, 31, false }, { 2, 2, 32, false }, { 2, 1, 60, true },
    { 0, 2, 11, false }, { 2, 2, 13, true },  { 1, 2, 32, true },  { 2, 2, 64, false },
};
constexpr int kSettingCount = sizeof kSettings / sizeof kSettings[0];

void apply(qm::Engine& engine, const Setting& s)
{
    qm::storeSlot(engine.params[qm::param::model], static_cast<float>(s.model));
    qm::storeSlot(engine.params[qm::param::bits], static_cast<float>(s.bits));
    qm::storeSlot(engine.params[qm::param::wt], static_cast<float>(s.table));
    qm::storeSlot(engine.params[qm::param::legacy], s.legacy ? 1.0f : 0.0f);
}

// Touches a set the way the oscillators and the wave views do.
int64_t readSet(const qm::WaveSet* set, int salt)
{
    if (set == nullptr)
        return 0;
    const int w = salt & 63, k = (salt >> 6) % qm::kWaveSetLevels;
    const int16_t* table = set->level(w, k);
    const int length = 1 << set->levelBits(w, k);
    return table[0] + table[length] + table[salt & (length - 1)] + set->raw[w][salt & 127];
}

TEST(WaveSetStress, EnginesRebuildAndRenderAtOnce)
{
    qm::Engine engines[2];
    for (auto& engine : engines)
    {
        apply(engine, kSettings[0]);
        engine.prepare(44100.0, 128);
    }

    std::atomic<bool> stop { false };
    std::atomic<long> audioAllocations { 0 };
    std::atomic<int64_t> sink { 0 };
    std::atomic<long> blocks { 0 }, rebuilds { 0 }, cacheRequests { 0 };
    std::vector<std::thread> threads;

    // Audio threads: automation on the audio thread changes the settings every
    // few blocks; the renders find the sets stale and wake their workers.
    for (int e = 0; e < 2; ++e)
        threads.emplace_back([&, e] {
            qm::Engine& engine = engines[e];
            std::vector<float> l(128), r(128);
            engine.noteOn(60, 100);
            int64_t local = 0;
            for (int block = 0; !stop.load(); ++block)
            {
                if (block % 6 == 0)
                    apply(engine, kSettings[(block / 6 + 5 * e) % kSettingCount]);
                if (e == 0)
                {
                    qm::test::ScopedAllocationCounter counter;
                    engine.renderBlock(l.data(), r.data(), 128, 120.0);
                    audioAllocations += counter.count();
                }
                else
                    engine.renderBlock(l.data(), r.data(), 128, 120.0);
                local += static_cast<int64_t>(l[0] * 1000.0f);
                ++blocks;
            }
            sink += local;
        });

    // Message thread: immediate rebuilds and user-table edits.
    threads.emplace_back([&] {
        int8_t user[qm::kUserWaveBytes];
        qm::fillDefaultUserTable(user);
        for (int i = 0; !stop.load(); ++i)
        {
            engines[0].rebuildWaveSets();
            user[i % qm::kUserWaveBytes] = static_cast<int8_t>(i * 37);
            engines[1].setUserWave(user);
            engines[1].rebuildWaveSets();
            ++rebuilds;
        }
    });

    // Another plug-in instance's requests straight to the shared cache.
    threads.emplace_back([&] {
        int64_t local = 0;
        for (int i = 0; !stop.load(); ++i)
        {
            const Setting& s = kSettings[(i * 7) % kSettingCount];
            const auto set =
                s.table == 32 ? nullptr : qm::getRomWaveSet(qm::waveSetCache(), s.model, s.table, s.bits, s.legacy);
            local += readSet(set.get(), i);
            ++cacheRequests;
        }
        sink += local;
    });

    // Editor: wave views load the published sets.
    threads.emplace_back([&] {
        int64_t local = 0;
        for (int i = 0; !stop.load(); ++i)
        {
            for (auto& engine : engines)
            {
                local += readSet(engine.getWaveSet().get(), i);
                local += readSet(engine.getUpperWaveSet().get(), i + 1);
            }
            std::this_thread::sleep_for(1ms);
        }
        sink += local;
    });

    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(2s);
    while ((blocks.load() <= 100 || rebuilds.load() == 0 || cacheRequests.load() <= 2)
           && std::chrono::steady_clock::now() - started < 60s)
        std::this_thread::sleep_for(50ms);
    stop = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(audioAllocations.load(), 0);
    EXPECT_GT(blocks.load(), 100);
    EXPECT_GT(rebuilds.load(), 0);
    EXPECT_GT(cacheRequests.load(), 2);

    // Settle: one last change each, picked up by the workers.
    for (int e = 0; e < 2; ++e)
    {
        qm::Engine& engine = engines[e];
        apply(engine, kSettings[3 + e]);
        std::vector<float> l(128), r(128);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!(qm::EngineProbe(engine).waveSetMatchesParameters(engine.getWaveSet().get())
                 && qm::EngineProbe(engine).upperWaveSetMatchesParameters(engine.getUpperWaveSet().get()))
               && std::chrono::steady_clock::now() < deadline)
        {
            engine.renderBlock(l.data(), r.data(), 128, 120.0);
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(qm::EngineProbe(engine).waveSetMatchesParameters(engine.getWaveSet().get())) << "engine " << e;
        EXPECT_TRUE(qm::EngineProbe(engine).upperWaveSetMatchesParameters(engine.getUpperWaveSet().get()))
            << "engine " << e;
    }
}

} // namespace

} // namespace qm::test
