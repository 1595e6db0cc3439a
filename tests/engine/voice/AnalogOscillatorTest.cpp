/*
 * Checks the analog oscillator one sample at a time through analogSample, which reads and advances
 * the phase, sub phase, generator and filter state held in a Voice. The per-voice constants come
 * either from the oscillator helper or from parameter slots through analogConstants. Most tests
 * set aoInc to a power of two so that a cycle spans a whole number of samples (1u << 22 gives 2^32
 * / 2^22 = 1024) and compare against blepSaw directly. Each test builds fresh Voice objects
 * because every render leaves state behind.
 */
#include "engine/voice/AnalogOscillator.h"
#include "params/ParamDefs.h"

#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace qm::test {

namespace {

using qm::AnalogConstants;
using qm::Voice;

// Builds constants for the main oscillator alone; level maps a 0..100 percentage to three quarters
// of full scale, so 100 gives 100 * 327.67 * 0.75 = 24575 after truncation and 50 gives 12287.
AnalogConstants oscillator(qm::AnalogWave wave, float level = 100.0f)
{
    AnalogConstants k;
    k.on = true;
    k.wave = wave;
    k.level = static_cast<int32_t>(level * 327.67 * 0.75);
    return k;
}

// Calls analogSample n times on the same voice, so phase and filter state carry from one sample to
// the next and the result depends on what the voice held before.
std::vector<int32_t> renderRaw(Voice& v, const AnalogConstants& k, int n)
{
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(qm::analogSample(v, k));
    return out;
}

TEST(AnalogSaw, EdgeCorrectionMeetsTheNaiveSawAndCentresTheJump)
{
    // g is the phase step, 256 samples a cycle; the cases below show the correction reaches no
    // further than one step either side of the wrap.
    const uint32_t g = 1u << 24;
    EXPECT_EQ(qm::blepSaw(0, g), 0) << "at the wrap: the middle of the jump";
    EXPECT_EQ(qm::blepSaw(g, g), static_cast<int32_t>(g >> 16) - 32768) << "one step after: the plain saw";
    // Half way round, the plain saw is (0x80000000 >> 16) - 32768 = 0, and the correction leaves
    // mid-cycle untouched.
    EXPECT_EQ(qm::blepSaw(0x80000000u, g), 0);
    EXPECT_EQ(qm::blepSaw(0u - g, g), static_cast<int32_t>((0u - g) >> 16) - 32768) << "a full step before: plain";
    EXPECT_EQ(qm::blepSaw(0xFFFFFFFFu, g), -1) << "just before the wrap: near the middle";
    // Sampled half a step either side of the wrap, a plain saw would jump a
    // full 65535; the corrected one jumps three quarters of it, symmetrically.
    const int32_t before = qm::blepSaw(0u - g / 2, g);
    const int32_t after = qm::blepSaw(g / 2, g);
    EXPECT_NEAR(before, -after, 1);
    EXPECT_NEAR(before - after, 0.75 * 65536 - (g >> 16), 2); // less the ramp over one step
}

TEST(AnalogPulse, WidthsGiveTheDutyCycle)
{
    for (int32_t width : { 1638, 8192, 16384, 31129 })
    {
        Voice v;
        v.analog.aoInc = 1u << 22; // 1024 samples a cycle
        v.analog.aoPhase = 0;
        v.pulseWidth = width;
        // Eight cycles of 1024 samples; the share of positive samples should match width / 32768,
        // so 1638 is about 5 % and 31129 about 95 %.
        const auto out = renderRaw(v, oscillator(qm::AnalogWave::pulse), 1024 * 8);
        int high = 0;
        for (int32_t x : out)
            high += x > 0 ? 1 : 0;
        EXPECT_NEAR(high / static_cast<double>(out.size()), width / 32768.0, 0.003) << width;
    }
}

TEST(AnalogPulse, HighForTheLastPartOfTheCycle)
{
    Voice v;
    v.analog.aoInc = 1u << 22;
    v.pulseWidth = 8192; // high for the last quarter
    const auto out = renderRaw(v, oscillator(qm::AnalogWave::pulse), 1024);
    EXPECT_LT(out[100], 0);
    EXPECT_LT(out[700], 0);
    // With 1024 samples a cycle, a quarter width turns high from about sample 768.
    EXPECT_GT(out[800], 0);
    EXPECT_GT(out[1000], 0);
}

TEST(AnalogPulse, SquareEqualsPulseAtHalfWidth)
{
    Voice a, b;
    // This increment does not divide 2^32 evenly, so edges fall between samples and the identity
    // is checked with edge correction in play.
    a.analog.aoInc = b.analog.aoInc = 123456789u;
    a.pulseWidth = b.pulseWidth = 16384;
    const auto square = renderRaw(a, oscillator(qm::AnalogWave::square), 5000);
    const auto pulse = renderRaw(b, oscillator(qm::AnalogWave::pulse), 5000);
    EXPECT_EQ(square, pulse);
}

TEST(AnalogPulse, SawPlusPulseIsTheirMean)
{
    Voice v;
    v.analog.aoInc = 1u << 22;
    v.pulseWidth = 16384;
    auto k = oscillator(qm::AnalogWave::sawPulse);
    k.level = 32768; // unity, so the raw value shows
    const auto mixed = renderRaw(v, k, 1024);
    for (int i : { 10, 300, 600, 900 })
    {
        const uint32_t phase = static_cast<uint32_t>(i) << 22;
        const int32_t s = qm::blepSaw(phase, 1u << 22);
        // The expected pulse is the saw minus the same saw half a cycle later, clamped to +-32767;
        // the mix halves their sum with an arithmetic shift.
        const int32_t p = std::clamp<int32_t>(s - qm::blepSaw(phase + 0x80000000u, 1u << 22), -32767, 32767);
        EXPECT_EQ(mixed[static_cast<size_t>(i)], (s + p) >> 1) << i;
    }
}

TEST(AnalogTriangle, IntegratesTheSquareAndFlattensAtTheLimits)
{
    Voice v;
    v.analog.aoInc = 1u << 23; // 512 samples a cycle
    auto k = oscillator(qm::AnalogWave::triangle);
    k.level = 32768;
    const auto out = renderRaw(v, k, 512 * 40);
    int32_t lo = 0, hi = 0;
    int atLimit = 0;
    double mean = 0;
    // Only the last 20 of 40 cycles are measured, leaving the first 20 for the integrator to
    // settle.
    for (size_t i = 512 * 20; i < out.size(); ++i)
    {
        lo = std::min(lo, out[i]);
        hi = std::max(hi, out[i]);
        atLimit += std::abs(out[i]) == 32767 ? 1 : 0;
        mean += out[i];
    }
    EXPECT_EQ(hi, 32767);
    EXPECT_EQ(lo, -32767);
    EXPECT_GT(atLimit, 0) << "peaks flattened: the integrator swings four times the square";
    EXPECT_NEAR(mean / (512 * 20), 0.0, 500.0) << "the leak removes any offset";
    // Rising where the square is high, in steps of about q * g / 2^29.
    EXPECT_NEAR(std::abs(v.analog.triangleState), 0, 70000);
}

TEST(AnalogTriangle, SlowTrianglesStayInsideTheLimits)
{
    // At low pitch the leak wins: peaks below the limit, a true triangle.
    Voice v;
    v.analog.aoInc = 1u << 17; // 32768 samples a cycle, far longer than the leak
    auto k = oscillator(qm::AnalogWave::triangle);
    k.level = 32768;
    // Three full cycles; the peak only needs to be clearly above zero and within the limit.
    const auto out = renderRaw(v, k, 32768 * 3);
    int32_t hi = 0;
    for (int32_t x : out)
        hi = std::max(hi, std::abs(x));
    EXPECT_GT(hi, 1000);
    EXPECT_LE(hi, 32767);
}

TEST(AnalogSub, SquareOneOctaveDownThroughZeroAtEachEdge)
{
    Voice v;
    v.analog.aoInc = 1u << 22;
    AnalogConstants k = oscillator(qm::AnalogWave::saw, 0.0f); // sub alone
    k.level = 0;
    k.subLevel = 32768;
    // subShift 1 halves the main increment, so the sub square spans 2048 samples and its phase
    // steps by 2^21.
    k.subShift = 1;
    const auto out = renderRaw(v, k, 2048 * 2);
    EXPECT_EQ(out[0], 0) << "the rising edge at phase 0";
    EXPECT_EQ(out[100], 26000);
    EXPECT_EQ(out[1024], 0) << "the falling edge half way through 2048 samples";
    EXPECT_EQ(out[1500], -26000);
    EXPECT_EQ(out[2048], 0);
    // 4096 steps of 2^21 make 2^33, which wraps the 32-bit product to 0: the sub phase is back at
    // the start after two sub cycles.
    EXPECT_EQ(v.analog.aoSubPhase, 4096u * (1u << 21));
    // Two octaves down.
    Voice w;
    w.analog.aoInc = 1u << 22;
    // subShift 2 quarters the increment, giving a 4096-sample cycle with its falling edge at
    // sample 2048.
    k.subShift = 2;
    const auto low = renderRaw(w, k, 4096);
    EXPECT_EQ(low[2048], 0);
    EXPECT_EQ(low[1000], 26000);
    EXPECT_EQ(low[3000], -26000);
}

// Noise at level L is uniform in +-L, centred, white (neighbouring samples
// uncorrelated), and it advances the voice's generator, so two voices differ.
TEST(AnalogNoise, IsWhiteUniformAndCentred)
{
    Voice v;
    v.rng = 12345;
    AnalogConstants k = oscillator(qm::AnalogWave::saw);
    k.level = 0;
    // Half of full scale; a uniform spread over +-16383 has an RMS of 16383 / sqrt 3, about 9459,
    // which the check below uses.
    k.noiseLevel = 16383;
    const auto out = renderRaw(v, k, 20000);
    double sum = 0, power = 0, lagProduct = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_LE(std::abs(out[i]), 16384);
        sum += out[i];
        power += static_cast<double>(out[i]) * out[i];
        if (i > 0)
            lagProduct += static_cast<double>(out[i]) * out[i - 1];
    }
    const double n = static_cast<double>(out.size());
    EXPECT_NEAR(sum / n, 0.0, 300.0);
    EXPECT_NEAR(std::sqrt(power / n), 16383 / std::sqrt(3.0), 300.0) << "uniform";
    // lagProduct / power is the lag-one autocorrelation, near zero when successive samples are
    // independent.
    EXPECT_NEAR(lagProduct / power, 0.0, 0.03) << "white";
    EXPECT_NE(v.rng, 12345u);

