/*
 * Computes constant-power pan gains from a sine table covering half a cycle, and the pan position
 * each voice of a note gets.
 */
#include "engine/voice/PanLaw.h"

#include <array>
#include <cmath>

namespace qm {

namespace {

constexpr int kQuarterCycle = 1024; // entries per 90 degrees
constexpr double kPi = 3.14159265358979323846;

// round(32767 sin(2 pi i / 4096)) over the first half cycle.
const int32_t* panSine()
{
    static const std::array<int32_t, 2 * kQuarterCycle + 1> table = [] {
        std::array<int32_t, 2 * kQuarterCycle + 1> t {};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<int32_t>(std::lround(32767.0 * std::sin(2.0 * kPi * static_cast<double>(i) / 4096.0)));
        return t;
    }();
    return table.data();
}

constexpr int32_t kSinglePans[6] = { -1000, 1000, -500, 500, -250, 250 };

} // namespace

PanGains panGains(int32_t h)
{
    // a: 0..2^30 stands for 0..90 degrees.
    const int32_t position = h < -1000 ? -1000 : (h > 1000 ? 1000 : h);
    // a spans 0..2^30 over positions -1000..1000. Position 0 gives 2^29, which is index 512, and
    // sin 45 degrees = 23170 for both sides.
    const uint64_t a = static_cast<uint64_t>(position + 1000) * (1ull << 40) / 2048000u;
    const int32_t* s = panSine();
    // The left index is 1024 further on, so it reads the cosine. Full left (a = 0) gives left
    // 32767 and right 0.
    return PanGains { s[(a + (1ull << 30)) >> 20], s[a >> 20] };
}

int32_t panPosition(int32_t spread, int32_t groupIndex, int32_t groupSize, int32_t& panCounter)
{
    if (groupSize > 1)
    {
        if (groupIndex == 0)
            panCounter = static_cast<int32_t>(static_cast<uint32_t>(panCounter) + 1u);
        // Voices are spaced evenly from -1000 to 1000, scaled by spread/100: three voices at
        // spread 100 sit at -1000, 0 and 1000.
        return spread * (groupIndex * 2000 / (groupSize - 1) - 1000) / 100;
    }
    // The counter is read as unsigned, so even after it wraps the index stays within 0..5.
    const int32_t h = spread * kSinglePans[static_cast<uint32_t>(panCounter) % 6u] / 100;
    panCounter = static_cast<int32_t>(static_cast<uint32_t>(panCounter) + 1u);
    return h;
}

} // namespace qm
