// The playable form of one wavetable: identity of the build. The band-limited
// levels and raw waves are added by the wave-set builder.
#pragma once

#include <cstdint>

namespace qm {

struct WaveSet
{
    int32_t model = 0;  // 0..2; 2 for a user set
    int32_t table = 0;  // clamped wavetable number; 32 user set; -1 upper set
    int32_t bits = 0;   // resolution 0..2
    bool legacy = false;
};

} // namespace qm
