// Helpers for the voice tests: engines with chosen parameters, renders into
// plain vectors, and hand-made wave sets whose samples are easy to predict.
#pragma once

#include "engine/Engine.h"
#include "engine/voice/RateTables.h"
#include "params/ParamDefs.h"
#include "wavetables/WaveSet.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qm::test {

struct StereoRender
{
    std::vector<float> left, right;
};

// Rate tables at 44100 Hz with oversampling, built once.
inline const qm::RateTables& tables44k()
{
    static const qm::RateTables t = [] {
        qm::RateTables r;
        r.build(44100.0, 88200);
        return r;
    }();
    return t;
}

// Parameter slots at their defaults.
inline std::vector<float> defaultSlots()
{
    const auto defaults = qm::defaultParamValues();
    return std::vector<float>(defaults.begin(), defaults.end());
}

inline void setParam(qm::Engine& engine, int slot, float value) { engine.params[slot] = value; }

// Renders frames samples in blocks of `block`.
inline StereoRender render(qm::Engine& engine, int frames, int block = 256)
{
    StereoRender out;
    out.left.assign(static_cast<size_t>(frames), 0.0f);
    out.right.assign(static_cast<size_t>(frames), 0.0f);
    for (int done = 0; done < frames; done += block)
    {
        const int n = std::min(block, frames - done);
        engine.renderBlock(out.left.data() + done, out.right.data() + done, n, 120.0);
    }
    return out;
}

// Renders whole control chunks (32 samples each) and discards the audio.
inline void renderChunks(qm::Engine& engine, int chunks)
{
    std::vector<float> l(32), r(32);
    for (int i = 0; i < chunks; ++i)
        engine.renderBlock(l.data(), r.data(), 32, 120.0);
}

// Renders whole control chunks until no voice is left (at most `limit`);
// returns how many it took.
inline int renderChunksUntilNoVoice(qm::Engine& engine, int limit)
{
    int chunks = 0;
    while (engine.getActiveVoices() > 0 && chunks < limit)
    {
        renderChunks(engine, 1);
        ++chunks;
    }
    return chunks;
}

// A wave set built from a sample function f(wave, level, index, length):
// every level has 2^log2Length(level) samples plus the guard.
inline std::shared_ptr<qm::WaveSet> makeTestWaveSet(
    const std::function<int16_t(int, int, int, int)>& f,
    const std::function<int(int)>& log2Length = [](int) { return 9; })
{
    auto set = std::make_shared<qm::WaveSet>();
    size_t total = 0;
    for (int w = 0; w < qm::kWaveSetWaves; ++w)
        for (int k = 0; k < qm::kWaveSetLevels; ++k)
            total += (static_cast<size_t>(1) << log2Length(k)) + 1;
    set->pool.reserve(total);
    std::vector<std::pair<size_t, int>> starts;
    for (int w = 0; w < qm::kWaveSetWaves; ++w)
        for (int k = 0; k < qm::kWaveSetLevels; ++k)
        {
            const int bits = log2Length(k);
            const int length = 1 << bits;
            starts.emplace_back(set->pool.size(), bits);
            for (int i = 0; i < length; ++i)
                set->pool.push_back(f(w, k, i, length));
            set->pool.push_back(set->pool[starts.back().first]); // guard
        }
    size_t s = 0;
    for (int w = 0; w < qm::kWaveSetWaves; ++w)
        for (int k = 0; k < qm::kWaveSetLevels; ++k, ++s)
        {
            set->levels[w].table[k] = set->pool.data() + starts[s].first;
            set->levels[w].log2Length[k] = starts[s].second;
        }
    return set;
}

} // namespace qm::test
