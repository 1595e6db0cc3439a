#pragma once

namespace qm {

constexpr int kUserTable = 32;
constexpr int kFirstExtraTable = 33;
constexpr int kLastTable = 64;

// 32 stays 32; above it the extra tables up to 64; below it the model's own
// tables: 0..29 for "2.0", 0..31 for "2.2" and "2.3".
int clampTable(int model, int table);

} // namespace qm
