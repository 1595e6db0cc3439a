/*
 * Checks the stage that turns the voices' internal-rate mix into host samples, and the engine
 * renders built on it. The first tests drive HalfBandDecimator directly, with two internal samples
 * per host sample: its taps, its delay, history kept across chunks and its frequency response.
 * Further tests pin the per-mode voice gains and which wave sets count as playable. The fixture
 * tests then go through Engine::renderBlock and read the mix or voice state through EngineProbe,
 * so prepare must run before any note or render.
 */
#include "engine/frame/VoiceRender.h"
#include "engine/Engine.h"
#include "engine/voice/HalfBandDecimator.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace qm::test {

namespace {

using qm::HalfBandDecimator;
namespace param = qm::param;

TEST(RenderDecimator, TapsSumToUnityAndAreSymmetric)
{
    // The sum is pinned to an exact integer, so a change to any single tap shows up here.
    EXPECT_EQ(std::accumulate(qm::halfBandTaps, qm::halfBandTaps + 47, 0), 65538);
    // Symmetry around the centre makes the filter linear-phase, so every frequency is delayed by
    // the same amount.
    for (int t = 0; t < 47; ++t)
        EXPECT_EQ(qm::halfBandTaps[t], qm::halfBandTaps[46 - t]);
    for (int t = 1; t < 47; t += 2) // even distances from the centre tap 23 are zero
        if (t != 23)
        {
            EXPECT_EQ(qm::halfBandTaps[t], 0) << t;
        }
    // With every other tap zero, the centre tap alone passes an even-indexed internal sample
    // through, at this weight.
    EXPECT_EQ(qm::halfBandTaps[23], 32768);
}

TEST(RenderDecimator, DelaysByElevenHostSamples)
{
    // A fresh decimator starts with empty history, so the impulse is the only nonzero sample it
    // ever sees.
    HalfBandDecimator d;
    std::vector<int32_t> in(64, 0), out(32, -1);
    in[0] = 1 << 20;
    // The 32 outputs consume all 64 inputs. The impulse sits on an even internal sample, which
    // meets only odd taps, and all of those are zero except the centre. So exactly one output is
    // nonzero: 32768 times 2^20, divided by 2^16, gives 1 << 19 at host sample 11.
    d.process(in.data(), 32, out.data());
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(out[static_cast<size_t>(k)], k == 11 ? (1 << 19) : 0) << k;

    // An impulse on an odd internal sample spreads over the odd taps, centred
    // between host samples 11 and 12.
    HalfBandDecimator odd;
    // Only the odd-indexed impulse remains, and the new decimator keeps the first run's history
    // out.
    in[0] = 0;
    in[1] = 1 << 20;
    odd.process(in.data(), 32, out.data());
    // Each output here is one even tap times 16, that is 2^20 over the same 2^16. Samples 11 and
    // 12 take the two taps beside the centre.
    EXPECT_EQ(out[11], 20733 * 16);
    EXPECT_EQ(out[12], 20733 * 16);
    EXPECT_EQ(out[10], -6579 * 16);
    // The outermost taps 0 and 46 land on host samples 0 and 23, the first and last of the 24
    // outputs that the 24 even taps reach.
    EXPECT_EQ(out[0], -5 * 16);
    EXPECT_EQ(out[23], -5 * 16);
    // Past the last tap the impulse has left the filter.
    EXPECT_EQ(out[24], 0);
}

TEST(RenderDecimator, HistoryCarriesAcrossAnyChunkLengths)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> sample(-(1 << 21), 1 << 21);
    std::vector<int32_t> in(2 * 4000);
    for (auto& x : in)
        x = sample(random);

    std::vector<int32_t> whole(4000), pieces(4000);
    HalfBandDecimator a, b;
    // Reference run in 32-sample chunks. Host sample k reads from internal sample 2k, so the input
    // pointer moves twice as fast as the output pointer.
    for (int k = 0; k < 4000; k += 32)
        a.process(in.data() + 2 * k, std::min(32, 4000 - k), whole.data() + k);
    std::uniform_int_distribution<int> length(1, 32);
    // The same input is split at random lengths from 1 to 32. Any history lost or repeated at a
    // chunk boundary makes the two outputs differ.
    for (int k = 0; k < 4000;)
    {
        const int n = std::min(length(random), 4000 - k);
        b.process(in.data() + 2 * k, n, pieces.data() + k);
        k += n;
    }
    EXPECT_EQ(whole, pieces);
}

