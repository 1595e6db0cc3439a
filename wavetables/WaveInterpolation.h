// Single-cycle waves of every wavetable, built from the stored wave data in
// the manner of the models "2.0", "2.2" and "2.3". Each call fills 128 samples
// on the engine's 16-bit scale; nothing is allocated.
#pragma once

#include "wavetables/UserWave.h"

#include <cstdint>

namespace qm {

constexpr int kUpperTable = -1; // table number that asks for the upper waves
constexpr int kUserTable = 32;
constexpr int kFirstExtraTable = 33;
constexpr int kLastExtraTable = 64;

// model and bits 0..2; table already limited by clampTable, or kUpperTable;
// wave is a position (limited to 0..63 here).
void makeWave(int model, int table, int wave, int bits, int32_t* out, bool legacy);

// Wave `position` of the user wavetable: its four keys sit at 0, 21, 42, 63.
void makeUserWave(const int8_t* userTable, int position, int bits, int32_t* out);

// Ramp, square, narrow pulse and sine as the four user keys.
void fillDefaultUserTable(int8_t* userTable);

} // namespace qm
