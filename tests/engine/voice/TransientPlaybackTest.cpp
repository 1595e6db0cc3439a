// Transient samples played by the voices: decimated levels, the step for a
// pitch, recorded pitch at the root key, one-shot ends and loops, the start
// point and the converter resolution.
#include "engine/Engine.h"
#include "engine/voice/TransientPlayer.h"
#include "tests/engine/SpectrumAnalysis.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace qm::test {

namespace {

using qm::test::setParam;
namespace param = qm::param;

constexpr double kPi = 3.14159265358979323846;

// A sine of `hz` recorded at `rate`, `length` samples long, at about -6 dBFS.
std::shared_ptr<qm::Transient> sineTransient(double hz, int rate, int length, int root = 60)
{
    auto t = std::make_shared<qm::Transient>();
    t->sampleRate = rate;
    t->rootKey = root;
    t->levels[0].resize(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        t->levels[0][static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * kPi * hz * i / rate)));
    qm::buildTransientLevels(*t);
    return t;
}

TEST(TransientLevels, EachLevelHalvesTheOneBeforeUntilItIsTooShort)
{
    const auto t = sineTransient(440.0, 22050, 300);
    EXPECT_EQ(t->levels[1].size(), 150u);
    EXPECT_EQ(t->levels[2].size(), 75u);
    EXPECT_EQ(t->levels[3].size(), 37u);

    const auto shortOne = sineTransient(440.0, 22050, 100);
    EXPECT_EQ(shortOne->levels[1].size(), 50u);
    EXPECT_TRUE(shortOne->levels[2].empty()) << "50 samples are too few to halve again";
    EXPECT_TRUE(shortOne->levels[3].empty());
}

// The half-band filter keeps a low tone at its level and removes a tone near
// the old Nyquist frequency before halving the rate.
TEST(TransientLevels, DecimationKeepsLowTonesAndRemovesHighOnes)
{
    auto rms = [](const std::vector<int16_t>& x, size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i)
            e += static_cast<double>(x[i]) * x[i];
        return std::sqrt(e / static_cast<double>(to - from));
    };
    const auto low = sineTransient(500.0, 44100, 4096);
    EXPECT_NEAR(rms(low->levels[1], 100, 1900) / rms(low->levels[0], 200, 3800), 1.0, 0.02);
    const auto high = sineTransient(19000.0, 44100, 4096);
    EXPECT_LT(rms(high->levels[1], 100, 1900), rms(high->levels[0], 200, 3800) * 0.01);
}

TEST(TransientStep, FollowsTheSampleRateAndThePitchAroundTheRootKey)
{
    qm::Transient t;
    t.sampleRate = 44100;
    t.rootKey = 60;
    const double one = 4294967296.0;
    // At the root key the step is the rate ratio: 44100 / 88200 = 0.5.
    EXPECT_NEAR(qm::transientIncrement(60 * 256, t, 88200) / one, 0.5, 1e-4);
    EXPECT_NEAR(qm::transientIncrement(72 * 256, t, 88200) / one, 1.0, 1e-4);  // an octave up
    EXPECT_NEAR(qm::transientIncrement(48 * 256, t, 88200) / one, 0.25, 1e-4); // an octave down
    // Between octaves the exponential table's 1/1024-octave steps round the
    // pitch down by at most about 1.2 cents.
    const double fifthUp = qm::transientIncrement(67 * 256, t, 88200) / one;
    const double fifthDown = qm::transientIncrement(53 * 256, t, 88200) / one;
    EXPECT_NEAR(1200.0 * std::log2(fifthUp / (0.5 * std::exp2(7.0 / 12.0))), 0.0, 1.2);
    EXPECT_NEAR(1200.0 * std::log2(fifthDown / (0.5 * std::exp2(-7.0 / 12.0))), 0.0, 1.2);
    t.rootKey = 48;
    EXPECT_NEAR(qm::transientIncrement(60 * 256, t, 88200) / one, 1.0, 1e-4);
}

class TransientVoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setParam(e, param::oscmix, 0.0f); // the wave oscillator's weight alone
        setParam(e, param::cutoff, 63.0f);
        setParam(e, param::e1vcf, 0.0f);
        e.prepare(44100.0, 512);
    }

    qm::Engine e;
};

// A sine recorded at 440 Hz with root key 69 sounds at 440 Hz when key 69 is
// played, and an octave higher one octave up.
TEST_F(TransientVoice, PlaysItsRecordedPitchAtTheRootKey)
{
    e.setTransient(sineTransient(440.0, 32000, 96000, 69));
    for (int key : { 69, 81, 57 })
    {
        e.allNotesOff(true);
        e.noteOn(key, 100);
        const auto r = qm::test::render(e, 16384);
        const std::vector<float> tail(r.left.begin() + 8192, r.left.end());
        const double expected = 440.0 * std::exp2((key - 69) / 12.0);
        const double hz = qm::test::fundamentalNear(tail, 44100.0, expected);
        EXPECT_NEAR(1200.0 * std::log2(hz / expected), 0.0, 2.0) << "key " << key;
    }
}

