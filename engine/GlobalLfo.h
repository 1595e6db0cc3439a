// The global LFO's shapes: value (about +-32767) from a 32-bit phase.
#pragma once

#include <cstdint>

namespace qm {

enum LfoShape : int { lfoTriangle = 0, lfoSawDown = 1, lfoSawUp = 2, lfoSquare = 3 };

// vintage clears the low 10 bits, as the original's coarse LFO converter did.
int32_t lfoValueFromPhase(uint32_t phase, int shape, bool vintage);

} // namespace qm
