// Cost of wave sets: building one "8-bit" and one "Clean" set (what a worker
// rebuild costs on a cache miss), a cache hit, and a whole engine prepare
// with the sets cached (the usual case) and with both sets to build.
#include "engine/Engine.h"
#include "engine/frame/ParamSlots.h"
#include "wavetables/WaveSetBuilder.h"
#include "wavetables/WaveSetCache.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildEightBitSet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::buildRomWaveSet(2, 0, 0, false));
}
BENCHMARK(BM_BuildEightBitSet)->Unit(benchmark::kMillisecond);

void BM_BuildCleanSet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::buildRomWaveSet(2, 0, 2, false));
}
BENCHMARK(BM_BuildCleanSet)->Unit(benchmark::kMillisecond);

void BM_CacheHit(benchmark::State& state)
{
    qm::WaveSetCache cache;
    qm::getRomWaveSet(cache, 1, 7, 0, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::getRomWaveSet(cache, 1, 7, 0, false));
}
BENCHMARK(BM_CacheHit);

void BM_PrepareCachedSets(benchmark::State& state)
{
    qm::Engine engine;
    engine.prepare(44100.0, 512);
    for (auto _ : state)
        engine.prepare(44100.0, 512);
}
BENCHMARK(BM_PrepareCachedSets)->Unit(benchmark::kMillisecond);

// Eight other sets push the engine's two out of the process-wide cache
// before each prepare, so the prepare builds an "8-bit" main and upper set.
void BM_PrepareBuildingSets(benchmark::State& state)
{
    qm::Engine engine;
    qm::storeSlot(engine.params[qm::param::bits], 0.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int table = 33; table < 33 + 8; ++table)
            qm::getRomWaveSet(qm::waveSetCache(), 2, table, 2, false);
        state.ResumeTiming();
        engine.prepare(44100.0, 512);
    }
}
BENCHMARK(BM_PrepareBuildingSets)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