    Voice other;
    other.rng = 54321;
    // A different seed must give a different first 100 samples.
    EXPECT_NE(renderRaw(other, k, 100), std::vector<int32_t>(out.begin(), out.begin() + 100));
}

TEST(AnalogLowCut, RemovesTheOffsetOfANarrowPulse)
{
    auto meanOf = [](int lowCut) {
        Voice v;
        v.analog.aoInc = 1u << 22;
        // 1638 / 32768 is about a 5 % duty cycle, so the unfiltered wave averages well below zero.
        v.pulseWidth = 1638;
        AnalogConstants k = oscillator(qm::AnalogWave::pulse);
        k.lowCut = lowCut;
        // Two seconds at 88200 Hz; only the second half is averaged, so the low cut filter has
        // settled.
        const auto out = renderRaw(v, k, 88200);
        double mean = 0;
        for (size_t i = 44100; i < out.size(); ++i)
            mean += out[i];
        return mean / 44100;
    };
    const double plain = meanOf(0);
    EXPECT_LT(plain, -10000.0) << "a 5 % pulse sits mostly low";
    auto params = qm::test::defaultSlots();
    params[qm::param::aohpf] = 2;
    const auto k = qm::analogConstants(params.data(), 88200);
    // The expected coefficient is the one-pole value for 160 Hz at 88200 Hz in 16.16 fixed point,
    // about 742.
    EXPECT_EQ(k.lowCut, static_cast<int32_t>((1 - std::exp(-2 * 3.14159265358979323846 * 160 / 88200)) * 65536));
    EXPECT_NEAR(meanOf(k.lowCut), 0.0, 200.0);
}