TEST(RenderDecimator, PassesLowFrequenciesAndStopsTheUpperHalf)
{
    // Returns the steady peak of a sine of amplitude 1e6 after decimation, in dB relative to that
    // amplitude.
    auto gain = [](double cyclesPerInternalSample) {
        HalfBandDecimator d;
        std::vector<int32_t> in(64), out(32);
        double peak = 0;
        for (int chunk = 0; chunk < 200; ++chunk)
        {
            // The sample index runs on across chunks, so the sine has no jump at a chunk boundary.
            for (int i = 0; i < 64; ++i)
                in[static_cast<size_t>(i)] = static_cast<int32_t>(
                    1e6 * std::sin(2 * 3.14159265358979 * cyclesPerInternalSample * (chunk * 64 + i)));
            d.process(in.data(), 32, out.data());
            // The first 101 chunks are skipped, so the filter's start-up transient does not count
            // toward the peak.
            if (chunk > 100)
                for (int32_t y : out)
                    peak = std::max(peak, std::fabs(static_cast<double>(y)));
        }
        return 20 * std::log10(peak / 1e6);
    };
    // Frequencies are in cycles per internal sample, so 0.25 is the host Nyquist. The values 0.3
    // and 0.45 lie above it and would alias into the host band if they passed.
    EXPECT_NEAR(gain(0.02), 0.0, 0.05);
    EXPECT_NEAR(gain(0.2), 0.0, 0.5); // 17.6 kHz at 88200 Hz: the edge of the passband
    EXPECT_LT(gain(0.3), -50.0);
    EXPECT_LT(gain(0.45), -70.0);
}

TEST(RenderGain, VoiceGainsByMode)
{
    // Modes 0 to 2 ignore the voice count, here 4.
    EXPECT_EQ(qm::voiceGain(0, 4), 30000);
    EXPECT_EQ(qm::voiceGain(1, 4), 30000);
    EXPECT_EQ(qm::voiceGain(2, 4), 30000);
    EXPECT_EQ(qm::voiceGain(3, 4), 10900);
    const int32_t unison[7] = { 21500, 17600, 15000, 13500, 12400, 11600, 10900 };
    // In mode 4 the gain falls as the voice count grows from 2 to 8.
    for (int n = 2; n <= 8; ++n)
        EXPECT_EQ(qm::voiceGain(4, n), unison[n - 2]);
    // Counts outside 2 to 8 take the gain of the nearest end: 1 gets the 2-voice value, 12 the
    // 8-voice value.
    EXPECT_EQ(qm::voiceGain(4, 1), 21500);
    EXPECT_EQ(qm::voiceGain(4, 12), 10900);
}

TEST(RenderWaveSets, SetsWithoutLevelTablesCountAsMissing)
{
    EXPECT_FALSE(qm::waveSetPlayable(nullptr));
    qm::WaveSet empty;
    EXPECT_FALSE(qm::waveSetPlayable(&empty));
    const auto built = qm::test::makeTestWaveSet([](int, int, int, int) { return static_cast<int16_t>(0); });
    EXPECT_TRUE(qm::waveSetPlayable(built.get()));
}

