// Cost of the voices per voice and host sample at 44.1 kHz (voices at 88.2 kHz,
// decimated): blocks of 512 samples through the engine with every voice held
// in its sustain, effects off. Arguments: voices, sound (see Sound), kernel
// (0 scalar, 1 SSE2, 2 AVX2; skipped where the processor lacks it). The
// counter "voice_sample" is the time per voice and host sample.
#include "engine/Engine.h"
#include "params/ParamDefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 44100.0;

namespace param = qm::param;

enum Sound : int
{
    defaultSound, // every control at its default: analog filter, no emphasis, vintage whole waves
    resonant,     // emphasis and drive: the feedback path is busy
    motion,       // vintage off, Env1 and the LFO move the wave positions: neighbouring waves blended
    analogOsc,    // the analog oscillator with sub and noise on top of the default sound
    digital12dB,  // the clean digital filter at 12 dB with emphasis
    kSoundCount
};

void setSound(float* p, int sound)
{
    switch (sound)
    {
        case resonant:
            p[param::emph] = 50;
            p[param::drive] = 20;
            p[param::cutoff] = 28;
            break;
        case motion:
            p[param::vintage] = 0;
            p[param::bits] = 2;
            p[param::e1wav] = 20;
            p[param::e1s] = 40;
            p[param::lfowav] = 30;
            break;
        case analogOsc:
            p[param::aoon] = 1;
            p[param::aosub] = 40;
            p[param::aonoise] = 10;
            break;
        case digital12dB:
            p[param::anafilt] = 0;
            p[param::slope] = 1;
            p[param::emph] = 40;
            p[param::cutoff] = 30;
            break;
        default: break;
    }
}

void voiceRender(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    qm::Engine engine;
    if (!engine.setVoiceKernel(static_cast<qm::VoiceKernel>(state.range(2))))
    {
        state.SkipWithError("kernel not available on this processor");
        return;
    }
    auto& p = engine.params;
    setSound(p, static_cast<int>(state.range(1)));
    p[param::poly] = 16;
    p[param::keymode] = voices > 16 ? 2 : 0; // "Quad" reaches 64 voices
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
    state.counters["voice_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock * voices,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void voiceCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "voices", "sound", "kernel" });
    for (int sound = 0; sound < kSoundCount; ++sound)
        for (int voices : { 1, 2, 4, 8, 16, 64 })
            for (int kernel = 0; kernel < qm::kVoiceKernels; ++kernel)
                b->Args({ voices, sound, kernel });
}

// On a shared machine a single run says little; run with
// --benchmark_repetitions=5 and compare the medians (or the fastest runs).
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(voiceRender)->Apply(voiceCases)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

} // namespace
