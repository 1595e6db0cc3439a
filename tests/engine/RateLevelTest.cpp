// A sound plays equally loud at every host rate: a chord with drift on, in
// key modes that stack voices, measured at 44.1, 48 and 96 kHz. Drift that
// ran per control chunk made the stacked voices of Mono mode 4.5 dB louder
// at 96 kHz than at 44.1 kHz.
#include "engine/Engine.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace qm::test {

namespace {

namespace param = qm::param;
using qm::test::setParam;

constexpr double kRates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int kChord[] = { 60, 64, 67 };
constexpr double kSkipSeconds = 0.1; // past the attack
constexpr double kMeasureSeconds = 1.5;
constexpr double kToleranceDb = 0.25;

struct KeyModeCase
{
    const char* name;
    qm::KeyMode mode;
};

// RMS of the left channel over the held chord, in dB.
double chordLevelDb(qm::KeyMode mode, double rate)
{
    qm::Engine e;
    setParam(e, param::keymode, static_cast<float>(mode));
    setParam(e, param::drift, 30);
    e.prepare(rate, 512);
    for (const int key : kChord)
        e.noteOn(key, 100);
    const int skip = static_cast<int>(kSkipSeconds * rate);
    const auto r = qm::test::render(e, skip + static_cast<int>(kMeasureSeconds * rate), 512);
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(skip); i < r.left.size(); ++i)
        sum += static_cast<double>(r.left[i]) * r.left[i];
    return 10.0 * std::log10(sum / static_cast<double>(r.left.size() - static_cast<size_t>(skip)) + 1e-20);
}

class RateLevel : public ::testing::TestWithParam<KeyModeCase>
{};

TEST_P(RateLevel, AChordPlaysAsLoudAtEveryRate)
{
    const double reference = chordLevelDb(GetParam().mode, kRates[0]);
    for (const double rate : kRates)
        EXPECT_NEAR(chordLevelDb(GetParam().mode, rate), reference, kToleranceDb) << GetParam().name << " at " << rate;
}

INSTANTIATE_TEST_SUITE_P(KeyModes, RateLevel,
                         ::testing::Values(KeyModeCase { "Poly", qm::KeyMode::poly },
                                           KeyModeCase { "Quad", qm::KeyMode::quad },
                                           KeyModeCase { "Mono", qm::KeyMode::mono },
                                           KeyModeCase { "Unison", qm::KeyMode::unison }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace qm::test
