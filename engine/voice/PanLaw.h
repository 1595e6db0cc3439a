// Constant-power pan of a voice from a position h on a -1000..1000 scale
// (full left to full right).
#pragma once

#include <cstdint>

namespace qm {

struct PanGains
{
    int32_t left; // Q15
    int32_t right;
};

PanGains panGains(int32_t h);

// Pan position of voice groupIndex among groupSize voices started by one note,
// at spread s (0..100). Single voices alternate around the centre by the
// counter, which advances once per note.
int32_t panPosition(int32_t spread, int32_t groupIndex, int32_t groupSize, int32_t& panCounter);

} // namespace qm
