// 32767 * tanh((i - 2048) / 256) for i = 0..4095, entry 4096 = 32767: the output
// stage's soft clip and the filter's saturator. Constant, built once per process.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kTanhTableSize = 4097;
constexpr int kTanhTableCentre = 2048;

const int16_t* tanhTable();

} // namespace qm
