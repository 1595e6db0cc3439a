// Cost of the voices per voice and host sample at 44.1 kHz (voices at 88.2 kHz,
// decimated): blocks of 512 samples through the engine with every voice held
// in its sustain, effects off. Arguments: voices, resolution (0 "8-bit",
// 2 "Clean"), analog filter (0/1), analog oscillator (0/1), wave motion (0:
// vintage whole waves, 1: Env1>Waves with vintage off, so neighbouring waves
// are blended). The counter "voice_sample" is the time per voice and sample.
#include "engine/Engine.h"
#include "engine/params/ParamDefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 44100.0;

void voiceRender(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    qm::Engine engine;
    auto& p = engine.params;
    p[qm::param::bits] = static_cast<float>(state.range(1));
    p[qm::param::anafilt] = static_cast<float>(state.range(2));
    p[qm::param::aoon] = static_cast<float>(state.range(3));
    if (state.range(4) != 0)
    {
        p[qm::param::vintage] = 0;
        p[qm::param::e1wav] = 20;
        p[qm::param::e1s] = 40;
    }
    p[qm::param::e2s] = 63;
    p[qm::param::poly] = 16;
    p[qm::param::keymode] = voices > 16 ? 2 : 0; // "Quad" reaches 64 voices
    engine.prepare(kRate, kBlock);

    const int notes = voices > 16 ? voices / 4 : voices;
    for (int k = 0; k < notes; ++k)
        engine.noteOn(36 + (k * 37) % 60, 100); // spread over five octaves

    std::vector<float> left(kBlock), right(kBlock);
    for (int i = 0; i < 20; ++i) // past the attacks
        engine.renderBlock(left.data(), right.data(), kBlock, 120.0);
    if (engine.getActiveVoices() != voices)
        state.SkipWithError("voices did not start");

    for (auto _ : state)
    {
        engine.renderBlock(left.data(), right.data(), kBlock, 120.0);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.counters["voice_sample"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void voiceCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "voices", "bits", "anafilt", "aoon", "motion" });
    for (int voices : { 1, 16, 64 })
        for (int bits : { 0, 2 })
            for (int anafilt : { 1, 0 })
                b->Args({ voices, bits, anafilt, 0, 0 });
    for (int voices : { 1, 16, 64 })
    {
        b->Args({ voices, 0, 1, 1, 0 }); // with the analog oscillator
        b->Args({ voices, 0, 1, 0, 1 }); // with moving wave positions
    }
}

// On a shared machine the fastest of several runs is the cost of the code;
// run with --benchmark_repetitions=5 to get it.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(voiceRender)->Apply(voiceCases)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

} // namespace
