// Process-wide cache of built wave sets, shared by every engine in the process.
#pragma once

#include "WaveSet.h"

#include <cstdint>
#include <memory>

namespace qm {

class WaveSetCache;

WaveSetCache& waveSetCache();

// table -1 requests the upper set ("Upper Waves").
std::shared_ptr<const WaveSet> getRomWaveSet(WaveSetCache& cache, int model, int table, int bits, bool legacy);
std::shared_ptr<const WaveSet> getUserWaveSet(WaveSetCache& cache, const int8_t* userTable, int bits);

} // namespace qm
