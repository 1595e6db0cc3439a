// Cost of each effect per host sample at 44.1 kHz: blocks of 512 samples of
// noise through chorus, delay and reverb with the default (typical) settings.
// "per_sample" is the time for one stereo sample.
#include "core/Random.h"
#include "effects/Chorus.h"
#include "effects/Delay.h"
#include "effects/Reverb.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Samples per channel handed to each process call; runBlocks also uses it as the sample count
// behind both counters.
constexpr int kBlock = 512;
// The source holds 64 blocks per channel (512 × 64 = 32768 samples), so the iterations cycle
// through different input before repeating.
constexpr int kSourceBlocks = 64;
constexpr double kRate = 44100.0;

// A stretch of noise at about -6 dBFS (Q20) that the blocks are taken from in turn.
struct NoiseSource
{
    std::vector<int32_t> left;
    std::vector<int32_t> right;

    // Both channels are sized to kBlock * kSourceBlocks up front, so the constructor fills them by
    // index.
    NoiseSource() : left(kBlock * kSourceBlocks), right(kBlock * kSourceBlocks)
    {
        // A fixed seed gives every run and every effect the same noise.
        qm::Random random(12345u);
        for (size_t i = 0; i < left.size(); ++i)
        {
            // Left and right take turns drawing from one generator, so the two channels differ.
            left[i] = static_cast<int32_t>(random.next() >> 12) - (1 << 19);
            right[i] = static_cast<int32_t>(random.next() >> 12) - (1 << 19);
        }
    }
};

template <typename Process> void runBlocks(benchmark::State& state, Process&& process)
{
    // Static, so the noise is built once and shared by every benchmark in the process.
    static const NoiseSource source;
    std::vector<int32_t> left(kBlock);
    std::vector<int32_t> right(kBlock);
    int block = 0;
    for (auto _ : state)
    {
        // Block 3, for example, starts at 3 × 512 = 1536.
        const size_t offset = static_cast<size_t>(block) * kBlock;
        // The effects process in place, so each iteration copies fresh input; without this an
        // effect would be fed its own output block after block.
        std::memcpy(left.data(), source.left.data() + offset, kBlock * sizeof(int32_t));
        std::memcpy(right.data(), source.right.data() + offset, kBlock * sizeof(int32_t));
        process(left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
        // Wraps after block 63 back to block 0.
        block = (block + 1) % kSourceBlocks;
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    // The rate flag scales 512 by the iteration count and the invert flag turns the rate into
    // seconds per stereo sample.
    state.counters["per_sample"] = benchmark::Counter(
        static_cast<double>(kBlock), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Chorus(benchmark::State& state)
{
    qm::ChorusSettings settings;
    // The registered range 0..3 is cast straight to a ChorusMode.
    settings.mode = static_cast<qm::ChorusMode>(state.range(0));
    qm::Chorus chorus;
    chorus.prepare(kRate);
    runBlocks(state, [&](int32_t* l, int32_t* r) { chorus.process(l, r, kBlock, settings); });
}
BENCHMARK(BM_Chorus)->ArgName("mode")->DenseRange(0, 3);

void BM_Delay(benchmark::State& state)
{
    qm::DelaySettings settings;
    settings.pingPong = state.range(0) != 0;
    qm::Delay delay;
    delay.prepare(kRate);
    runBlocks(state, [&](int32_t* l, int32_t* r) { delay.process(l, r, kBlock, settings, 120.0); });
}
BENCHMARK(BM_Delay)->ArgName("pingpong")->DenseRange(0, 1);

void BM_Reverb(benchmark::State& state)
{
    // Default settings only; the reverb has no argument.
    const qm::ReverbSettings settings;
    qm::Reverb reverb;
    reverb.prepare(kRate);
    runBlocks(state, [&](int32_t* l, int32_t* r) { reverb.process(l, r, kBlock, settings); });
}
BENCHMARK(BM_Reverb);

} // namespace
