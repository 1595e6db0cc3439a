/*
 * Fills RateTables' per-rate lookup tables (envelope, LFO, amplifier, arpeggiator, glide, filter,
 * pitch and drift) from the host and internal rates. Times are interpolated geometrically between
 * 64 anchor values given at 88200 Hz, at quarter steps of the control value. Every entry depends
 * on the rates passed to build, so a change of rate needs a new build.
 */
#include "engine/voice/RateTables.h"

#include "engine/voice/CutoffScale.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr double kTimeTableRate = 88200.0;

// Attack times, samples at 88200 Hz, for control values 0..63.
constexpr double kAttackTimes[64] = { 4,      8,      16,     24,     32,     64,     128,    256,    512,    1024,
                                      1500,   1600,   1800,   2000,   2500,   5000,   7500,   10000,  15000,  20352,
                                      21760,  25920,  30080,  34240,  38400,  40960,  43520,  46080,  48640,  52288,
                                      55936,  59584,  63232,  68547,  73862,  79177,  84492,  92294,  100096, 107898,
                                      115700, 126263, 136826, 147389, 157952, 166720, 175488, 184256, 193024, 207616,
                                      222208, 236800, 251392, 264319, 277246, 290173, 303100, 314075, 325050, 336025,
                                      347000, 348923, 350845, 352768 };

// Decay and release times, samples at 88200 Hz, for control values 0..63.
constexpr double kDecayTimes[64] = {
    12,      22,      186,     350,     654,     2047,    3440,    4935,    6430,    8579,    10729,   12879,   15028,
    17178,   19328,   21568,   23808,   27456,   31104,   40896,   50688,   61088,   71488,   81888,   92288,   122122,
    168157,  214192,  236248,  258304,  309760,  361216,  387151,  413086,  439020,  464955,  490890,  516825,  542759,
    568694,  594629,  620564,  646498,  672433,  698368,  753371,  808375,  863378,  918382,  973385,  1028389, 1083392,
    1162354, 1241316, 1320277, 1399239, 1478201, 1557163, 1636124, 1715086, 1794048, 2703360, 3612672, 4521984
};

double interpolateTime(const double (&table)[64], double f)
{
    const int g = static_cast<int>(std::floor(f));
    if (g > 62)
        return table[63];
    const double m = f - g;
    // Interpolation is geometric: control 0.5 of the attack table gives exp((ln 4 + ln 8) / 2) =
    // sqrt(32), about 5.66 samples.
    return std::exp((1.0 - m) * std::log(table[g]) + m * std::log(table[g + 1]));
}

// Piecewise-linear loudness curve of the amplifier, in dB over x = 0..1.
double vcaDecibels(double x)
{
    if (x <= 0.127)
        return 52.0 * x / 0.127 - 110.0;
    if (x <= 0.254)
        return 20.5 * (x - 0.127) / 0.127 - 58.0;
    if (x <= 0.508)
        return 20.8 * (x - 0.254) / 0.254 - 37.5;
    if (x <= 0.762)
        return 11.2 * (x - 0.508) / 0.254 - 16.7;
    // The segments join at -58, -37.5, -16.7 and -5.5 dB and reach 0 dB at x = 1.
    return 5.5 * (x - 0.762) / 0.238 - 5.5;
}

constexpr double kTwo30 = 1073741824.0;
constexpr double kDriftPaceRate = 44100.0; // host rate at which drift steps once per chunk
constexpr double kTwo32 = 4294967296.0;
constexpr double kPi = 3.14159265358979323846;

} // namespace

double attackTimeSamples(double controlValue) { return interpolateTime(kAttackTimes, controlValue); }
double decayTimeSamples(double controlValue) { return interpolateTime(kDecayTimes, controlValue); }

