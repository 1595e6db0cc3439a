// The voice kernels against the scalar code: the output pass on random and
// extreme lanes, compared with a plain per-voice loop over filterSample; and
// whole renders of many sounds, compared sample for sample with the scalar
// kernel. Every kernel is forced in turn, so the checks run on any machine
// that has the instruction set.
#include "engine/kernels/VoiceKernel.h"
#include "engine/Engine.h"
#include "engine/voice/SaturatorPairs.h"
#include "engine/voice/TransientPlayer.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qm::test {

namespace {

using qm::VoiceKernel;
namespace param = qm::param;

// Skips the test when the kernel cannot run here.
#define SKIP_UNLESS_AVAILABLE(kernel)                                                                                  \
    if (!qm::voiceKernelAvailable(kernel))                                                                             \
    GTEST_SKIP() << "the " << qm::voiceKernelName(kernel)                                                              \
                 << " kernel is not available: this processor lacks the instruction set (or the program was "          \
                    "built for another architecture)"

// Gives each parameterized case the kernel's own name instead of a numeric index.
std::string kernelTestName(const ::testing::TestParamInfo<VoiceKernel>& info)
{
    return qm::voiceKernelName(info.param);
}

// --- The output pass ---------------------------------------------------------

// The pass as the render loop describes it, one voice after the other.
void referencePass(std::vector<qm::VoiceLane>& lanes, const qm::OutputPass& pass)
{
    // The filter settings are shared by every lane of the pass. Only coefficient, gain, feedback,
    // pan and state differ per lane.
    const auto& f = pass.filter;
    for (auto& lane : lanes)
    {
        // The stages are copied out once per lane, run through all n samples, and written back at
        // the end.
        qm::FilterStages st { lane.filter->stage1, lane.filter->stage2, lane.filter->stage3, lane.filter->stage4 };
        for (int i = 0; i < pass.n; ++i)
        {
            // The ramp position continues from where the lane's ramp began, so a ramp split across
            // passes stays continuous.
            const int64_t at = lane.rampStart + i;
            // Linear interpolation over 2^rampShift samples, in 64-bit arithmetic. With rampShift
            // 6, coef0 0, coef1 6400 and at 32, the coefficient is (32 * 6400) >> 6 = 3200,
            // halfway.
            const int32_t coef = lane.coef0
                + static_cast<int32_t>((at * (static_cast<int64_t>(lane.coef1) - lane.coef0)) >> pass.rampShift);
            const int32_t gain = lane.gain0
                + static_cast<int32_t>((at * (static_cast<int64_t>(lane.gain1) - lane.gain0)) >> pass.rampShift);
            const int32_t x = lane.input[i];
            int32_t y;
            // Analog or digital, and 24 or 12 dB, select one of the four filterSample
            // instantiations that the kernels must reproduce.
            if (f.analog)
                y = f.slope24
                    ? qm::filterSample<true, true>(st, x, coef, lane.feedback, f.inputGain, f.drive, qm::tanhTable())
                    : qm::filterSample<true, false>(st, x, coef, lane.feedback, f.inputGain, f.drive, qm::tanhTable());
            else
                y = f.slope24
                    ? qm::filterSample<false, true>(st, x, coef, lane.feedback, f.inputGain, f.drive, qm::tanhTable())
                    : qm::filterSample<false, false>(st, x, coef, lane.feedback, f.inputGain, f.drive, qm::tanhTable());
            // Gain is in Q15, where 32768 is unity, so a ramped gain near 65535 almost doubles the
            // filter output.
            const int32_t v = static_cast<int32_t>((static_cast<int64_t>(y) * gain) >> 15);
            // Each pan gain, also Q15, scales the voice into its channel. The sum wraps at the
            // 32-bit limits.
            pass.left[i] =
                qm::addWrapping(pass.left[i], static_cast<int32_t>((static_cast<int64_t>(lane.gainLeft) * v) >> 15));
            pass.right[i] =
                qm::addWrapping(pass.right[i], static_cast<int32_t>((static_cast<int64_t>(lane.gainRight) * v) >> 15));
        }
        // Written back as 32-bit values, so a kernel must leave the same truncated state.
        lane.filter->stage1 = static_cast<int32_t>(st.s1);
        lane.filter->stage2 = static_cast<int32_t>(st.s2);
        lane.filter->stage3 = static_cast<int32_t>(st.s3);
        lane.filter->stage4 = static_cast<int32_t>(st.s4);
    }
}

// A random group: settings, lanes, inputs and a mix to add to.
struct PassCase
{
    qm::FilterConstants filter;
    // Samples in this pass, from 1 to 64.
    int n = 64;
    // Ramps run over 2^rampShift samples.
    int rampShift = 6;
    // One input row per lane, kMaxInternalChunk long and zero past n.
    std::vector<std::vector<int32_t>> inputs;
    // The lanes point into this vector and into inputs, so neither may be resized after the lanes
    // are set up.
    std::vector<qm::FilterState> states;
    std::vector<qm::VoiceLane> lanes;
    // The mixes the pass adds into. They are kMaxInternalChunk long so that writes past n can be
    // detected.
    std::vector<int32_t> left, right;
};

constexpr int32_t kMaxCoef = 14260633;  // above the highest coefficient the table holds
constexpr int32_t kLargestMix = 178652; // wave oscillators plus the analog oscillator through its low cut

class PassCases
{
public:
    // A fixed seed gives the same sequence of cases on every run, so a failing case number can be
    // reproduced.
    explicit PassCases(uint32_t seed) : random(seed) {}

