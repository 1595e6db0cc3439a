// The global LFO's shapes: value (about +-32767) from a 32-bit phase.
#pragma once

#include "params/ParamValues.h"

#include <cstdint>

namespace qm {

// vintage clears the low 10 bits, as the original's coarse LFO converter did.
int32_t lfoValueFromPhase(uint32_t phase, LfoShape shape, bool vintage);

} // namespace qm
