// One voice of the 64-voice pool.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kMaxVoices = 64;

struct Voice
{
    bool active = false;
    uint32_t rng = 0; // per-voice random generator state (drift)
};

} // namespace qm
