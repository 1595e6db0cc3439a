#include "engine/frame/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

std::vector<float> run(qm::OutputStage& stage, const std::vector<int32_t>& mix, int32_t gain = 32768)
{
    std::vector<float> out(mix.size());
    stage.process(mix.data(), out.data(), static_cast<int>(mix.size()), gain);
    return out;
}

TEST(OutputStage, ZeroDecibelsIsUnityGain)
{
    EXPECT_EQ(qm::OutputStage::volumeGain(0.0f), 32768);
    EXPECT_EQ(qm::OutputStage::volumeGain(-6.0f), 16422);
    EXPECT_EQ(qm::OutputStage::volumeGain(18.0f), 260285);
    EXPECT_EQ(qm::OutputStage::volumeGain(-40.0f), 327);
}

TEST(OutputStage, StepPassesThenDecaysThroughTheDcBlocker)
{
    qm::OutputStage stage;
    const auto out = run(stage, std::vector<int32_t>(2000, 524288));
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // Each sample keeps 32751/32768 of the previous one.
    for (int i : { 1, 10, 100, 1999 })
        EXPECT_NEAR(out[static_cast<size_t>(i)], 0.5 * std::pow(32751.0 / 32768.0, i), 2e-6) << i;
}

TEST(OutputStage, DcBlockerStateCarriesAcrossCalls)
{
    qm::OutputStage whole, pieces;
    const std::vector<int32_t> mix(300, 400000);
    const auto expected = run(whole, mix);
    auto first = run(pieces, std::vector<int32_t>(mix.begin(), mix.begin() + 137));
    const auto second = run(pieces, std::vector<int32_t>(mix.begin() + 137, mix.end()));
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, expected);
}

TEST(OutputStage, SoftClipIsSymmetricAndSaturates)
{
    struct Case
    {
        int64_t in;
        double out;
    };
    const Case cases[] = {
        { 0, 0.0 },
        { 786432, 0.75 },           // the knee passes unchanged
        { 3 * 1048576, 0.9999924 }, // beyond the table: saturated
        { 1048576, 0.75 + 0.25 * std::tanh(1.0) },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(qm::OutputStage::softClip(c.in) / 1048576.0, c.out, 2e-5) << c.in;
        EXPECT_EQ(qm::OutputStage::softClip(-c.in), -qm::OutputStage::softClip(c.in)) << c.in;
    }
    // Monotonic through the bend.
    for (int64_t x = 786432; x < 3 * 1048576; x += 997)
        ASSERT_LE(qm::OutputStage::softClip(x), qm::OutputStage::softClip(x + 997));
}

TEST(OutputStage, FullScaleStepsComeOutAtTheCeiling)
{
    qm::OutputStage positive, negative;
    EXPECT_NEAR(run(positive, { 3 * 1048576 })[0], 0.9999924f, 1e-7f);
    EXPECT_NEAR(run(negative, { -3 * 1048576 })[0], -0.9999924f, 1e-7f);
}

TEST(OutputStage, HugeMixAtFullVolumeDoesNotWrap)
{
    qm::OutputStage stage;
    const auto out = run(stage, { 268435456, -268435456 }, qm::OutputStage::volumeGain(18.0f));
    EXPECT_NEAR(out[0], 0.9999924f, 1e-6f);
    EXPECT_NEAR(out[1], -0.9999924f, 1e-6f);
}

} // namespace

} // namespace qm::test
