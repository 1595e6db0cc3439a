// Tables that depend on the host rate, built at prepare. Each engine owns its
// own set, so one instance's prepare never rewrites tables another is reading.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

constexpr int kControlTableSize = 257; // control value 0..63 in quarter steps
constexpr int kVcaCurveSize = 1025;
constexpr int kArpRateTableSize = 129;
constexpr int kGlideChunkTableSize = 101;
constexpr int kFilterCoefTableSize = 1065; // cutoff steps -32..101 in eighths
constexpr int kControlChunk = 32;          // host samples per control update
constexpr int kDriftClockBits = 16;        // fraction bits of the drift step clock

struct RateTables
{
    std::array<int32_t, kControlTableSize> attackRateTable {};
    std::array<int32_t, kControlTableSize> decayFactorTable {};
    std::array<int32_t, kControlTableSize> releaseFactorTable {};
    std::array<uint32_t, kControlTableSize> lfoRateTable {};
    std::array<int32_t, kControlTableSize> lfoDelayTable {};
    std::array<int32_t, kVcaCurveSize> vcaCurve {};
    std::array<uint32_t, kArpRateTableSize> arpRateTable {};
    std::array<int32_t, kGlideChunkTableSize> glideChunkTable {};
    std::array<int32_t, kFilterCoefTableSize> filterCoefTable {};
    double noteZeroIncrement = 0.0; // phase increment of MIDI note 0, times 256
    // Drift steps per control chunk, kDriftClockBits fraction bits: one step
    // per chunk at 44.1 kHz, its voiced pace, fewer at higher rates.
    uint32_t driftClockPerChunk = 1u << kDriftClockBits;

    void build(double hostRate, int internalRate);
};

// Envelope times in samples at 88200 Hz for a control value 0..63 (quarter
// steps), interpolated logarithmically between the 64 table entries.
double attackTimeSamples(double controlValue);
double decayTimeSamples(double controlValue);

} // namespace qm
