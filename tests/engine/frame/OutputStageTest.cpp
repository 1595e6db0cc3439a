#include "engine/frame/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

// Both channels at once give what each channel gives on its own, through
// calls of every length, quiet and loud mixes (beyond the knee now and then,
// or throughout), and state carried from call to call.
TEST(OutputStage, PairIsEachChannelOnItsOwn)
{
    struct Case
    {
        int32_t level;  // mix samples within +-level
        int loudEvery;  // 1 in loudEvery samples far beyond the knee (0: none)
        float decibels; // volume
    };
    const Case cases[] = { { 1 << 18, 0, 0.0f }, { 1 << 20, 0, 0.0f },  { 1 << 19, 97, 0.0f },
                           { 1 << 22, 0, 6.0f }, { 1 << 28, 5, 18.0f }, { 1 << 20, 0, -40.0f } };
    std::mt19937 random(11);
    for (const auto& c : cases)
    {
        qm::OutputStage pairLeft, pairRight, left, right;
        const int32_t gain = qm::OutputStage::volumeGain(c.decibels);
        std::uniform_int_distribution<int32_t> sample(-c.level, c.level);
        for (const int n : { 1, 63, 64, 65, 200, 7, 128 })
        {
            std::vector<int32_t> mixLeft(static_cast<size_t>(n)), mixRight(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
            {
                const bool loud = c.loudEvery > 0 && i % c.loudEvery == 0;
                mixLeft[static_cast<size_t>(i)] = loud ? 3 << 20 : sample(random);
                mixRight[static_cast<size_t>(i)] = loud ? -(5 << 19) : sample(random);
            }
            std::vector<float> pairOutLeft(static_cast<size_t>(n)), pairOutRight(static_cast<size_t>(n));
            qm::OutputStage::processPair(pairLeft, pairRight, mixLeft.data(), mixRight.data(), pairOutLeft.data(),
                                         pairOutRight.data(), n, gain);
            std::vector<float> outLeft(static_cast<size_t>(n)), outRight(static_cast<size_t>(n));
            left.process(mixLeft.data(), outLeft.data(), n, gain);
            right.process(mixRight.data(), outRight.data(), n, gain);
            ASSERT_EQ(pairOutLeft, outLeft) << "level " << c.level << ", " << n << " samples";
            ASSERT_EQ(pairOutRight, outRight) << "level " << c.level << ", " << n << " samples";
        }
    }
}

} // namespace

} // namespace qm::test
