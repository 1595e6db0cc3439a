// Integer transforms that turn one 128-sample wave into band-limited level
// tables: a 65-bin forward transform on the sine table, the harmonic spectrum
// to play ("Clean", or with the images of a 128-step converter), and a radix-2
// inverse transform on 64-bit integers with 15-bit twiddles.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kTransformWaveLength = 128;
constexpr int kWaveBins = 65;     // harmonics 0..64 of a 128-sample wave
constexpr int kMaxHarmonic = 512; // highest image the stepped converter adds
constexpr int kCleanHarmonics = 63;
constexpr int kMaxLevelLog2 = 13; // 8192-point tables
constexpr int kTwiddlePeriod = 8192;
constexpr int kTwiddleTableSize = 10241; // a period and a quarter, plus one
constexpr int32_t kLevelGain = 92;       // over 32768: a full-scale harmonic plays at ~36 %

struct WaveBins
{
    int64_t re[kWaveBins];
    int64_t im[kWaveBins];
};

// Index = harmonic number; harmonic 0 (the wave's offset) is always zero.
struct HarmonicSpectrum
{
    int64_t re[kMaxHarmonic + 1];
    int64_t im[kMaxHarmonic + 1];
};

// Bins 0..64 of a wave on the 16-bit scale (values may exceed it).
void forwardTransform(const int32_t* wave, WaveBins& bins);

// Harmonics 1..63 as they are; the rest zero.
void cleanSpectrum(const WaveBins& bins, HarmonicSpectrum& spectrum);

// Harmonics 1..512: the wave's own spectrum mirrored into its images and
// weighted by kSincTable, as a 128-step staircase converter produces it.
void imageSpectrum(const WaveBins& bins, HarmonicSpectrum& spectrum);

// round(32767 sin(2 pi i / 8192)), halves away from zero; built once per
// process on first use.
const int16_t* twiddleTable();

int bitReverse(int index, int bits);

// In-place inverse transform of 2^log2Length points whose input sits in
// bit-reversed order; the output comes out in natural order.
void inverseTransform(int64_t* re, int64_t* im, int log2Length);

// A real output value as a level sample: times 92/32768, saturated to +-32767.
int16_t levelSample(int64_t value);

// One level table: harmonics 1..harmonics of the spectrum at bins h and N - h
// (conjugated), transformed back into N = 2^log2Length samples written to out.
// re and im are scratch of at least N entries each.
void synthesizeLevel(const HarmonicSpectrum& spectrum, int harmonics, int log2Length, int64_t* re, int64_t* im,
                     int16_t* out);

} // namespace qm
