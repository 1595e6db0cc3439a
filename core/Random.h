// The engine's one pseudo-random generator: a 32-bit linear congruential
// generator (Numerical Recipes constants). Cheap, allocation-free and
// reproducible, which is all that drift, noise, phases and the arpeggiator's
// random order need.
#pragma once

#include <cstdint>

namespace qm {

class Random
{
public:
    static constexpr uint32_t kMultiplier = 1664525u;
    static constexpr uint32_t kIncrement = 1013904223u;

    constexpr explicit Random(uint32_t seed = 0) : state(seed) {}

    // The state that follows x.
    static constexpr uint32_t advance(uint32_t x) { return kMultiplier * x + kIncrement; }

    uint32_t next() { return state = advance(state); }
    uint32_t value() const { return state; }
    void seed(uint32_t s) { state = s; }

private:
    uint32_t state;
};

// Spreads small seeds (voice numbers) over the 32-bit range: 2^32 / phi.
constexpr uint32_t kGoldenRatioSeed = 2654435769u;

} // namespace qm
