/*
 * Implements the integer analysis and resynthesis behind each level table. forwardTransform
 * correlates a 128-sample wave with the sine table to get bins 0..64; cleanSpectrum or
 * imageSpectrum turns them into harmonics 1..63 or 1..512; synthesizeLevel places each harmonic
 * and its conjugate in bit-reversed order, runs the radix-2 inverse transform with the lazily
 * built twiddle table and scales the real part into 16-bit samples.
 */
#include "wavetables/WaveTransforms.h"

#include "wavetables/SincTable.h"
#include "wavetables/SineTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm {

namespace {

constexpr int kSineIndexStep = kSineTablePeriod / kTransformWaveLength; // 32
// Reading a quarter period further gives the cosine from the same table.
constexpr int kQuarterSine = kSineTablePeriod / 4;
constexpr int kQuarterTwiddle = kTwiddlePeriod / 4;

std::array<int16_t, kTwiddleTableSize> buildTwiddles()
{
    std::array<int16_t, kTwiddleTableSize> table {};
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < kTwiddleTableSize; ++i)
        table[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(32767.0 * std::sin(2.0 * pi * i / kTwiddlePeriod)));
    return table;
}

} // namespace

void forwardTransform(const int32_t* wave, WaveBins& bins)
{
    for (int h = 0; h < kWaveBins; ++h)
    {
        int64_t cosSum = 0, sinSum = 0;
        for (int n = 0; n < kTransformWaveLength; ++n)
        {
            // Masking wraps h × n × 32 around the period, which needs a power-of-two period.
            const int index = (kSineIndexStep * h * n) & (kSineTablePeriod - 1);
            cosSum += static_cast<int64_t>(wave[n]) * kSineTable[index + kQuarterSine];
            sinSum += static_cast<int64_t>(wave[n]) * kSineTable[index];
        }
        // The shift removes the table's 15-bit scale.
        bins.re[h] = cosSum >> 15;
        bins.im[h] = (-sinSum) >> 15; // the negated sum, then the shift
    }
}

void cleanSpectrum(const WaveBins& bins, HarmonicSpectrum& spectrum)
{
    // Bin 0, bin 64 and everything above 63 stay zero.
    std::fill(std::begin(spectrum.re), std::end(spectrum.re), 0);
    std::fill(std::begin(spectrum.im), std::end(spectrum.im), 0);
    for (int h = 1; h <= kCleanHarmonics; ++h)
    {
        spectrum.re[h] = bins.re[h];
        spectrum.im[h] = bins.im[h];
    }
}

void imageSpectrum(const WaveBins& bins, HarmonicSpectrum& spectrum)
{
    spectrum.re[0] = spectrum.im[0] = 0;
    for (int k = 1; k <= kMaxHarmonic; ++k)
    {
        // Harmonic k takes bin k mod 128: 1..64 directly, 65..127 as the conjugate of bin 128 - i,
        // multiples of 128 nothing; k = 200 reads bin 56 conjugated.
        const int i = k % kTransformWaveLength;
        int64_t re = 0, im = 0;
        if (i != 0 && i < kWaveBins)
        {
            re = bins.re[i];
            im = bins.im[i];
        }
        else if (i != 0)
        {
            re = bins.re[kTransformWaveLength - i];
            im = -bins.im[kTransformWaveLength - i];
        }
        // Each harmonic is weighted by its 15-bit sinc entry.
        spectrum.re[k] = (re * kSincTable[k]) >> 15;
        spectrum.im[k] = (im * kSincTable[k]) >> 15;
    }
}

const int16_t* twiddleTable()
{
    // Built on the first call; the static's initialisation runs once even under concurrent
    // callers.
    static const std::array<int16_t, kTwiddleTableSize> table = buildTwiddles();
    return table.data();
}

int bitReverse(int index, int bits)
{
    int reversed = 0;
    for (int b = 0; b < bits; ++b)
    {
        // bitReverse(6, 3) is 3: 110 read backwards is 011.
        reversed = (reversed << 1) | (index & 1);
        index >>= 1;
    }
    return reversed;
}

void inverseTransform(int64_t* re, int64_t* im, int log2Length)
{
    const int16_t* twiddles = twiddleTable();
    const int n = 1 << log2Length;
    for (int stage = 1; stage <= log2Length; ++stage)
    {
        const int half = 1 << (stage - 1);
        // Stage 1 uses only twiddle 0; at 8192 points the last stage steps by 1 through the first
        // half period.
        const int step = kTwiddlePeriod >> stage; // twiddle index per butterfly
        for (int start = 0; start < n; start += 2 * half)
        {
            for (int j = 0; j < half; ++j)
            {
                const int64_t wr = twiddles[j * step + kQuarterTwiddle]; // cos
                const int64_t wi = twiddles[j * step];                   // +sin: inverse
                const int a = start + j, b = a + half;
                // Each product is shifted before the sum; nothing divides by N, so levelSample's
                // 92/32768 is the only scaling.
                const int64_t tr = ((wr * re[b]) >> 15) - ((wi * im[b]) >> 15);
                const int64_t ti = ((wr * im[b]) >> 15) + ((wi * re[b]) >> 15);
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

int16_t levelSample(int64_t value)
{
    // A value of 100000 gives 9200000 >> 15 = 280.
    return static_cast<int16_t>(std::clamp<int64_t>((value * kLevelGain) >> 15, -32767, 32767));
}

void synthesizeLevel(const HarmonicSpectrum& spectrum, int harmonics, int log2Length, int64_t* re, int64_t* im,
                     int16_t* out)
{
    const int n = 1 << log2Length;
    std::fill(re, re + n, 0);
    std::fill(im, im + n, 0);
    for (int h = 1; h <= harmonics; ++h)
    {
        // Bins h and N - h hold conjugates so the output is real; the level shapes keep N at 16 or
        // more times harmonics, so the two never meet.
        const int up = bitReverse(h, log2Length);
        const int down = bitReverse(n - h, log2Length);
        re[up] = spectrum.re[h];
        im[up] = spectrum.im[h];
        re[down] = spectrum.re[h];
        im[down] = -spectrum.im[h];
    }
    // Afterwards only the real part is read into the table.
    inverseTransform(re, im, log2Length);
    for (int i = 0; i < n; ++i)
        out[i] = levelSample(re[i]);
}

} // namespace qm
