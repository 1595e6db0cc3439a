// The half-band decimator alone: one channel's chunk of 64 internal samples
// into 32 host samples, as the engine runs it for each channel of every
// chunk. Argument: kernel (0 scalar, 1 SSE2, 2 AVX2; skipped where the
// processor lacks it). The counter "output_sample" is the time per host
// sample of one channel.
#include "engine/kernels/VoiceKernel.h"
#include "engine/voice/HalfBandDecimator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

void decimateChunk(benchmark::State& state)
{
    const auto kernel = static_cast<qm::VoiceKernel>(state.range(0));
    if (!qm::voiceKernelAvailable(kernel))
    {
        state.SkipWithError("kernel not available on this processor");
        return;
    }
    constexpr int kOutputs = qm::kMaxInternalChunk / 2;
    // A voice mix at about full scale (Q20).
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> sample(-(1 << 20), 1 << 20);
    std::vector<int32_t> input(qm::kMaxInternalChunk), output(kOutputs);
    for (auto& x : input)
        x = sample(random);
    qm::HalfBandDecimator decimator;
    for (auto _ : state)
    {
        qm::decimateKernel(kernel, decimator, input.data(), kOutputs, output.data());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.counters["output_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * kOutputs,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(decimateChunk)->ArgName("kernel")->DenseRange(0, qm::kVoiceKernels - 1);

} // namespace
