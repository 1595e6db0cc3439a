// A wavetable at a glance: its 64 waves drawn as a waterfall, wave 0 in
// front at the bottom left, each later wave further back and up.
#pragma once

#include "tools/cli/PngWriter.h"

#include <cstdint>

namespace qm {

// waves: 64 x 128 samples on the engine's 16-bit scale.
RgbImage drawWavetable(const int32_t (&waves)[64][128]);

} // namespace qm
