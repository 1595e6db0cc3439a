// Wavetable numbers used by the engine. clampTable and the table constants
// belong to the table names and the wave builder; this header gathers them.
#pragma once

#include "wavetables/TableNames.h"
#include "wavetables/WaveInterpolation.h" // kUserTable, kFirstExtraTable, kUpperTable

namespace qm {

constexpr int kLastTable = kLastExtraTable;

} // namespace qm