TEST(AnalogOff, NothingAdvancesWhenOff)
{
    Voice v;
    v.analog.aoPhase = 777;
    v.analog.aoInc = 1u << 24;
    v.analog.aoSubPhase = 99;
    v.rng = 4242;
    v.analog.triangleState = 55;
    v.analog.lowCutState = 66;
    AnalogConstants k = oscillator(qm::AnalogWave::triangle);
    k.on = false;
    k.subLevel = 1000;
    k.noiseLevel = 1000;
    k.lowCut = 1000;
    // renderAnalog adds into a 64-bit accumulator per sample; starting at zero, each entry must
    // stay zero while the oscillator is off.
    int64_t acc[16] = {};
    int32_t scratch[16] = {};
    qm::renderAnalog(v, k, acc, scratch, 16);
    EXPECT_EQ(v.analog.aoPhase, 777u);
    EXPECT_EQ(v.analog.aoSubPhase, 99u);
    EXPECT_EQ(v.rng, 4242u);
    EXPECT_EQ(v.analog.triangleState, 55);
    EXPECT_EQ(v.analog.lowCutState, 66);
    for (int64_t a : acc)
        EXPECT_EQ(a, 0);
    // A single sample while off is silence too.
    EXPECT_EQ(qm::analogSample(v, k), 0);
}

