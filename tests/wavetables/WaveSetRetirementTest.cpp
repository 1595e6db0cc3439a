#include "engine/frame/WaveSetRetirement.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

TEST(WaveSetRetirement, OutsideARenderTheSetGoesAtOnce)
{
    qm::RetiredWaveSets retired;
    auto set = std::make_shared<const qm::WaveSet>();
    std::weak_ptr<const qm::WaveSet> watch = set;
    retired.retire(std::move(set), 4); // even: no render running
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(retired.size(), 0u);
}

TEST(WaveSetRetirement, DuringARenderTheSetWaitsForItsEnd)
{
    qm::RenderEpoch epoch;
    qm::RetiredWaveSets retired;
    auto set = std::make_shared<const qm::WaveSet>();
    std::weak_ptr<const qm::WaveSet> watch = set;

    epoch.enter();
    auto audioCopy = set; // the audio thread's copy for this render
    retired.retire(std::move(set), epoch.read());
    audioCopy.reset(); // not the last reference: nothing is freed here
    EXPECT_FALSE(watch.expired());
    retired.retire(nullptr, epoch.read()); // still the same render
    EXPECT_FALSE(watch.expired());
    epoch.leave();

    retired.retire(nullptr, epoch.read()); // the next replacement lets it go
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(retired.size(), 0u);
}

} // namespace

} // namespace qm::test
