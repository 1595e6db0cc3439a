// The K-weighted loudness meter of the preset QA.
#include "tools/cli/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

// Checks the command-line tools' K-weighted integrated loudness meter. It compares the designed 48
// kHz filters with fixed coefficient values and meters sine tones against expected LUFS within
// 0.1. tone builds one channel of sine samples, optionally silent after a given time. Each test
// passes the same buffer as both channels.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 48000.0;

std::vector<float> tone(double hz, double amplitude, double seconds, double silentAfter = 1.0e9)
{
    // The sample count is seconds times the rate, e.g. 3 s gives 144000. The default silentAfter
    // of 1e9 seconds means the tone never stops.
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        if (static_cast<double>(i) / kRate < silentAfter)
            samples[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / kRate));
    return samples;
}

TEST(Loudness, TheWeightingFiltersHaveThePublishedCoefficientsAt48kHz)
{
    // Five values: three feed-forward coefficients, then two feedback coefficients with the
    // leading feedback one taken as 1.
    const qm::cli::Biquad shelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                                  0.73248077421585 };
    const qm::cli::Biquad highPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };
    const auto designedShelf = qm::cli::kWeightingShelf(kRate);
    const auto designedHighPass = qm::cli::kWeightingHighPass(kRate);
    for (size_t i = 0; i < shelf.size(); ++i)
    {
        EXPECT_NEAR(designedShelf[i], shelf[i], 1e-8) << i;
        EXPECT_NEAR(designedHighPass[i], highPass[i], 1e-8) << i;
    }
}

TEST(Loudness, MetersTonesAsTheReferenceDoes)
{
    struct Case
    {
        double hz, amplitude, seconds, silentAfter, lufs;
    } cases[] = {
        { 997.0, 1.0, 3.0, 1.0e9, 0.0 },     // full-scale sine in both channels
        { 997.0, 0.1, 3.0, 1.0e9, -20.0 },   // 20 dB down
        { 997.0, 0.1, 5.0, 2.0, -20.34 },    // silence gated away; 3 blocks across the end count at 3/4, 1/2, 1/4
        { 100.0, 0.1, 3.0, 1.0e9, -21.82 },  // the low end counts less
        { 4000.0, 0.1, 3.0, 1.0e9, -16.72 }, // the shelf lifts the highs
    };
    for (const auto& c : cases)
    {
        const auto signal = tone(c.hz, c.amplitude, c.seconds, c.silentAfter);
        // The same buffer is passed as left and right, with its full length as the sample count.
        EXPECT_NEAR(qm::cli::integratedLoudness(signal, signal, signal.size(), kRate), c.lufs, 0.1) << c.hz;
    }
}

TEST(Loudness, SilenceAndShortSignalsHaveNoLoudness)
{
    const std::vector<float> silence(48000, 0.0f);
    // -200 is the value returned when there is no loudness to report.
    EXPECT_EQ(qm::cli::integratedLoudness(silence, silence, silence.size(), kRate), -200.0);
    // 0.3 s is too short to fill a gating block, so, like silence, the tone reports -200.
    const auto blip = tone(997.0, 1.0, 0.3);
    EXPECT_EQ(qm::cli::integratedLoudness(blip, blip, blip.size(), kRate), -200.0);
}

} // namespace

} // namespace qm::test