    // extreme: values at the ends of their ranges more often than not.
    PassCase make(bool extreme, bool beyondRange)
    {
        PassCase c;
        // Arguments are model 0 to 2, emphasis, drive, slope and a flag. Emphasis and drive range
        // over 0 to 63; outside the extreme pick, drive is zero half the time.
        c.filter =
            qm::filterConstants(pick(0, 2), extreme && coin() ? 63.0f : uniform(0.0f, 63.0f),
                                extreme && coin() ? 63.0f : (coin() ? 0.0f : uniform(0.0f, 63.0f)), pick(0, 1), coin());
        // Full 64-sample passes half the time, otherwise any length from 1.
        c.n = coin() ? 64 : pick(1, 64);
        // A 32-sample ramp is only allowed when the pass fits in it. With n 40, rampShift must be
        // 6, so the rampStart range 0 to 64 - 40 stays non-negative.
        c.rampShift = c.n > 32 ? 6 : (coin() ? 5 : 6);
        // Any group size from one lane up to kMaxGroupVoices.
        const int count = pick(1, qm::kMaxGroupVoices);
        c.inputs.resize(static_cast<size_t>(count));
        c.states.resize(static_cast<size_t>(count));
        c.lanes.resize(static_cast<size_t>(count));
        // Stages stay within a bound that depends on the filter type, or reach far beyond it when
        // beyondRange is set.
        const int32_t stageSpan = beyondRange ? (1 << 28) : (c.filter.analog ? 1100000 : 16800000);
        for (int k = 0; k < count; ++k)
        {
            auto& row = c.inputs[static_cast<size_t>(k)];
            row.assign(qm::kMaxInternalChunk, 0);
            fillInput(row, c.n, extreme);
            auto& st = c.states[static_cast<size_t>(k)];
            for (int32_t* s : { &st.stage1, &st.stage2, &st.stage3, &st.stage4 })
                *s = extreme && coin() ? (coin() ? stageSpan : -stageSpan) : pick(-stageSpan, stageSpan);
            // Sometimes all four stages share one large value of either sign.
            if (extreme && coin())
                st.stage1 = st.stage2 = st.stage3 = st.stage4 = coin() ? 33554432 : -33554432;
            auto& l = c.lanes[static_cast<size_t>(k)];
            l.input = row.data();
            l.filter = &st;
            // Start and end coefficients are drawn separately, so ramps go up, go down or stay
            // flat.
            l.coef0 = extreme && coin() ? (coin() ? 0 : kMaxCoef) : pick(0, kMaxCoef);
            l.coef1 = extreme && coin() ? (coin() ? 0 : kMaxCoef) : pick(0, kMaxCoef);
            l.gain0 = extreme && coin() ? (coin() ? 0 : 65535) : pick(0, 65535);
            l.gain1 = extreme && coin() ? (coin() ? 0 : 65535) : pick(0, 65535);
            // Ramps that started in an earlier pass, or mid-chunk.
            l.rampStart = coin() ? 0 : pick(0, (1 << c.rampShift) - c.n);
            // Half the lanes get the feedback that feedbackAmount gives for the larger
            // coefficient. The rest get any value up to the filter's resonance.
            l.feedback = coin() ? qm::feedbackAmount(c.filter.resonance, std::max(l.coef0, l.coef1))
                                : pick(0, c.filter.resonance);
            // Extreme cases put the left gain at its Q15 maximum and silence the right channel.
            l.gainLeft = extreme && coin() ? 32767 : pick(0, 30000);
            l.gainRight = extreme && coin() ? 0 : pick(0, 30000);
        }
        c.left.resize(qm::kMaxInternalChunk);
        c.right.resize(qm::kMaxInternalChunk);
        for (size_t i = 0; i < c.left.size(); ++i)
        {
            // Near the ends of the 32-bit range now and then: the sum wraps.
            c.left[i] = coin() ? pick(-(1 << 26), 1 << 26) : pick(INT32_MAX - 1000, INT32_MAX);
            // The right mix takes any 32-bit value.
            c.right[i] = pick(INT32_MIN, INT32_MAX);
        }
        return c;
    }

private:
    void fillInput(std::vector<int32_t>& row, int n, bool extreme)
    {
        // Ordinary cases choose only a wave or noise. Extreme cases add the square and silence.
        switch (pick(0, extreme ? 3 : 1))
        {
            case 0: // a wave
            {
                // A sine with a step of 0.001 to 0.5 radians per sample and an amplitude up to
                // kLargestMix.
                const double step = uniform(0.001f, 0.5f);
                const double amplitude = uniform(0.0f, static_cast<float>(kLargestMix));
                for (int i = 0; i < n; ++i)
                    row[static_cast<size_t>(i)] = static_cast<int32_t>(amplitude * std::sin(step * i));
                break;
            }
            case 1: // noise
                for (int i = 0; i < n; ++i)
                    row[static_cast<size_t>(i)] = pick(-kLargestMix, kLargestMix);
                break;
            // The sign flips every 7 samples, giving a 14-sample period at the largest amplitude.
            case 2: // full-scale square
                for (int i = 0; i < n; ++i)
                    row[static_cast<size_t>(i)] = (i / 7) % 2 == 0 ? kLargestMix : -kLargestMix;
                break;
            // Silence leaves the row at the zeros it was assigned.
            default: // silence
                break;
        }
    }

