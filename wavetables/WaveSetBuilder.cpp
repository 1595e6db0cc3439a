/*
 * Renders all 64 waves of a set from a wave generator: each wave is copied saturated into raw,
 * then transformed and resynthesized unsaturated into level tables appended to one pool.
 * levelShapes fixes each level's harmonic count and length, and poolSamples sums the same shapes
 * so the pool is reserved exactly. Offsets are recorded during the build and turned into pointers
 * only after the last wave.
 */
#include "wavetables/WaveSetBuilder.h"

#include "wavetables/WaveInterpolation.h"
#include "wavetables/WaveTransforms.h"

#include <algorithm>
#include <vector>

namespace qm {

namespace {

constexpr int kCleanBits = 2;
constexpr int kMinLevelLog2 = 9; // 512 samples

int log2Ceil(int value)
{
    int bits = 0;
    // Smallest power of two reaching value: 1008 gives 10.
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

// Scratch for one build: the spectrum of the current wave and the transform's
// working arrays.
struct BuildScratch
{
    WaveBins bins;
    HarmonicSpectrum spectrum;
    // Sized for the longest level, 8192 points.
    std::vector<int64_t> re = std::vector<int64_t>(size_t(1) << kMaxLevelLog2);
    std::vector<int64_t> im = std::vector<int64_t>(size_t(1) << kMaxLevelLog2);
};

// Band-limits one unsaturated wave into the pool, recording each level's
// offset and log2 length.
void addWaveLevels(const int32_t* wave, int bits, const std::array<LevelShape, kWaveSetLevels>& shapes,
                   BuildScratch& scratch, std::vector<int16_t>& pool, size_t* offsets)
{
    forwardTransform(wave, scratch.bins);
    // Resolution 2 ("Clean") keeps harmonics 1..63; the others add the converter's images up to
    // 512.
    if (bits == kCleanBits)
        cleanSpectrum(scratch.bins, scratch.spectrum);
    else
        imageSpectrum(scratch.bins, scratch.spectrum);

    for (int k = 0; k < kWaveSetLevels; ++k)
    {
        const LevelShape& shape = shapes[static_cast<size_t>(k)];
        // A shared level takes no pool space, matching poolSamples; level 0 never shares.
        if (shape.sharesPrevious)
        {
            offsets[k] = offsets[k - 1];
            continue;
        }
        const size_t length = size_t(1) << shape.log2Length;
        offsets[k] = pool.size();
        pool.resize(pool.size() + length + 1);
        int16_t* table = pool.data() + offsets[k];
        synthesizeLevel(scratch.spectrum, shape.harmonics, shape.log2Length, scratch.re.data(), scratch.im.data(),
                        table);
        table[length] = table[0]; // guard: interpolation past the end needs no wrap
    }
}

template <typename MakeWave>
std::shared_ptr<const WaveSet> buildWaveSet(int model, int table, int bits, bool legacy, MakeWave&& makeOne)
{
    auto set = std::make_shared<WaveSet>();
    set->model = model;
    set->table = table;
    set->bits = bits;
    set->legacy = legacy;

    const auto shapes = levelShapes(bits);
    set->pool.reserve(poolSamples(bits)); // exact, so the pool never moves during the build
    BuildScratch scratch;
    size_t offsets[kWaveSetWaves][kWaveSetLevels];
    // makeOne must fill all 128 samples.
    int32_t wave[kTransformWaveLength];

    for (int w = 0; w < kWaveSetWaves; ++w)
    {
        makeOne(w, wave);
        for (int n = 0; n < kRawWaveLength; ++n)
            set->raw[w][n] = static_cast<int16_t>(std::clamp<int32_t>(wave[n], -32767, 32767));
        addWaveLevels(wave, bits, shapes, scratch, set->pool, offsets[w]); // from the unsaturated wave
    }

    for (int w = 0; w < kWaveSetWaves; ++w)
        for (int k = 0; k < kWaveSetLevels; ++k)
        {
            // The pool no longer grows here, so these pointers stay valid for the set's life.
            set->levels[w].table[k] = set->pool.data() + offsets[w][k];
            set->levels[w].log2Length[k] = shapes[static_cast<size_t>(k)].log2Length;
        }
    return set;
}

} // namespace

std::array<LevelShape, kWaveSetLevels> levelShapes(int bits)
{
    const int highest = bits == kCleanBits ? kCleanHarmonics : kMaxHarmonic;
    std::array<LevelShape, kWaveSetLevels> shapes {};
    for (int k = 0; k < kWaveSetLevels; ++k)
    {
        // Bits 0 and 1 give 512, 256, 128, 64, 32 harmonics, then 16 down to 1; bits 2 gives 63
        // for levels 0..3, then 32 down to 1.
        const int harmonics = std::min(highest, kMaxHarmonic >> k);
        const bool shares = k > 0 && harmonics == shapes[static_cast<size_t>(k) - 1].harmonics;
        // At least 16 samples per harmonic and 512 overall: 512 harmonics give 8192 samples, 63
        // give 1024.
        const int log2Length = std::max(kMinLevelLog2, log2Ceil(16 * harmonics));
        shapes[static_cast<size_t>(k)] = { harmonics, log2Length, shares };
    }
    return shapes;
}

size_t poolSamples(int bits)
{
    // Bits 0 or 1: 8193 + 4097 + 2049 + 1025 + 6 × 513 = 18442 per wave, 1180288 per set; bits 2:
    // 1025 + 6 × 513 = 4103 per wave.
    size_t perWave = 0;
    for (const auto& shape : levelShapes(bits))
        if (!shape.sharesPrevious)
            perWave += (size_t(1) << shape.log2Length) + 1;
    return perWave * kWaveSetWaves;
}

std::shared_ptr<const WaveSet> buildRomWaveSet(int model, int table, int bits, bool legacy)
{
    // The lambda captures by reference, which holds because buildWaveSet calls it only before
    // returning.
    return buildWaveSet(model, table, bits, legacy,
                        [&](int w, int32_t* out) { makeWave(model, table, w, bits, out, legacy); });
}

std::shared_ptr<const WaveSet> buildUserWaveSet(const int8_t* userTable, int bits)
{
    // A user set is recorded as model 2, table 32 and without Legacy ROM.
    constexpr int kUserSetModel = 2;
    return buildWaveSet(kUserSetModel, kUserTable, bits, false,
                        [&](int w, int32_t* out) { makeUserWave(userTable, w, bits, out); });
}

} // namespace qm
