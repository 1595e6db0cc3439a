// Measurements on rendered audio for the sound tests: the frequency of a
// tone's fundamental and the share of energy off its harmonic series.
#pragma once

#include <vector>

namespace qm::test {

// Frequency near `guess` (within +-3 %) where the Hann-windowed spectrum of x
// peaks, refined to a small fraction of a cent.
double fundamentalNear(const std::vector<float>& x, double rate, double guess);

// Energy of x away from the harmonics of f0 (more than `halfWidth` bins from
// every multiple, DC excluded) relative to all its energy, in dB, from a
// Blackman-Harris windowed transform of the first power of two samples.
double offHarmonicDb(const std::vector<float>& x, double rate, double f0, int halfWidth = 8);

} // namespace qm::test