// Without its loop a sample plays once and the voice is silent from its end
// until it starts again; with its loop switched on it keeps sounding.
TEST_F(TransientVoice, OneShotEndsAndLoopSustains)
{
    auto shortSample = sineTransient(440.0, 44100, 4410, 60); // 0.1 s at the root key
    e.setTransient(shortSample);
    e.noteOn(60, 100);
    qm::test::render(e, 2205); // halfway
    EXPECT_FALSE(qm::EngineProbe(e).voice(0).sampleDone);
    qm::test::render(e, 4410);
    EXPECT_TRUE(qm::EngineProbe(e).voice(0).sampleDone);
    const auto after = qm::test::render(e, 4410);
    float late = 0.0f;
    for (size_t i = 2000; i < after.left.size(); ++i)
        late = std::max(late, std::abs(after.left[i]));
    EXPECT_LT(late, 1e-3f) << "silent after the end, though the key is held";

    auto looped = std::make_shared<qm::Transient>(*shortSample);
    looped->loopStart = 1000;
    looped->loopEnd = 3000;
    looped->loopOn = true;
    e.allNotesOff(true);
    e.setTransient(looped);
    qm::test::render(e, 64);
    e.noteOn(60, 100);
    const auto held = qm::test::render(e, 44100);
    float tailPeak = 0.0f;
    for (size_t i = 40000; i < held.left.size(); ++i)
        tailPeak = std::max(tailPeak, std::abs(held.left[i]));
    EXPECT_GT(tailPeak, 0.05f) << "still sounding after a second";
    EXPECT_FALSE(qm::EngineProbe(e).voice(0).sampleDone);
}

// Waves Osc sets the start point in steps of 128 samples.
TEST_F(TransientVoice, WavesOscSetsTheStartPoint)
{
    e.setTransient(sineTransient(440.0, 44100, 20000, 60));
    setParam(e, param::wavosc, 10.0f);
    e.noteOn(60, 100);
    qm::test::renderChunks(e, 1);
    const uint64_t position = qm::EngineProbe(e).voice(0).samplePos;
    // The first chunk started at 1280 and played 64 internal samples at half a sample each.
    EXPECT_NEAR(static_cast<double>(position) / 4294967296.0, 1280.0 + 32.0, 0.01);
}

// A transient of 16 samples or fewer is ignored: the wave oscillator plays.
TEST_F(TransientVoice, TooShortSamplesLeaveTheWavesPlaying)
{
    qm::Engine plain;
    setParam(plain, param::oscmix, 0.0f);
    setParam(plain, param::cutoff, 63.0f);
    setParam(plain, param::e1vcf, 0.0f);
    plain.prepare(44100.0, 512);
    plain.noteOn(60, 100);
    const auto expected = qm::test::render(plain, 4096);

    e.setTransient(sineTransient(440.0, 44100, 16, 60));
    e.noteOn(60, 100);
    const auto got = qm::test::render(e, 4096);
    EXPECT_EQ(got.left, expected.left);
}

// The converter resolution applies to the sample: 8-bit keeps the high byte,
// 12-bit clears the low four bits.
TEST(TransientResolution, EightAndTwelveBitsClearTheLowBits)
{
    qm::Transient t;
    t.sampleRate = 88200;
    t.levels[0].assign(64, 0);
    for (int i = 0; i < 64; ++i)
        t.levels[0][static_cast<size_t>(i)] = static_cast<int16_t>(i * 37 - 1000);
    for (int bits : { 0, 1, 2 })
    {
        qm::Voice v;
        v.oscPitch = 60 * 256; // the root key: one sample per step at 88200 Hz
        const auto chunk = qm::prepareTransientChunk(v, t, 0.0f, 0.0f, bits, 88200);
        for (int i = 0; i < 40; ++i)
        {
            const int32_t s = qm::transientSample(v, chunk);
            const int32_t recorded = t.levels[0][static_cast<size_t>(i)];
            if (bits == 0)
            {
                EXPECT_EQ(s, recorded & ~0xFF) << i;
            }
            else if (bits == 1)
            {
                EXPECT_EQ(s, recorded & ~0xF) << i;
            }
            else
            {
                EXPECT_EQ(s, recorded) << i;
            }
        }
    }
}

// Releasing the last holder of a replaced transient never happens on the
// audio thread: the engine keeps it until the next hand-over on the message
// thread.
TEST(TransientHandOver, TheAudioThreadNeverFreesATransient)
{
    qm::Engine e;
    e.prepare(44100.0, 512);
    auto first = sineTransient(440.0, 44100, 1000);
    std::weak_ptr<qm::Transient> watch = first;
    e.setTransient(first);
    first.reset();
    qm::test::render(e, 64); // the audio side takes it
    e.setTransient(nullptr);
    qm::test::render(e, 64); // and lets go of it, into the engine's keeping
    EXPECT_FALSE(watch.expired());
    e.setTransient(nullptr); // the message thread frees it
    EXPECT_TRUE(watch.expired());
}

} // namespace

} // namespace qm::test