// A chunk whose start found no wave set to play updated no voice; when a
// set plays again later in that chunk, the voices' ramps must not run on
// past their span (beyond it they would overshoot their targets).
TEST(RenderWaveSets, RampsStayWithinTheirSpanWhenAChunkStartedWithoutASet)
{
    qm::Engine e;
    e.prepare(44100.0, 512);
    e.noteOn(60, 100);
    std::vector<float> l(32), r(32);
    // A ramp spans one chunk of internal samples: the 32 host frames times the oversampling
    // factor.
    const int span = 32 * qm::EngineProbe(e).oversampling();
    e.renderBlock(l.data(), r.data(), 32, 120.0);
    ASSERT_EQ(qm::EngineProbe(e).voice(0).rampAge, span);
    // A set without level tables, named as the parameters ask: the engine
    // asks for no rebuild that could replace it.
    auto unplayable = std::make_shared<qm::WaveSet>();
    const auto built = e.getWaveSet();
    // Copying these fields keeps the set matching the current parameters while it has no level
    // tables.
    unplayable->model = built->model;
    unplayable->table = built->table;
    unplayable->bits = built->bits;
    unplayable->legacy = built->legacy;
    // replaceMainWaveSet returns the set it displaced, which is kept so it can be put back.
    const auto playable = qm::EngineProbe::replaceMainWaveSet(e, unplayable);
    // The first 8 frames of the chunk run with no playable set.
    e.renderBlock(l.data(), r.data(), 8, 120.0);
    qm::EngineProbe::replaceMainWaveSet(e, playable);
    // The remaining 20 frames run with the set restored. rampAge must not go past the span, even
    // though the chunk's start updated no voice.
    e.renderBlock(l.data(), r.data(), 20, 120.0);
    ASSERT_TRUE(qm::EngineProbe(e).voice(0).active);
    EXPECT_LE(qm::EngineProbe(e).voice(0).rampAge, span);
}

class VoiceRender : public ::testing::Test
{
protected:
    void prepare(double rate = 44100.0)
    {
        e.setSilenceSkipping(false); // the tests read the mix, which a skipped span leaves unwritten
        e.prepare(rate, 512);
        // Every fixture test needs the default wave set to be playable right after prepare.
        ASSERT_TRUE(qm::waveSetPlayable(e.getWaveSet().get()));
    }

    // Renders one block and returns the voices' mix before the output stage.
    std::vector<int32_t> renderMix(int n)
    {
        std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
        e.renderBlock(l.data(), r.data(), n, 120.0);
        // mix(0) is read for n entries, one per host frame of this block.
        return std::vector<int32_t>(qm::EngineProbe(e).mix(0), qm::EngineProbe(e).mix(0) + n);
    }

    qm::Engine e;
};

TEST_F(VoiceRender, ExactSilenceFortySixInternalSamplesAfterTheLastVoice)
{
    prepare();
    e.noteOn(60, 127);
    // Twenty 32-frame blocks bring the voice to full sound before the hard stop.
    for (int i = 0; i < 20; ++i)
        renderMix(32);
    e.allNotesOff(true); // the voice stops mid-sound
    const auto tail = renderMix(32);
    bool heard = false;
    // The 47-tap decimator holds 46 internal samples of history, which is 23 host samples. So the
    // first 23 outputs of this block may still carry the sound.
    for (int k = 0; k < 23; ++k)
        heard = heard || tail[static_cast<size_t>(k)] != 0;
    EXPECT_TRUE(heard) << "the decimator's history still holds the sound";
    // From host sample 23 on, the history holds only zeros, so the output must be exactly zero,
    // not merely small.
    for (int k = 23; k < 32; ++k)
        EXPECT_EQ(tail[static_cast<size_t>(k)], 0) << k;
    for (int i = 0; i < 10; ++i)
        for (int32_t x : renderMix(32))
            ASSERT_EQ(x, 0);
}

TEST_F(VoiceRender, AVoiceEndingInItsUpdateAddsNothing)
{
    prepare();
    e.params[param::e2r] = 0;
    e.noteOn(60, 127);
    for (int i = 0; i < 20; ++i)
        renderMix(32);
    e.noteOff(60);
    // The helper's result must stay below the 1000 it is given as a limit.
    ASSERT_LT(qm::test::renderChunksUntilNoVoice(e, 1000), 1000);
    // Once the voice is gone, its final update must have added nothing to the mix, not even one
    // sample.
    for (int i = 0; i < 3; ++i)
        for (int32_t x : renderMix(32))
            EXPECT_EQ(x, 0);
}

