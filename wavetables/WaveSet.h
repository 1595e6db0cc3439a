// The playable form of one wavetable: each of its 64 waves rendered into ten
// band-limited tables (levels) of decreasing harmonic content, plus the raw
// waves the editor draws. Immutable once built; shared by the cache, the
// engines and the audio thread.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

constexpr int kWaveSetWaves = 64;
constexpr int kWaveSetLevels = 10;
constexpr int kRawWaveLength = 128;

struct WaveLevels
{
    // Level k: the start of its table in the pool (the table is followed by a
    // guard sample equal to its first) and log2 of its length.
    const int16_t* table[kWaveSetLevels] {};
    int32_t log2Length[kWaveSetLevels] {};
};

struct WaveSet
{
    WaveSet() = default;
    // The level pointers point into this set's own pool: never copy a set.
    WaveSet(const WaveSet&) = delete;
    WaveSet& operator=(const WaveSet&) = delete;

    WaveLevels levels[kWaveSetWaves] {};
    std::vector<int16_t> pool;
    int16_t raw[kWaveSetWaves][kRawWaveLength] {}; // saturated to -32767..32767

    int32_t model = 0; // 0..2; 2 for a user set
    int32_t table = 0; // clamped wavetable number; 32 user set; -1 upper set
    int32_t bits = 0;  // resolution 0..2
    bool legacy = false;

    // Level k (0..9) of wave w (0..63): a table of 1 << levelBits(w, k)
    // samples plus the guard, so a reader interpolating between sample i and
    // i + 1 never wraps. Null until the set is built.
    const int16_t* level(int wave, int k) const { return levels[wave].table[k]; }
    int levelBits(int wave, int k) const { return levels[wave].log2Length[k]; }
};

} // namespace qm
