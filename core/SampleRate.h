// The sample rate a processor can work at: hosts may report none (0), a
// negative or a nonsensical one before they start playing.
#pragma once

namespace qm {

// Rate used when a host reports none or an unusable one (at or below
// kMinUsableRate).
constexpr double kFallbackRate = 44100.0;
constexpr double kMinUsableRate = 1000.0;

inline double usableRate(double hostRate) { return hostRate > kMinUsableRate ? hostRate : kFallbackRate; }

} // namespace qm