TEST(AnalogConstantsFromParameters, LevelsAndChoices)
{
    auto p = qm::test::defaultSlots();
    p[qm::param::aoon] = 1;
    p[qm::param::aolevel] = 100;
    p[qm::param::aosub] = 100;
    p[qm::param::aonoise] = 100;
    p[qm::param::aosubo] = 1;
    p[qm::param::aowave] = 4;
    const auto k = qm::analogConstants(p.data(), 88200);
    EXPECT_TRUE(k.on);
    // 24575 matches the oscillator helper at 100; sub level 100 gives 19660, about 0.6 of 32767,
    // and noise 100 gives 16383, half scale.
    EXPECT_EQ(k.level, 24575);
    EXPECT_EQ(k.subLevel, 19660);
    EXPECT_EQ(k.noiseLevel, 16383);
    // aosubo 1 yields subShift 2, two octaves down, and aowave 4 selects the triangle.
    EXPECT_EQ(k.subShift, 2);
    EXPECT_EQ(k.wave, qm::AnalogWave::triangle);
    // With aohpf left at its default slot value, lowCut is 0.
    EXPECT_EQ(k.lowCut, 0);
}

TEST(AnalogLevel, ScalesTheWaveform)
{
    Voice a, b;
    a.analog.aoInc = b.analog.aoInc = 1u << 22;
    const auto full = renderRaw(a, oscillator(qm::AnalogWave::saw, 100.0f), 300);
    const auto half = renderRaw(b, oscillator(qm::AnalogWave::saw, 50.0f), 300);
    // Output is the raw saw times the level, shifted right by 15, so 24575 scales it by about
    // 0.75.
    EXPECT_EQ(full[200], (qm::blepSaw(200u << 22, 1u << 22) * 24575) >> 15);
    // Level 50 gives 12287, within one of half 24575, so the sample halves to within rounding.
    EXPECT_NEAR(half[200], full[200] / 2, 2);
}

} // namespace

} // namespace qm::test
