/*
 * Maps a 32-bit phase to a signed LFO value for each shape, with optional coarse quantisation.
 */
#include "engine/frame/GlobalLfo.h"

namespace qm {

int32_t lfoValueFromPhase(uint32_t phase, LfoShape shape, bool vintage)
{
    int32_t value;
    switch (shape)
    {
        case LfoShape::sawDown: value = 32767 - static_cast<int32_t>(phase >> 16); break;
        case LfoShape::sawUp: value = static_cast<int32_t>(phase >> 16) - 32768; break;
        case LfoShape::square: value = phase < 0x80000000u ? 32767 : 0; break; // one-sided
        default:
        {
            // Triangle: phase 0xC0000000 gives t 98304, which folds to 32767, so the value is -1.
            int32_t t = static_cast<int32_t>(phase >> 15); // 0..131071
            if (t > 65535)
                t = 131071 - t;
            value = t - 32768;
            break;
        }
    }
    if (vintage)
        value &= ~1023; // two's complement: negative values move down
    // Triangle and sawUp reach -32768; this floor keeps the range at +-32767.
    return value < -32767 ? -32767 : value;
}

} // namespace qm
