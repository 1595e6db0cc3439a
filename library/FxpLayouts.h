// How the values of a VST program turn into our parameters. Programs come in
// two layouts: plain parameter lists (normalised 0..1 values, one per
// control of the original instrument) and the opaque chunks of one plug-in
// that stored more controls in a different order.
#pragma once

#include "library/Preset.h"

#include <array>

namespace qm {

constexpr int kParameterLayoutValues = 100;
constexpr int kChunkLayoutValues = 83;

// Source values as read from the file: missing and non-finite ones are 0.
using ParameterLayoutValues = std::array<double, kParameterLayoutValues>;
using ChunkLayoutValues = std::array<double, kChunkLayoutValues>;

// Both set the parameters they map, each clamped to its range, and leave the
// others as they are.
void applyParameterLayout(const ParameterLayoutValues& source, Preset& preset);
void applyChunkLayout(const ChunkLayoutValues& source, Preset& preset);

// Key-to-loudness amount for a position 0..7 of the original key curve
// switch, interpolated between the curve's eight settings (-100..100).
double keyCurve(double x);

} // namespace qm
