// Wavetable numbering and names of the three models.
#pragma once

namespace qm {

constexpr const char* kUserTableName = "32  User (drawn)";

// 32 stays 32; above it tables end at 64; below it the model's own range.
int clampTable(int model, int table);

// Number of ROM wavetables of a model: 30 for "2.0", 32 for the others.
int tableCount(int model);

// Name of a ROM or extra wavetable (the caller shows kUserTableName for 32).
const char* tableName(int model, int table);

} // namespace qm
