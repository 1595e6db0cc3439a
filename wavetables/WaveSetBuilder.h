// Builds one wave set: 64 waves from the wave builder, each band-limited into
// ten level tables in one pool. Runs off the audio thread (worker, prepare).
#pragma once

#include "wavetables/WaveSet.h"

#include <array>
#include <cstdint>
#include <memory>

namespace qm {

// Shape of level k for a resolution: its harmonic count, log2 of its length
// and whether it reuses the previous level's table (same harmonic count).
struct LevelShape
{
    int harmonics;
    int log2Length;
    bool sharesPrevious;
};

std::array<LevelShape, kWaveSetLevels> levelShapes(int bits);

// Pool samples one wave set of this resolution holds (tables and guards).
size_t poolSamples(int bits);

// model, bits 0..2; table already clamped (or -1 for the upper set); legacy
// already cleared for extra tables.
std::shared_ptr<const WaveSet> buildRomWaveSet(int model, int table, int bits, bool legacy);

// From the 512 bytes of a user table.
std::shared_ptr<const WaveSet> buildUserWaveSet(const int8_t* userTable, int bits);

} // namespace qm
