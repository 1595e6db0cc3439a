// The user's drawn wavetable: four key waves of 128 signed bytes, which the
// sound, the engine and the drawing page all hold in this one shape.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

constexpr int kUserWaveKeys = 4;
constexpr int kUserWaveKeyLength = 128;
constexpr int kUserWaveBytes = kUserWaveKeys * kUserWaveKeyLength;

using UserWave = std::array<int8_t, kUserWaveBytes>;

} // namespace qm