    // Both ends are included, since uniform_int_distribution draws from the closed range.
    int32_t pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    // One bit of the generator per coin flip.
    bool coin() { return (random() & 1u) != 0; }

    std::mt19937 random;
};

// Runs the case through the reference and through the kernel; reports the
// first difference.
::testing::AssertionResult passMatches(const PassCase& c, VoiceKernel kernel)
{
    // Two copies, so that the reference and the kernel each change only their own states and
    // mixes.
    PassCase expected = c, actual = c;
    for (PassCase* p : { &expected, &actual })
        for (size_t k = 0; k < p->lanes.size(); ++k)
        {
            // The copied lanes still point into c's vectors. Pointing them at the copy's own
            // states and inputs keeps one run from altering the other's filter state.
            p->lanes[k].filter = &p->states[k];
            p->lanes[k].input = p->inputs[k].data();
        }
    qm::OutputPass pass;
    pass.filter = c.filter;
    pass.n = c.n;
    pass.rampShift = c.rampShift;
    pass.left = expected.left.data();
    pass.right = expected.right.data();
    // The reference runs first into expected; the same settings then point at actual's mixes for
    // the kernel.
    referencePass(expected.lanes, pass);
    pass.left = actual.left.data();
    pass.right = actual.right.data();
    qm::renderVoiceGroup(kernel, actual.lanes.data(), static_cast<int>(actual.lanes.size()), pass);

    const auto describe = [&] {
        return " (" + std::to_string(c.lanes.size()) + " voices, " + std::to_string(c.n) + " samples, "
            + (c.filter.analog ? "analog " : "digital ") + (c.filter.slope24 ? "24 dB" : "12 dB") + ", resonance "
            + std::to_string(c.filter.resonance) + ", drive " + std::to_string(c.filter.drive) + ")";
    };
    for (int i = 0; i < c.n; ++i)
        if (expected.left[static_cast<size_t>(i)] != actual.left[static_cast<size_t>(i)]
            || expected.right[static_cast<size_t>(i)] != actual.right[static_cast<size_t>(i)])
            return ::testing::AssertionFailure() << "mix differs at sample " << i << describe();
    // Entries past n start equal in both copies, so any difference there means the kernel wrote
    // past the chunk. Only the left mix is checked for this.
    for (int i = c.n; i < qm::kMaxInternalChunk; ++i)
        if (expected.left[static_cast<size_t>(i)] != actual.left[static_cast<size_t>(i)])
            return ::testing::AssertionFailure() << "wrote past the chunk at " << i << describe();
    // Each lane's final filter state must match too, because the next pass continues from it.
    for (size_t k = 0; k < c.states.size(); ++k)
    {
        const auto& e = expected.states[k];
        const auto& a = actual.states[k];
        if (e.stage1 != a.stage1 || e.stage2 != a.stage2 || e.stage3 != a.stage3 || e.stage4 != a.stage4)
            return ::testing::AssertionFailure() << "stages of voice " << k << " differ" << describe();
    }
    return ::testing::AssertionSuccess();
}

class OutputPassKernel : public ::testing::TestWithParam<VoiceKernel>
{};

TEST_P(OutputPassKernel, MatchesTheReferenceOnRandomLanes)
{
    SKIP_UNLESS_AVAILABLE(GetParam());
    // 1500 ordinary cases. ASSERT stops at the first mismatch, and the case number locates it.
    PassCases cases(1234);
    for (int t = 0; t < 1500; ++t)
        ASSERT_TRUE(passMatches(cases.make(false, false), GetParam())) << "case " << t;
}

TEST_P(OutputPassKernel, MatchesTheReferenceOnExtremeLanes)
{
    SKIP_UNLESS_AVAILABLE(GetParam());
    // Another seed, with values pushed to the ends of their ranges.
    PassCases cases(99);
    for (int t = 0; t < 1500; ++t)
        ASSERT_TRUE(passMatches(cases.make(true, false), GetParam())) << "case " << t;
}

// Stages far beyond anything the filter produces: the kernel hands the group
// to the scalar pass and still gives the reference's result.
TEST_P(OutputPassKernel, MatchesTheReferenceBeyondTheRangesItIsBuiltFor)
{
    SKIP_UNLESS_AVAILABLE(GetParam());
    PassCases cases(5);
    for (int t = 0; t < 300; ++t)
        ASSERT_TRUE(passMatches(cases.make(true, true), GetParam())) << "case " << t;
}

// Scalar is included, so the production scalar pass is also checked against the plain loop.
INSTANTIATE_TEST_SUITE_P(Kernels, OutputPassKernel,
                         ::testing::Values(VoiceKernel::scalar, VoiceKernel::sse2, VoiceKernel::avx2), kernelTestName);

// --- The oscillators ------------------------------------------------------------

// Sets of random samples over the whole 16-bit range (extremes included),
// with level lengths that shrink with the level as in the real sets.
std::shared_ptr<qm::WaveSet> randomWaveSet(uint32_t seed, int topBits)
{
    std::mt19937 random(seed);
    // The second lambda drops by one every two levels and never goes below 4. With topBits 11,
    // level 0 gives 11 and level 9 gives 7.
    return qm::test::makeTestWaveSet(
        [&random](int, int, int, int) {
            const uint32_t r = random();
            // One sample in 16 is a full-scale extreme, with its sign taken from bit 4.
            if ((r & 15u) == 0)
                return static_cast<int16_t>((r & 16u) != 0 ? 32767 : -32768);
            // The top 16 bits, shifted down by 32768, cover -32768 to 32767.
            return static_cast<int16_t>(static_cast<int32_t>(r >> 16) - 32768);
        },
        [topBits](int level) { return std::max(4, topBits - level / 2); });
}

class OscillatorKernel : public ::testing::TestWithParam<VoiceKernel>
{};

TEST_P(OscillatorKernel, MatchesTheScalarLoopOnRandomTapsPhasesAndLengths)
{
    SKIP_UNLESS_AVAILABLE(GetParam());
    const auto mainSet = randomWaveSet(1, 11);
    const auto sameUpper = randomWaveSet(2, 11);
    const auto otherUpper = randomWaveSet(3, 9); // another resolution: neighbour tables of other lengths
    std::mt19937 random(77);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int t = 0; t < 4000; ++t)
    {
        // One case in three uses the upper set.
        const bool upper = pick(0, 2) == 0;
        const auto& upperSet = pick(0, 1) == 0 ? *sameUpper : *otherUpper;
        // Positions reach 32767 with the upper set and stop at 16128 without it.
        const int32_t position = upper ? pick(0, 32767) : pick(0, 16128);
        const bool vintage = pick(0, 3) == 0;
        // Levels 0 to 9, with a fade of 0 a quarter of the time. One case in five then forces the
        // fade to 255.
        qm::LevelChoice level { pick(0, 9), pick(0, 3) == 0 ? 0 : pick(0, 255) };
        if (pick(0, 4) == 0)
            level.fade = 255;
        const auto taps = qm::oscillatorTaps(qm::selectWaveRows(position, *mainSet, upperSet, upper, vintage), level);
        const uint32_t phase = static_cast<uint32_t>(random());
        // One case in six uses the largest increment. The rest shift a random word right by 1 to
        // 20 bits, which covers very fast to very slow phase steps.
        const uint32_t increment =
            pick(0, 5) == 0 ? qm::kLargestIncrement : static_cast<uint32_t>(random()) >> pick(1, 20);
        // A full weight of 32767 in a quarter of cases.
        const int32_t weight = pick(0, 3) == 0 ? 32767 : pick(0, 32767);
        const int n = pick(0, 1) == 0 ? 64 : pick(1, 64);
        const auto mode = static_cast<qm::OscillatorMix>(pick(0, 2));

        // The scalar reference: a 64-bit sum, shifted as the mode says. What
        // the mix holds before the last oscillator is the other oscillator's
        // product, whose weight makes the two up to 32767.
        std::vector<int32_t> before(qm::kMaxInternalChunk);
        // The other oscillator's part is scaled by 32767 - weight, so the two weights never add to
        // more than 32767. Its value sits at -65536 or 65534 one time in eight.
        for (auto& x : before)
            x = (32767 - weight) * (pick(0, 7) == 0 ? (pick(0, 1) == 0 ? -65536 : 65534) : pick(-65536, 65534));
        std::vector<int64_t> acc(qm::kMaxInternalChunk, 0);
        uint32_t expectedPhase = phase;
        // runOscillator advances expectedPhase as it adds into the 64-bit accumulator.
        qm::runOscillator(taps, expectedPhase, increment, weight, acc.data(), n);
        std::vector<int32_t> actual = before;
        uint32_t actualPhase = phase;
        // The kernel works on a copy of before and advances its own phase.
        qm::runOscillatorKernel(GetParam(), taps, actualPhase, increment, weight, actual.data(), n, mode);

        // Both must leave the phase in the same place, or the next chunk would start elsewhere.
        ASSERT_EQ(actualPhase, expectedPhase) << "case " << t;
        for (int i = 0; i < n; ++i)
        {
            const size_t j = static_cast<size_t>(i);
            // first stores the raw sum. last adds the other oscillator's product before the shift
            // by 15. The remaining mode shifts the sum alone.
            const int64_t expected = mode == qm::OscillatorMix::first ? acc[j]
                : mode == qm::OscillatorMix::last                     ? (before[j] + acc[j]) >> 15
                                                                      : acc[j] >> 15;
            ASSERT_EQ(actual[j], expected) << "case " << t << ", sample " << i << ", level " << level.level << " fade "
                                           << level.fade << " blend " << taps.blend;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, OscillatorKernel,
                         ::testing::Values(VoiceKernel::scalar, VoiceKernel::sse2, VoiceKernel::avx2), kernelTestName);

// --- The decimator --------------------------------------------------------------

class DecimatorKernel : public ::testing::TestWithParam<VoiceKernel>
{};

// Chunks of every length, with inputs up to the full 32-bit range (where a
// pair of equal taps would overflow 32 bits if summed first) and at the
// edges of the range where the kernels do sum them first, against the
// scalar decimator carrying its own history.
TEST_P(DecimatorKernel, MatchesTheScalarDecimatorOnRandomChunks)
{
    SKIP_UNLESS_AVAILABLE(GetParam());
    std::mt19937 random(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Neither decimator is reset between the 3000 cases, so every case boundary also tests the
    // carried history.
    qm::HalfBandDecimator reference, actual;
    std::vector<int32_t> input(2 * qm::kMaxInternalChunk);
    std::vector<int32_t> expected(qm::kMaxInternalChunk), output(qm::kMaxInternalChunk);
    for (int t = 0; t < 3000; ++t)
    {
        // Half the time a full chunk of kMaxInternalChunk / 2 outputs, otherwise any count. Each
        // output takes two inputs.
        const int count = pick(0, 1) == 0 ? qm::kMaxInternalChunk / 2 : pick(1, qm::kMaxInternalChunk / 2);
        constexpr int32_t kPairReach = 1 << 30;
        // The negative edges are one past and exactly at -2^30; the positive ones are one short of
        // and exactly at 2^30.
        const int32_t edges[] = { -kPairReach - 1, -kPairReach, kPairReach - 1, kPairReach };
        // Range 0 draws any 32-bit value and 1 only INT32_MIN or INT32_MAX. Range 2 draws the two
        // edges just inside, and 3 mostly small values with one of the four edges one time in 41.
        // Ranges 4 and 5 draw values up to 2^24.
        const int range = pick(0, 5);
        for (int i = 0; i < 2 * count; ++i)
            input[static_cast<size_t>(i)] = range == 0 ? static_cast<int32_t>(random())
                : range == 1                           ? (pick(0, 1) == 0 ? INT32_MIN : INT32_MAX)
                : range == 2                           ? edges[pick(1, 2)] // just inside
                : range == 3
                ? (pick(0, 40) == 0 ? edges[pick(0, 3)] : pick(-(1 << 24), 1 << 24)) // now and then outside
                : pick(-(1 << 24), 1 << 24);
        // The scalar process sets the expected outputs; decimateKernel runs the chosen kernel on
        // its own decimator over the same input.
        reference.process(input.data(), count, expected.data());
        qm::decimateKernel(GetParam(), actual, input.data(), count, output.data());
        for (int k = 0; k < count; ++k)
            ASSERT_EQ(output[static_cast<size_t>(k)], expected[static_cast<size_t>(k)])
                << "case " << t << ", output " << k << " of " << count;
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, DecimatorKernel,
                         ::testing::Values(VoiceKernel::scalar, VoiceKernel::sse2, VoiceKernel::avx2), kernelTestName);

// --- Whole renders -------------------------------------------------------------

struct Sound
{
    const char* name;
    // Parameter slots and the values set before prepare.
    std::vector<std::pair<int, float>> params;
    double rate = 44100.0;
    // When true, the engine also gets the test transient after prepare.
    bool transient = false;
};

std::vector<Sound> sounds()
{
    return {
        { "default", {} },
        { "digital 12 dB, full emphasis and drive",
          { { param::anafilt, 0 },
            { param::slope, 1 },
            { param::emph, 63 },
            { param::drive, 63 },
            { param::cutoff, 20 } } },
        { "digital 24 dB resonant",
          { { param::anafilt, 0 }, { param::emph, 50 }, { param::cutoff, 30 }, { param::e1vcf, 40 } } },
        { "analog, full emphasis and drive", { { param::emph, 63 }, { param::drive, 63 }, { param::cutoff, 25 } } },
        { "analog 12 dB resonant", { { param::slope, 1 }, { param::emph, 40 }, { param::drive, 10 } } },
        { "model 2.0, full emphasis and drive",
          { { param::model, 0 }, { param::emph, 63 }, { param::drive, 63 }, { param::cutoff, 28 }, { param::wt, 5 } } },
        { "model 2.0, digital, full emphasis and drive",
          { { param::model, 0 }, { param::anafilt, 0 }, { param::emph, 63 }, { param::drive, 63 } } },
        { "upper waves moving",
          { { param::model, 1 },
            { param::upper, 1 },
            { param::wavosc, 55 },
            { param::e1wav, 50 },
            { param::vintage, 0 },
            { param::lfowav, 60 } } },
        { "waves moving, clean",
          { { param::vintage, 0 },
            { param::bits, 2 },
            { param::e1wav, 30 },
            { param::lfowav, 40 },
            { param::wt, 7 },
            { param::submode, 2 },
            { param::wavsub, 20 } } },
        { "8-bit vintage", { { param::bits, 0 }, { param::e1wav, 30 }, { param::lfowav, 40 }, { param::wt, 12 } } },
        { "analog oscillator",
          { { param::aoon, 1 },
            { param::aowave, 3 },
            { param::aopwm, 60 },
            { param::aosub, 60 },
            { param::aonoise, 15 },
            { param::aohpf, 2 },
            { param::aooct, -1 },
            { param::drift, 40 } } },
        { "analog oscillator loud, resonant",
          { { param::aoon, 1 },
            { param::aowave, 4 },
            { param::aolevel, 100 },
            { param::aosub, 100 },
            { param::aonoise, 100 },
            { param::aohpf, 3 },
            { param::emph, 55 },
            { param::drive, 40 } } },
        { "unison of eight",
          { { param::keymode, 4 },
            { param::univ, 8 },
            { param::unidet, 70 },
            { param::spread, 80 },
            { param::emph, 30 } } },
        { "quad, wide",
          { { param::keymode, 2 },
            { param::poly, 16 },
            { param::spread, 100 },
            { param::semi2, 31 },
            { param::semi3, 36 },
            { param::semi4, 19 },
            { param::emph, 20 } } },
        { "modulation everywhere",
          { { param::modosc, 30 },
            { param::modvcf, 50 },
            { param::lfovca, 60 },
            { param::e3osc, 1 },
            { param::e3amt, 45 },
            { param::keyvca, -40 },
            { param::velvcf, 30 },
            { param::drift, 60 },
            { param::lfovcf, 80 },
            { param::submode, 3 },
            { param::detune, 5 },
            { param::keywav, 30 },
            { param::vintage, 0 } } },
        { "host at 96 kHz", { { param::emph, 30 }, { param::vintage, 0 }, { param::e1wav, 20 } }, 96000.0 },
        { "sub alone, direct", { { param::oscmix, 100 }, { param::submode, 2 }, { param::wavsub, 40 } } },
        { "mix beyond the control's range", { { param::oscmix, 150 }, { param::emph, 10 } } },
        { "transient", { { param::wavosc, 2 }, { param::e1wav, 10 }, { param::emph, 20 } }, 44100.0, true },
        { "transient clean, sub off", { { param::bits, 2 }, { param::submode, 0 } }, 44100.0, true },
    };
}

std::shared_ptr<qm::Transient> testTransient()
{
    auto t = std::make_shared<qm::Transient>();
    // Level 0 has 3000 samples at 22050 Hz with root key 60, looping from 300 to 2500.
    t->sampleRate = 22050;
    t->rootKey = 60;
    t->loopStart = 300;
    t->loopEnd = 2500;
    t->loopOn = true;
    std::mt19937 random(3);
    t->levels[0].resize(3000);
    // A sine plus random noise of up to 3000 either way, fixed by seed 3.
    for (size_t i = 0; i < t->levels[0].size(); ++i)
        t->levels[0][i] = static_cast<int16_t>(20000.0 * std::sin(0.05 * static_cast<double>(i))
                                               + std::uniform_int_distribution<int>(-3000, 3000)(random));
    qm::buildTransientLevels(*t);
    return t;
}

// Chords that grow to many voices and thin out again, in blocks of uneven
// length, with the wheel and aftertouch moving.
std::vector<float> perform(const Sound& sound, VoiceKernel kernel)
{
    qm::Engine e;
    // setVoiceKernel must accept the kernel; the test skips unavailable kernels before getting
    // here.
    EXPECT_TRUE(e.setVoiceKernel(kernel));
    for (const auto& [slot, value] : sound.params)
        e.params[slot] = value;
    // In keymode 0, poly is set to 16 so the chords can grow.
    if (e.params[param::keymode] == 0)
        e.params[param::poly] = 16;
    e.prepare(sound.rate, 512);
    if (sound.transient)
        e.setTransient(testTransient());
    std::vector<float> out;
    std::vector<float> l(512), r(512);
    // Renders frames in blocks of the given size, the last block shorter if needed. Each block's
    // left samples and then its right samples are appended to out.
    auto play = [&](int frames, int block) {
        for (int done = 0; done < frames; done += block)
        {
            const int m = std::min(block, frames - done);
            e.renderBlock(l.data(), r.data(), m, 120.0);
            out.insert(out.end(), l.begin(), l.begin() + m);
            out.insert(out.end(), r.begin(), r.begin() + m);
        }
    };
    // The 17 keys 30 + (k*23) % 64 are all distinct for k from 0 to 16. Velocities 40 + (k*37) %
    // 88 stay within 40..127, and block sizes cycle through 100, 137, 174, 211 and 248.
    for (int k = 0; k < 17; ++k)
    {
        e.noteOn(30 + (k * 23) % 64, 40 + (k * 37) % 88);
        e.setModWheel((k * 29) % 128);
        e.setAftertouch((k * 13) % 128);
        play(700, 100 + 37 * (k % 5));
    }
    // Releases the keys for even k, nine of them, while the others keep sounding.
    for (int k = 0; k < 17; k += 2)
    {
        e.noteOff(30 + (k * 23) % 64);
        play(900, 256);
    }
    e.allNotesOff(false);
    play(6000, 512);
    return out;
}

class RenderKernel : public ::testing::TestWithParam<VoiceKernel>
{};

TEST_P(RenderKernel, SoundsMatchTheScalarKernelSampleForSample)
{
    SKIP_UNLESS_AVAILABLE(GetParam());
    for (const Sound& sound : sounds())
    {
        // The same performance with the scalar kernel gives the expected output. The comparison
        // below is exact, not approximate.
        const auto expected = perform(sound, VoiceKernel::scalar);
        const auto actual = perform(sound, GetParam());
        ASSERT_EQ(expected.size(), actual.size()) << sound.name;
        const auto differs =
            std::mismatch(expected.begin(), expected.end(), actual.begin(), [](float a, float b) { return a == b; });
        EXPECT_TRUE(differs.first == expected.end())
            << sound.name << ": first difference at " << (differs.first - expected.begin());
        double energy = 0;
        for (float x : expected)
            energy += static_cast<double>(x) * x;
        // Guards against a sound that is silent with both kernels and so matches trivially.
        EXPECT_GT(energy, 1.0) << sound.name << " is silent";
    }
}

// Scalar is left out, since it would only be compared with itself.
INSTANTIATE_TEST_SUITE_P(Kernels, RenderKernel, ::testing::Values(VoiceKernel::sse2, VoiceKernel::avx2),
                         kernelTestName);

// --- Kernel choice and the saturator pairs -------------------------------------

TEST(VoiceKernelChoice, ThePreferredKernelIsAvailableAndEveryEngineStartsWithIt)
{
    EXPECT_TRUE(qm::voiceKernelAvailable(VoiceKernel::scalar));
    // The preferred kernel can run on this machine, and a new engine starts with it.
    EXPECT_TRUE(qm::voiceKernelAvailable(qm::preferredVoiceKernel()));
    qm::Engine e;
    EXPECT_EQ(e.getVoiceKernel(), qm::preferredVoiceKernel());
    for (int k = 0; k < qm::kVoiceKernels; ++k)
    {
        const auto kernel = static_cast<VoiceKernel>(k);
        // setVoiceKernel succeeds exactly when the kernel is available.
        EXPECT_EQ(e.setVoiceKernel(kernel), qm::voiceKernelAvailable(kernel)) << qm::voiceKernelName(kernel);
    }
    // Voices per group: 4 for scalar, 8 for sse2 and 16 for avx2.
    EXPECT_EQ(qm::groupVoices(VoiceKernel::scalar), 4);
    EXPECT_EQ(qm::groupVoices(VoiceKernel::sse2), 8);
    EXPECT_EQ(qm::groupVoices(VoiceKernel::avx2), 16);
}

TEST(SaturatorPairs, GiveTheSaturatorForEveryInput)
{
    EXPECT_TRUE(qm::saturatorPairsMatchTable());
    const qm::SaturatorPair* pairs = qm::saturatorPairs();
    const int16_t* table = qm::tanhTable();
    // Every integer from -8400000 to 8400000, then random inputs far beyond.
    for (int64_t v = -8400000; v <= 8400000; ++v)
        ASSERT_EQ(qm::saturateBranchFree(v, pairs), qm::saturate(v, table)) << v;
    std::mt19937_64 random(11);
    for (int t = 0; t < 100000; ++t)
    {
        // random() >> 20 leaves 44 bits, and subtracting 2^43 centres them, giving inputs in
        // [-2^43, 2^43).
        const int64_t v = static_cast<int64_t>(random() >> 20) - (INT64_C(1) << 43);
        ASSERT_EQ(qm::saturateBranchFree(v, pairs), qm::saturate(v, table)) << v;
    }
}

TEST(SaturatorColumns, GiveTheSaturatorWithinTheirIndexRange)
{
    const qm::SaturatorColumns& columns = qm::saturatorColumns();
    const int16_t* table = qm::tanhTable();
    // Every input in [-2^23, 2^23) is checked. The column index is v >> 12, from -2048 to 2047,
    // and the fraction is bits 4 to 11 of v. The column value times 32 must equal saturate.
    for (int64_t v = -(INT64_C(1) << 23); v < (INT64_C(1) << 23); ++v)
        ASSERT_EQ(qm::saturatorColumnValue(columns, v >> 12, static_cast<int32_t>(v >> 4) & 255) * 32,
                  qm::saturate(v, table))
            << v;
    // The ends, which the clamped index reads for inputs beyond the range.
    EXPECT_EQ(qm::saturatorColumnValue(columns, -qm::kSaturatorIndexLimit, 255) * 32, qm::saturate(-(1 << 24), table));
    EXPECT_EQ(qm::saturatorColumnValue(columns, qm::kSaturatorIndexLimit, 255) * 32, qm::saturate(1 << 24, table));
}

// The shortened feedback chain of the scalar pass at the edges of the ranges
// it takes without a clamp: stages just inside and outside the saturator's
// table, inputs whose driven value just fits its index or just does not,
// coefficients at 0 and 1.0; one to four lanes of a full-scale square,
// through every kernel (three or four lanes take the chain with the
// kernel's amplifier).
TEST(FeedbackChain, MatchesTheReferenceAtTheEdgesOfItsRanges)
{
    struct Setting
    {
        int model;
        float emphasis, drive;
        int slope;
    };
    // Each setting is a model, emphasis, drive and slope, passed to filterConstants with the last
    // flag true.
    const Setting settings[] = { { 0, 10, 0, 0 }, { 0, 50, 20, 0 }, { 2, 63, 63, 0 }, { 1, 40, 0, 1 }, { 0, 1, 5, 1 } };
    // Stages one either side of 2^23 in each sign, plus two ordinary values.
    const int32_t stages[] = { -(1 << 23) - 1, -(1 << 23), (1 << 23) - 1, 1 << 23, 1048544, -700000 };
    // The two ends the comment above names, plus 3000000 between them.
    const int32_t coefs[] = { 0, 1 << 24, 3000000 };
    int t = 0;
    for (const Setting& s : settings)
    {
        const qm::FilterConstants filter = qm::filterConstants(s.model, s.emphasis, s.drive, s.slope, true);
        // Every lane uses the filter's resonance as its feedback.
        const int32_t feedback = filter.resonance;
        // About the largest square whose driven value keeps the index in range.
        const int64_t limit = ((INT64_C(1) << 31) - 1) / filter.drive - ((32767 * int64_t { feedback }) >> 11) - 2;
        // The limit is carried back to an input amplitude through inputGain and capped at 2^30.
        const int32_t fitting = static_cast<int32_t>(std::min<int64_t>((limit << 11) / filter.inputGain, 1 << 30));
        // The guard bounds the inputs by the bits they set: all ones below a
        // power of two is the largest square it sees as it is.
        int32_t ones = 1;
        // Largest value of the form 2^k - 1 not above fitting. For fitting 1000, ones becomes 511,
        // and ones * 2 + 1 is 1023, just past it.
        while (ones * 2 + 1 <= fitting)
            ones = ones * 2 + 1;
        // Amplitudes just below, at and above fitting, at ones and the next all-ones value, and at
        // kLargestMix.
        for (int32_t amplitude : { fitting - 1, fitting, fitting + 1, ones, ones * 2 + 1, kLargestMix })
            for (int32_t stage : stages)
                for (int32_t coef : coefs)
                    for (int count = 1; count <= qm::kScalarPassVoices; ++count)
                    {
                        PassCase c;
                        c.filter = filter;
                        c.inputs.assign(static_cast<size_t>(count), std::vector<int32_t>(qm::kMaxInternalChunk));
                        c.states.resize(static_cast<size_t>(count));
                        c.lanes.resize(static_cast<size_t>(count));
                        for (int k = 0; k < count; ++k)
                        {
                            auto& row = c.inputs[static_cast<size_t>(k)];
                            for (int i = 0; i < c.n; ++i)
                                row[static_cast<size_t>(i)] = (i / (3 + k)) % 2 == 0 ? amplitude : -amplitude;
                            auto& st = c.states[static_cast<size_t>(k)];
                            // Lane 0 starts at the chosen stage, the others at minus half of it.
                            st.stage1 = st.stage2 = st.stage3 = st.stage4 = k == 0 ? stage : -stage / 2;
                            auto& l = c.lanes[static_cast<size_t>(k)];
                            l.coef0 = coef;
                            // Lane 0 keeps a flat coefficient; the others ramp toward distinct
                            // values 3000000 + k.
                            l.coef1 = k == 0 ? coef : 3000000 + k;
                            // The gain ramps from 65535, nearly double in Q15, down to 30000.
                            l.gain0 = 65535;
                            l.gain1 = 30000;
                            l.feedback = feedback;
                            l.gainLeft = 32767;
                            l.gainRight = 20000;
                        }
                        c.left.assign(qm::kMaxInternalChunk, 0);
                        c.right.assign(qm::kMaxInternalChunk, 0);
                        // Every available kernel, scalar included, must match the reference on
                        // this case.
                        for (int k = 0; k < qm::kVoiceKernels; ++k)
                        {
                            const auto kernel = static_cast<VoiceKernel>(k);
                            if (qm::voiceKernelAvailable(kernel))
                            {
                                ASSERT_TRUE(passMatches(c, kernel))
                                    << "case " << t << ", " << qm::voiceKernelName(kernel);
                            }
                        }
                        ++t;
                    }
    }
}

} // namespace

} // namespace qm::test
