// Image weights of a 128-step converter, one per harmonic 0..512.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kSincTableSize = 513;

extern const int32_t kSincTable[kSincTableSize];

} // namespace qm
