// The engine's side of wave sets: a change of model, resolution, wavetable,
// Legacy ROM or user table reaches the published sets through one worker
// rebuild, and the audio thread's check neither allocates nor builds.
#include "engine/Engine.h"
#include "engine/frame/ParamSlots.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineProbe.h"
#include "wavetables/WaveInterpolation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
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

void apply(qm::Engine& engine, const Setting& s)
{
    qm::storeSlot(engine.params[qm::param::model], static_cast<float>(s.model));
    qm::storeSlot(engine.params[qm::param::bits], static_cast<float>(s.bits));
    qm::storeSlot(engine.params[qm::param::wt], static_cast<float>(s.table));
    qm::storeSlot(engine.params[qm::param::legacy], s.legacy ? 1.0f : 0.0f);
}

bool publishedSetsMatch(const qm::Engine& engine)
{
    return qm::EngineProbe(engine).waveSetMatchesParameters(engine.getWaveSet().get())
        && qm::EngineProbe(engine).upperWaveSetMatchesParameters(engine.getUpperWaveSet().get());
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Renders like a host whose automation changed the slots on the audio thread:
// the stale check asks the worker once (the first stale render, then one in
// eight), and the worker's single rebuild publishes the right sets.
void expectOneRebuildPublishes(qm::Engine& engine, const Setting& s)
{
    apply(engine, s);
    std::vector<float> l(64), r(64);
    const auto before = qm::EngineProbe(engine).rebuildRequestCount();
    for (int i = 0; i < 8 && qm::EngineProbe(engine).rebuildRequestCount() == before; ++i)
        engine.renderBlock(l.data(), r.data(), 64, 120.0);
    EXPECT_EQ(qm::EngineProbe(engine).rebuildRequestCount(), before + 1);
    EXPECT_TRUE(waitFor([&] { return publishedSetsMatch(engine); }))
        << "model " << s.model << " bits " << s.bits << " table " << s.table << " legacy " << s.legacy;
}

TEST(WaveSetPublish, AudioThreadChangesReachTheWorker)
{
    qm::Engine engine;
    apply(engine, { 2, 2, 3, false });
    engine.prepare(44100.0, 64);
    ASSERT_TRUE(publishedSetsMatch(engine));

    const Setting changes[] = {
        { 1, 2, 3, false },  // model
        { 1, 0, 3, false },  // resolution
        { 1, 0, 45, false }, // wavetable (extra)
        { 1, 0, 45, true },  // Legacy ROM: only the upper set changes
        { 1, 0, 12, true },  // Legacy ROM on a ROM table
        { 1, 1, 32, true },  // user table
        { 0, 1, 32, true },  // model with the user table: the upper set follows
        { 0, 1, 32, false }, // Legacy ROM with the user table
    };
    for (const auto& s : changes)
        expectOneRebuildPublishes(engine, s);

    const auto main = engine.getWaveSet();
    EXPECT_EQ(main->table, 32);
    EXPECT_EQ(engine.getUpperWaveSet()->model, 0);
    EXPECT_FALSE(engine.getUpperWaveSet()->legacy);
}

TEST(WaveSetPublish, MessageThreadRebuildPublishesAtOnce)
{
    qm::Engine engine;
    engine.prepare(48000.0, 128);
    apply(engine, { 0, 1, 17, true });
    engine.rebuildWaveSets();
    EXPECT_TRUE(publishedSetsMatch(engine));
    EXPECT_EQ(engine.getWaveSet()->table, 17);
    EXPECT_EQ(engine.getUpperWaveSet()->table, -1);
}

TEST(WaveSetPublish, UserTableEditsAreRebuilt)
{
    qm::Engine engine;
    apply(engine, { 2, 1, 32, false });
    engine.prepare(44100.0, 64);
    int8_t defaults[qm::kUserWaveBytes];
    qm::fillDefaultUserTable(defaults);
    EXPECT_EQ(engine.getWaveSet()->raw[0][0], defaults[0] * 256); // the engine starts with them

    int8_t drawn[qm::kUserWaveBytes];
    std::memcpy(drawn, defaults, sizeof drawn);
    for (int n = 0; n < 128; ++n)
        drawn[n] = static_cast<int8_t>(n - 64);
    engine.setUserWave(drawn);
    EXPECT_TRUE(waitFor([&] { return engine.getWaveSet()->raw[0][5] == (5 - 64) * 256; }));
}

TEST(WaveSetPublish, StaleRenderNeitherAllocatesNorBuilds)
{
    qm::Engine engine;
    engine.prepare(44100.0, 256);
    const auto published = engine.getWaveSet();
    apply(engine, { 2, 0, 50, false });
    std::vector<float> l(256), r(256);
    long allocations = 0;
    for (int i = 0; i < 16; ++i)
    {
        qm::test::ScopedAllocationCounter counter;
        engine.renderBlock(l.data(), r.data(), 256, 120.0);
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(qm::EngineProbe(engine).rebuildRequestCount() >= 1u, true);
    EXPECT_TRUE(waitFor([&] { return publishedSetsMatch(engine); }));
    EXPECT_NE(engine.getWaveSet(), published);
}

} // namespace

} // namespace qm::test
