// One and a quarter periods of a sine: entry i = round(32767 sin(2 pi i / 4096)),
// so a cosine is read 1024 entries later. Written by tools/wavegen/generate.py.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kSineTableSize = 5120;
constexpr int kSineTablePeriod = 4096;

extern const int16_t kSineTable[kSineTableSize];

} // namespace qm