TEST_F(VoiceRender, NoOversamplingAtNinetySixKilohertz)
{
    prepare(96000.0);
    EXPECT_EQ(qm::EngineProbe(e).oversampling(), 1);
    e.noteOn(69, 100);
    const auto mix = renderMix(512);
    double energy = 0;
    for (int32_t x : mix)
        energy += static_cast<double>(x) * x;
    EXPECT_GT(energy, 0.0);
    const qm::Voice& v = qm::EngineProbe(e).voice(0);
    const auto level = qm::chooseLevel(v.oscInc, false);
    EXPECT_EQ(v.oscLevel, level.level);
    // oscInc is the phase step per sample as a fraction of 2^32. For 440 Hz at 96000 Hz that is
    // about 19685267, which converts back to 440 Hz within 0.3.
    EXPECT_NEAR(v.oscInc / 4294967296.0 * 96000.0, 440.0, 0.3);
}

TEST_F(VoiceRender, PublishesTheLastActiveVoiceForTheEditor)
{
    prepare();
    e.params[param::e1wav] = 20;
    e.params[param::vintage] = 0;
    e.noteOn(60, 100);
    e.noteOn(72, 100);
    renderMix(64);
    // Voice 1 holds the later note, 72, and the display must carry its values.
    const qm::Voice& last = qm::EngineProbe(e).voice(1);
    EXPECT_EQ(e.display.oscPos.load(), last.oscPos);
    EXPECT_EQ(e.display.subPos.load(), last.subPos);
    EXPECT_EQ(e.display.cutoffValue.load(), last.cutoffValue);
    // Envelope levels are published shifted down by 15 bits.
    EXPECT_EQ(e.display.env1Level.load(), last.env1.level >> 15);
    EXPECT_EQ(e.display.env2Level.load(), last.env2.level >> 15);
    // Rules out a comparison that only matches two zeros.
    EXPECT_GT(e.display.oscPos.load(), 0);
}

TEST_F(VoiceRender, PansPlaceVoicesInTheStereoField)
{
    prepare();
    e.params[param::keymode] = 1; // Dual
    e.params[param::spread] = 100;
    e.params[param::semi2] = 36;
    e.noteOn(60, 100);
    std::vector<float> l(4096), r(4096);
    e.renderBlock(l.data(), r.data(), 4096, 120.0);
    // Voice 0 (the key) only left, voice 1 (an octave up) only right.
    const qm::Voice& v0 = qm::EngineProbe(e).voice(0);
    const qm::Voice& v1 = qm::EngineProbe(e).voice(1);
    // At full spread the two voices sit at opposite ends, so each has one pan gain of zero.
    EXPECT_EQ(v0.panRight, 0);
    EXPECT_EQ(v1.panLeft, 0);
    double energyL = 0, energyR = 0;
    for (int i = 0; i < 4096; ++i)
    {
        energyL += l[static_cast<size_t>(i)] * l[static_cast<size_t>(i)];
        energyR += r[static_cast<size_t>(i)] * r[static_cast<size_t>(i)];
    }
    EXPECT_GT(energyL, 1.0);
    EXPECT_GT(energyR, 1.0);
}

TEST_F(VoiceRender, RendersWithoutAllocating)
{
    prepare();
    e.params[param::aoon] = 1;
    e.params[param::aonoise] = 30;
    e.params[param::keymode] = 2;
    e.params[param::poly] = 16;
    std::vector<float> l(512), r(512);
    {
        // Everything in this scope (note ons, renders and the release) must run with zero heap
        // allocations.
        qm::test::ScopedAllocationCounter counter;
        for (int k = 0; k < 16; ++k)
            e.noteOn(40 + 3 * k, 100);
        for (int i = 0; i < 20; ++i)
            e.renderBlock(l.data(), r.data(), 512, 120.0);
        e.allNotesOff(false);
        e.renderBlock(l.data(), r.data(), 512, 120.0);
        EXPECT_EQ(counter.count(), 0);
    }
    // Sixteen notes in keymode 2 account for 64 voices, and these still count as active one block
    // after allNotesOff(false).
    EXPECT_EQ(e.getActiveVoices(), 64);
}

} // namespace

} // namespace qm::test
