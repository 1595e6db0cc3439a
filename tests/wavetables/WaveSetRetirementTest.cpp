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
    qm::PublishedWaveSet published;
    qm::RetiredWaveSets retired;
    auto set = std::make_shared<const qm::WaveSet>();
    std::weak_ptr<const qm::WaveSet> watch = set;
    retired.retire(published.replace(std::move(set)), epoch.read());

    epoch.enter();
    const qm::WaveSet* playing = published.forRender(); // the audio thread's pointer for this render
    ASSERT_EQ(playing, watch.lock().get());
    retired.retire(published.replace(std::make_shared<const qm::WaveSet>()), epoch.read());
    EXPECT_FALSE(watch.expired()); // replaced, but the render may still read it
    EXPECT_NE(published.forRender(), playing);
    EXPECT_NE(published.shared().get(), playing);
    retired.retire(nullptr, epoch.read()); // still the same render
    EXPECT_FALSE(watch.expired());
    epoch.leave();

    retired.retire(nullptr, epoch.read()); // the next replacement lets it go
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(retired.size(), 0u);
}

} // namespace

} // namespace qm::test
