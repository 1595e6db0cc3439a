/*
 * Checks lfoValueFromPhase against a table of hand-picked points. The function turns a 32-bit
 * phase, a shape and a vintage flag into a signed value limited to ±32767.
 */
#include "engine/frame/GlobalLfo.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

// One point: shape, phase and vintage flag go in, and the expected value comes out.
struct LfoCase
{
    qm::LfoShape shape;
    uint32_t phase;
    bool vintage;
    int32_t value;
};

// Prints the shape by its number, which also names out-of-range shapes such as 7.
void PrintTo(const LfoCase& c, std::ostream* os)
{
    *os << "shape " << static_cast<int>(c.shape) << " phase " << c.phase << (c.vintage ? " vintage" : "");
}

class GlobalLfoShapes : public ::testing::TestWithParam<LfoCase>
{};

TEST_P(GlobalLfoShapes, ValueFromPhase)
{
    const auto& c = GetParam();
    EXPECT_EQ(qm::lfoValueFromPhase(c.phase, c.shape, c.vintage), c.value);
}

// Phase 0xFFFFFFFF is the last point of a cycle, and the square drops from 32767 to 0 at
// 0x80000000. Every vintage row matches the plain value floored to a multiple of 1024: 32767 →
// 31744, 1 → 0, -1 → -1024.
INSTANTIATE_TEST_SUITE_P(AllShapes, GlobalLfoShapes,
                         ::testing::Values(
                             // Triangle: bottom at 0, top at half a cycle.
                             LfoCase { qm::LfoShape::triangle, 0u, false, -32767 }, // -32768 limited
                             LfoCase { qm::LfoShape::triangle, 0x40000000u, false, 0 },
                             LfoCase { qm::LfoShape::triangle, 0x7FFF8000u, false, 32767 },
                             LfoCase { qm::LfoShape::triangle, 0xC0000000u, false, -1 },
                             LfoCase { qm::LfoShape::triangle, 0x40008000u, true, 0 },     // 1 -> 0
                             LfoCase { qm::LfoShape::triangle, 0x3FFF8000u, true, -1024 }, // -1 moves down
                             // Saws
                             LfoCase { qm::LfoShape::sawDown, 0u, false, 32767 },
                             LfoCase { qm::LfoShape::sawDown, 0xFFFFFFFFu, false, -32767 }, // -32768 limited
                             LfoCase { qm::LfoShape::sawUp, 0u, false, -32767 },
                             LfoCase { qm::LfoShape::sawUp, 0xFFFFFFFFu, false, 32767 },
                             LfoCase { qm::LfoShape::sawUp, 0xFFFFFFFFu, true, 31744 },
                             // Square is one-sided: 32767 then 0.
                             LfoCase { qm::LfoShape::square, 0x7FFFFFFFu, false, 32767 },
                             LfoCase { qm::LfoShape::square, 0x80000000u, false, 0 },
                             LfoCase { qm::LfoShape::square, 0x10000000u, true, 31744 },
                             LfoCase { qm::LfoShape::square, 0x90000000u, true, 0 },
                             // Unknown shapes play the triangle.
                             LfoCase { static_cast<qm::LfoShape>(7), 0x40000000u, false, 0 }));

} // namespace

} // namespace qm::test