void RateTables::build(double hostRate, int internalRate)
{
    // This is the length in seconds of one control chunk of kControlChunk host samples.
    const double chunkSeconds = kControlChunk / hostRate;

    for (int i = 0; i < kControlTableSize; ++i)
    {
        const double f = i / 4.0;

        const double attack = attackTimeSamples(f);
        // This is a per-chunk step that covers 2^30 in 1.65 times the table's attack time. The
        // floor of 1e-6 s keeps the division finite.
        const double rate = kTwo30 * chunkSeconds / std::max(1.65 * attack / kTimeTableRate, 1e-6);
        attackRateTable[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp(rate, 1.0, kTwo30 - 1.0));

        const double decay = decayTimeSamples(f);
        // Over the table time, decay compounds to exp(-2.6), about -22.6 dB. Release, with the
        // full time as its constant, reaches exp(-1), about -8.7 dB.
        decayFactorTable[static_cast<size_t>(i)] =
            static_cast<int32_t>(kTwo30 * std::exp(-chunkSeconds / std::max(decay / kTimeTableRate / 2.6, 1e-6)));
        releaseFactorTable[static_cast<size_t>(i)] =
            static_cast<int32_t>(kTwo30 * std::exp(-chunkSeconds / std::max(decay / kTimeTableRate, 1e-6)));

        // 0.09 Hz at 0 up to 24 Hz at 63.
        lfoRateTable[static_cast<size_t>(i)] =
            static_cast<uint32_t>(0.09 * std::pow(266.6666666666667, f / 63.0) / hostRate * kTwo32);

        // Only entry 0 gets the full 32768 at once. The others step up to 32768 over 0.05 s near
        // control 0, rising to 5.05 s at 63.
        if (f <= 0.01)
            lfoDelayTable[static_cast<size_t>(i)] = 32768;
        else
        {
            const double seconds = std::pow(f / 63.0, 1.6) * 5.0 + 0.05;
            lfoDelayTable[static_cast<size_t>(i)] =
                static_cast<int32_t>(std::max(1.0, chunkSeconds * 32768.0 / seconds));
        }
    }

    // Entry 0 is exact silence rather than the curve's -110 dB.
    vcaCurve[0] = 0;
    for (int j = 1; j < kVcaCurveSize; ++j)
        vcaCurve[static_cast<size_t>(j)] =
            static_cast<int32_t>(std::lround(32767.0 * std::pow(10.0, vcaDecibels(j / 1024.0) / 20.0)));

    for (int j = 0; j < kArpRateTableSize; ++j)
        arpRateTable[static_cast<size_t>(j)] = static_cast<uint32_t>(std::exp2(j / 24.0) / hostRate * kTwo32);

    for (int k = 0; k < kGlideChunkTableSize; ++k)
    {
        const double amount = k / 100.0;
        // Glide takes 3 * amount^2 seconds, counted in chunks and at least 1, so k = 100 gives 3 s
        // of chunks.
        glideChunkTable[static_cast<size_t>(k)] =
            static_cast<int32_t>(std::max(1.0, amount * amount * 3.0 / chunkSeconds));
    }

    for (int k = 0; k < kFilterCoefTableSize; ++k)
    {
        // Cutoff steps are 1/8 apart starting from -32, capped at 0.3 of the internal rate. At
        // that cap the coefficient 1 - exp(-2 pi 0.3) is about 0.848 in Q24.
        const double hz = std::min(cutoffHz(k * 0.125 - 32.0), 0.3 * internalRate);
        filterCoefTable[static_cast<size_t>(k)] =
            static_cast<int32_t>((1.0 - std::exp(-2.0 * kPi * hz / internalRate)) * 16777216.0);
    }

    noteZeroIncrement = 8.1757989156 / internalRate * kTwo32 * 256.0;
    // At a 44100 Hz host rate the clock steps 2^kDriftClockBits per chunk, and at 88200 Hz half
    // that.
    driftClockPerChunk = static_cast<uint32_t>(std::lround(std::ldexp(kDriftPaceRate / hostRate, kDriftClockBits)));
}

} // namespace qm
