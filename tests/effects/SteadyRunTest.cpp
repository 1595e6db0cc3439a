// SteadyRun counts how long a ring has been written with one value; a run as
// long as the ring means the ring holds that value everywhere.
#include "effects/SteadyRun.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {

namespace {

// A ring written one value at a time, observed after each batch of writes.
struct Ring
{
    std::vector<int32_t> data;
    int next = 0;
    qm::SteadyRun run;

    explicit Ring(int size) : data(static_cast<size_t>(size), 0) { run.fill(0, size); }

    void write(std::initializer_list<int32_t> values)
    {
        for (int32_t v : values)
        {
            data[static_cast<size_t>(next)] = v;
            next = (next + 1) % static_cast<int>(data.size());
        }
        run.observe(data.data(), static_cast<int>(data.size()), next, static_cast<int>(values.size()));
    }

    bool holdsEverywhere(int32_t v) const
    {
        for (int32_t x : data)
            if (x != v)
                return false;
        return true;
    }
};

TEST(SteadyRun, CoversTheRingOnlyOnceEveryEntryHoldsTheValue)
{
    Ring ring(5);
    EXPECT_TRUE(ring.run.covers(0, 5)) << "a cleared ring";
    ring.write({ 3, 7, -1 });
    EXPECT_FALSE(ring.run.covers(-1, 5));
    ring.write({ -1 });
    EXPECT_FALSE(ring.run.covers(-1, 5)); // two of five
    ring.write({ -1, -1 });
    EXPECT_FALSE(ring.run.covers(-1, 5)); // four of five, across the wrap
    ring.write({ -1 });
    EXPECT_TRUE(ring.run.covers(-1, 5));
    EXPECT_TRUE(ring.holdsEverywhere(-1));
    EXPECT_FALSE(ring.run.covers(0, 5)) << "another value";
    ring.write({ -1, 2 });
    EXPECT_FALSE(ring.run.covers(-1, 5));
    EXPECT_FALSE(ring.run.covers(2, 5));
}

TEST(SteadyRun, ABatchLongerThanTheRingCountsItsLastWritesOnly)
{
    Ring ring(4);
    ring.write({ 9, 9, 9, 9, 9, 9, 1, 9, 9, 9, 9 }); // the 1 was overwritten
    EXPECT_TRUE(ring.run.covers(9, 4));
    EXPECT_TRUE(ring.holdsEverywhere(9));
    ring.write({ 9, 9, 9, 9, 9, 9, 9, 1, 9, 9, 9 }); // the 1 is still in the ring
    EXPECT_FALSE(ring.run.covers(9, 4));
    EXPECT_FALSE(ring.holdsEverywhere(9));
}

} // namespace

} // namespace qm::test
