// Cost of a whole engine block at small and full voice counts: 44.1 kHz,
// blocks of 256, the default sound in Poly mode with the fastest kernel.
// Arguments: voices held (0 is an idle instance whose effect tails have
// died out) and effects (0 all off, 1 chorus, delay and reverb on). The
// counters are the time per host sample ("sample") and per voice and host
// sample ("voice_sample", voices counted as at least one).
// engineRenderTuned is the same with the keys played through a per-key
// table: steps 0 keeps every key's pitch (the table's own cost, to compare
// with engineRender), steps 19 retunes them to nineteen equal steps per
// octave (other pitches, so other wave levels and a different cost).
// engineRenderStartUp is engineRender with the sound a new instance plays
// (the first factory preset, its emphasis turning the filter's feedback on)
// in Poly mode, effects off: the case the per-voice goals are measured on.
#include "engine/Engine.h"
#include "params/ParamDefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kBlock = 256;
constexpr double kRate = 44100.0;
constexpr int kSettleSeconds = 12; // longer than the tail of any effect at its defaults

namespace param = qm::param;

// The first factory preset's settings (library/data/FactoryBanks.txt); every
// other control at its default.
constexpr std::pair<const char*, float> kStartUpSound[] = {
    { "model", 0 },   { "bits", 0 },    { "wt", 15 },     { "wavosc", 18 }, { "semi2", 12 },
    { "e1d", 13 },    { "e1s", 19 },    { "e1r", 8 },     { "e2d", 20 },    { "e2s", 48 },
    { "e2r", 6 },     { "cutoff", 22 }, { "emph", 10 },   { "e1vcf", 18 },  { "e1wav", 9 },
    { "keyvcf", 15 }, { "velvcf", 19 }, { "velvca", 37 }, { "modosc", 8 },  { "volume", -11.4f },
};

void renderEngine(benchmark::State& state, int steps, bool startUpSound = false)
{
    const int voices = static_cast<int>(state.range(0));
    const bool effects = state.range(1) != 0;
    qm::Engine engine;
    if (steps >= 0)
    {
        auto table = std::make_shared<qm::KeyTuning>();
        table->sounds.fill(true);
        for (int key = 0; key < qm::KeyTuning::kKeys && steps > 0; ++key) // from key 60 up and down
            table->offsets[static_cast<size_t>(key)] = (key - 60) * 12 * 256 / steps - (key - 60) * 256;
        engine.setKeyTuning(table);
    }
    auto& p = engine.params;
    if (startUpSound)
        for (const auto& [id, value] : kStartUpSound)
            p[qm::paramIndex(id)] = value;
    p[param::poly] = 16;
    p[param::keymode] = 0;
    p[param::chon] = effects ? 1.0f : 0.0f;
    p[param::dlon] = effects ? 1.0f : 0.0f;
    p[param::rvon] = effects ? 1.0f : 0.0f;
    engine.prepare(kRate, kBlock);

    std::vector<float> left(kBlock), right(kBlock);
    auto renderSeconds = [&](int seconds) {
        for (int i = 0; i < seconds * static_cast<int>(kRate) / kBlock; ++i)
            engine.renderBlock(left.data(), right.data(), kBlock, 120.0);
    };
    // An idle instance has played before: a note and its tails, then silence.
    engine.noteOn(60, 100);
    renderSeconds(1);
    engine.noteOff(60);
    renderSeconds(kSettleSeconds);

    for (int k = 0; k < voices; ++k)
        engine.noteOn(36 + (k * 37) % 60, 100); // spread over five octaves
    for (int i = 0; i < 20; ++i)                // past the attacks
        engine.renderBlock(left.data(), right.data(), kBlock, 120.0);
    if (engine.getActiveVoices() != voices)
        state.SkipWithError("voices did not start");

    for (auto _ : state)
    {
        engine.renderBlock(left.data(), right.data(), kBlock, 120.0);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    const double samples = static_cast<double>(state.iterations()) * kBlock;
    state.counters["sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["voice_sample"] =
        benchmark::Counter(samples * std::max(voices, 1), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void engineRender(benchmark::State& state) { renderEngine(state, -1); }
void engineRenderTuned(benchmark::State& state) { renderEngine(state, static_cast<int>(state.range(2))); }
void engineRenderStartUp(benchmark::State& state) { renderEngine(state, -1, true); }

void engineCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "voices", "effects" });
    for (int effects : { 0, 1 })
        for (int voices : { 0, 1, 2, 4, 8, 16 })
            b->Args({ voices, effects });
}

BENCHMARK(engineRender)->Apply(engineCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(engineRenderStartUp)
    ->ArgNames({ "voices", "effects" })
    ->ArgsProduct({ { 1, 2, 4, 8, 16 }, { 0 } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(engineRenderTuned)
    ->ArgNames({ "voices", "effects", "steps" })
    ->Args({ 16, 0, 0 })
    ->Args({ 16, 0, 19 })
    ->Unit(benchmark::kMicrosecond);

} // namespace
