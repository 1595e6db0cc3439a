// Every modulation route moves its destination in the right direction and by
// the right amount. Each case runs one control update on a voice with known
// sources twice, with the route's control at its neutral and at its tested
// value, and compares the destination.
#include "engine/voice/ControlUpdate.h"
#include "engine/voice/Oscillator.h"
#include "engine/voice/RateTables.h"
#include "params/ParamDefs.h"
#include "tests/engine/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

namespace {

namespace param = qm::param;
using qm::Voice;

// Sources of every case: LFO, wheel and bend at the top, aftertouch half way,
// envelopes 1 to 3 held at full level, note 60 (Key = 24), velocity 100.
constexpr int32_t kLfo = 32767;
// Wheel, aftertouch and bend inputs use a full scale of 32767; velocity maps 0–127 onto the same
// scale.
constexpr int32_t kWheel = 32767;
constexpr int32_t kTouch = 16384;
constexpr int32_t kBend = 32767;
constexpr int32_t kVel = 100 * 32767 / 127;     // 25800
constexpr int32_t kMod = (32767 * 32767) >> 15; // wheel x LFO: 32766

// Names the Voice field a route case reads; in read, any value not matched by an earlier case
// falls to pulseWidth.
enum Destination
{
    oscPitch,
    subPitch,
    oscPos,
    subPos,
    cutoff,
    amp,
    pulseWidth
};

int32_t read(const Voice& v, Destination d)
{
    switch (d)
    {
        case oscPitch: return v.oscPitch;
        case subPitch: return v.subPitch;
        case oscPos: return v.oscPos;
        case subPos: return v.subPos;
        case cutoff: return v.cutoffValue;
        case amp: return v.ampLevel;
        default: return v.pulseWidth;
    }
}

// Per-case extras: parameter overrides applied before the tested slot, the note, and the
// aftertouch and wheel inputs.
struct RouteSetup
{
    std::vector<std::pair<int, float>> params;
    int note = 60;
    int32_t aftertouch = kTouch;
    int32_t wheel = kWheel;
};

// Starts from default parameters with envelopes 1 and 2 sustaining at full, vintage off, the clean
// filter, wave 32 and cutoff 30. It then applies the case's overrides and the tested slot last, so
// the slot wins. It builds chunk controls from fixed LFO and bend values plus the case's wheel and
// aftertouch, sets up a voice at full envelope levels, and runs one controlUpdate, which must
// report the voice still running.
Voice runUpdate(const RouteSetup& s, int slot, float value)
{
    auto p = qm::test::defaultSlots();
    p[param::e1s] = 63;
    p[param::e2s] = 63;
    p[param::vintage] = 0;
    p[param::anafilt] = 0; // no cutoff drift
    p[param::wavosc] = 32;
    p[param::cutoff] = 30;
    // Overrides are applied in order; a later pair for the same slot replaces an earlier one.
    for (const auto& [k, v] : s.params)
        p[static_cast<size_t>(k)] = v;
    p[static_cast<size_t>(slot)] = value;

    const qm::ModulationInputs in { kLfo, s.wheel, s.aftertouch, kBend };
    const auto k = qm::makeChunkControls(p.data(), qm::test::tables44k(), in, 2);

    Voice v;
    v.active = true;
    v.note = s.note;
    v.velocity = 100;
    // Current and target pitch agree, so glide moves nothing in this update; pitches are in 1/256
    // semitone (note 60 is 15360).
    v.currentPitch = v.targetPitch = s.note * 256;
    for (auto* env : { &v.env1, &v.env2, &v.env3 })
    {
        env->stage = qm::EnvelopeStage::sustain; // envelope 3 holds its level in this stage
        env->level = qm::kEnvelopeFull;
    }
    // The LFO delay is already over: a fade of 32768 lets the full LFO value through.
    v.lfoFade = 32768;
    v.rng = 1; // no new drift target in this update
    EXPECT_TRUE(qm::controlUpdate(v, k));
    return v;
}

// expected is the change, after minus before, truncated toward zero when compared; with ratio set
// it is the gain after / before.
struct RouteCase
{
    std::string name;
    int slot;
    float neutral;
    float value;
    Destination destination;
    double expected;    // change of the destination
    bool ratio = false; // expected is a gain ratio (amplifier)
    RouteSetup setup {};
};

class ModulationRoute : public ::testing::TestWithParam<RouteCase>
{};

// Runs the same setup twice, differing only in the tested slot, and compares the destination.
TEST_P(ModulationRoute, MovesItsDestinationByTheRightAmount)
{
    const auto& c = GetParam();
    const int32_t before = read(runUpdate(c.setup, c.slot, c.neutral), c.destination);
    const int32_t after = read(runUpdate(c.setup, c.slot, c.value), c.destination);
    if (c.ratio)
    {
        ASSERT_GT(before, 0);
        // Ratio cases need a positive starting level and allow a tolerance of 0.002.
        EXPECT_NEAR(after / static_cast<double>(before), c.expected, 0.002) << before << " -> " << after;
    }
    else
        EXPECT_EQ(after - before, static_cast<int32_t>(c.expected)) << before << " -> " << after;
}

// Expected key-tracking cutoff offset: the amount times 90.112, rounded, times the key, times 256,
// times 2217, shifted down 24. For amount 100 and key 24: 9011 * 24 * 256 * 2217 >> 24 = 7315.
int32_t keyFilter(int keyvcf, int key)
{
    return static_cast<int32_t>(((static_cast<int64_t>(std::lround(90.112 * keyvcf)) * key * 256) * 2217) >> 24);
}

// Key is note minus 36 in these cases: note 60 gives 24, note 30 gives -6, where key waves do
// nothing but key filtering still acts. Notes 96 and 36 are the ends for key loudness. kTouchOnly
// zeroes the wheel, so the modulation amount comes from aftertouch alone through atmod.
const RouteSetup kNote30 { {}, 30 };
const RouteSetup kNote96 { {}, 96 };
const RouteSetup kNote36 { {}, 36 };
const RouteSetup kTouchOnly { { { param::atmod, 100 } }, 60, kTouch, 0 };

// ModOsc expects 32767 * 32766 / 2^21, about 511.9, compared as 511. LfoOscNegative expects -512
// because the shift rounds down. LfoSub at -50 expects floor(-16383 * 32767 / 2^21) = -256.
// Env3OscUp adds 9216, 36 semitones. BendRange 24 gives 6143, one short of 24 * 256, because bend
// stops at 32767. Tune 440 to 480 gives 12 * log2(480/440) * 256, about 385.6, compared as 385.
// SubDetuneOctave 6 adds 3072, one octave.
std::vector<RouteCase> routeCases()
{
    using P = std::vector<std::pair<int, float>>;
    // Positions count 256 per wave: Waves 10.5 gives 2688, and ModWaves 50 moves 4095, one short
    // of 16 waves. SubEnv3 at 40 and at 24, eight either side of the neutral 32, both raise subPos
    // by 4096. Cutoff 30 to 40 adds ten steps of 256. LFO loudness at -100 halves the gain, and
    // key loudness stays 1.0 at note 96 for positive amounts and at note 36 for negative ones.
    // aopw 50 and 30 give widths 16383 and 9830, and with aopw 75 the width stops at 31129.
    return {
        // Pitch (1/256 semitone)
        { "ModOsc", param::modosc, 0, 100, oscPitch, (32767.0 * kMod) / (1 << 21) },
        { "ModOscLeavesSub", param::modosc, 0, 100, subPitch, 0 },
        { "LfoOsc", param::lfoosc, 0, 100, oscPitch, 511 },
        { "LfoOscNegative", param::lfoosc, 0, -100, oscPitch, -512 },
        { "ModSub", param::modsub, 0, 100, subPitch, 511 },
        { "LfoSub", param::lfosub, 0, -50, subPitch, static_cast<int32_t>(std::floor(-16383.0 * 32767 / (1 << 21))) },
        { "Env3OscUp", param::e3osc, 0, 1, oscPitch, 9216, false, { P { { param::e3amt, 63 } } } },
        { "Env3OscDown", param::e3osc, 0, 1, oscPitch, -9778, false, { P { { param::e3amt, 0 } } } },
        { "Env3OscNeutralAmount", param::e3osc, 0, 1, oscPitch, 0, false, { P { { param::e3amt, 32 } } } },
        { "Env3Sub", param::e3sub, 0, 1, subPitch, 9216, false, { P { { param::e3amt, 63 } } } },
        { "Env3SubLeavesOsc", param::e3sub, 0, 1, oscPitch, 0, false, { P { { param::e3amt, 63 } } } },
        { "BendOsc", param::pbmode, 0, 1, oscPitch, 511 },
        { "BendOscLeavesSub", param::pbmode, 0, 1, subPitch, 0 },
        { "BendOscSub", param::pbmode, 0, 2, subPitch, 511 },
        { "BendRange", param::pbrange, 0, 24, oscPitch, 6143 },
        { "Transpose", param::transp, 0, -12, subPitch, -3072 },
        { "Tune", param::tune, 440, 480, oscPitch, 385 },
        { "SubDetuneOctave", param::detune, 0, 6, subPitch, 3072 },
        { "SubDetuneCents", param::detune, 0, 2, subPitch, 15 },
        { "TouchToMod", param::modosc, 0, 100, oscPitch, 255, false, kTouchOnly },

        // Wave positions (1/256 wave)
        { "Waves", param::wavosc, 0, 10.5f, oscPos, 2688 },
        { "Env1Waves", param::e1wav, 0, 10, oscPos, 2560 },
        { "ModWaves", param::modwav, 0, 50, oscPos, 4095 },
        { "LfoWavesNegative", param::lfowav, 0, -50, oscPos, -4096 },
        { "WheelWaves", param::whlwav, 0, 25, oscPos, 4031 },
        { "TouchWaves", param::atwav, 0, 50, oscPos, 4031 },
        { "BendWaves", param::pbwav, 0, 30, oscPos, 2457 },
        { "VelocityWaves", param::velwav, 0, 100, oscPos, 6449 },
        { "KeyWavesLowersHighNotes", param::keywav, 0, 100, oscPos, -6143 },
        { "KeyWavesNegativeRaises", param::keywav, 0, -50, oscPos, 3072 },
        { "KeyWavesIgnoresLowNotes", param::keywav, 0, 100, oscPos, 0, false, kNote30 },
        { "SubOffsetFollowsOsc", param::modwav, 0, 50, subPos, 4095 },
        { "SubDirectIgnoresOsc", param::modwav, 0, 50, subPos, 0, false, { P { { param::submode, 2 } } } },
        { "SubDirect", param::wavsub, 0, 10, subPos, 2560, false, { P { { param::submode, 2 } } } },
        { "SubEnv3", param::e3amt, 32, 40, subPos, 4096, false, { P { { param::submode, 3 } } } },
        { "SubEnv3Down", param::e3amt, 32, 24, subPos, 4096, false, { P { { param::submode, 3 } } } },
        { "SubOffset", param::wavsub, 0, 5, subPos, 1280 },

        // Cutoff (1/256 step)
        { "Cutoff", param::cutoff, 30, 40, cutoff, 2560 },
        { "Env1Filter", param::e1vcf, 0, 20, cutoff, 6660 },
        { "KeyFilter", param::keyvcf, 0, 100, cutoff, static_cast<double>(keyFilter(100, 24)) },
        { "KeyFilterLowNote", param::keyvcf, 0, 50, cutoff, static_cast<double>(keyFilter(50, -6)), false, kNote30 },
        { "VelocityFilter", param::velvcf, 0, 100, cutoff, (32767 * kVel) >> 17 },
        { "VelocityFilterNegative", param::velvcf, 0, -100, cutoff, (-32767 * kVel) >> 17 },
        { "ModFilter", param::modvcf, 0, 100, cutoff, static_cast<int32_t>((32767LL * kMod * 3) >> 19) },
        { "LfoFilterNegative", param::lfovcf, 0, -100, cutoff, -6144 },
        { "WheelFilter", param::whlvcf, 0, 100, cutoff, 10239 },
        { "TouchFilter", param::atvcf, 0, 100, cutoff, 5119 },
        { "BendFilter", param::pbvcf, 0, 100, cutoff, 6143 },

        // Amplifier (gain ratios)
        { "ModLoudness", param::modvca, 0, 100, amp, (16382 + 32768) / 32768.0, true },
        { "LfoLoudnessNegative", param::lfovca, 0, -100, amp, 0.5, true },
        { "TouchLoudness", param::atvca, 0, 100, amp, (8191 + 32768) / 32768.0, true },
        { "VelocityLoudness", param::velvca, 0, 100, amp, (32768 - ((32767 * (32767 - kVel)) >> 15)) / 32768.0, true },
        { "KeyLoudnessPositive", param::keyvca, 0, 100, amp, std::exp2(-521 / 256.0), true },
        { "KeyLoudnessPositiveTopNote", param::keyvca, 0, 100, amp, 1.0, true, kNote96 },
        { "KeyLoudnessNegative", param::keyvca, 0, -100, amp, std::exp2(-221 / 256.0), true },
        { "KeyLoudnessNegativeLowNote", param::keyvca, 0, -100, amp, 1.0, true, kNote36 },
        { "KeyLoudnessGentle", param::keyvca, 0, 10, amp, std::exp2(-(((38 * 36 * 256) >> 6) / 45) / 256.0), true },

        // Pulse width of the analog oscillator
        { "PulseWidth", param::aopw, 50, 30, pulseWidth, 9830 - 16383 },
        { "PwmLfo", param::aopwm, 0, 50, pulseWidth, 8191 },
        { "PwmEnv1", param::aopwm, 0, 50, pulseWidth, 8191, false, { P { { param::aopwms, 2 } } } },
        { "PwmManualIgnoresAmount", param::aopwm, 0, 50, pulseWidth, 0, false, { P { { param::aopwms, 1 } } } },
        { "PulseWidthLimit", param::aopwm, 0, 100, pulseWidth, 31129 - 24575, false, { P { { param::aopw, 75 } } } },
    };
}

// Each instance is named after its case, so case names must be unique and valid test names.
INSTANTIATE_TEST_SUITE_P(Routes, ModulationRoute, ::testing::ValuesIn(routeCases()),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

// Amount 32 is neutral; 63 adds exactly 36 semitones (9216), while 0 subtracts between 36 and 39.
TEST(Modulation, Env3AmountsAtTheEndsHaveOppositeSignsAndNearlyEqualSize)
{
    const auto up = runUpdate({ { { param::e3osc, 1 } } }, param::e3amt, 63).oscPitch;
    const auto down = runUpdate({ { { param::e3osc, 1 } } }, param::e3amt, 0).oscPitch;
    const auto none = runUpdate({ { { param::e3osc, 1 } } }, param::e3amt, 32).oscPitch;
    EXPECT_EQ(up - none, 36 * 256);
    EXPECT_LT(down - none, -36 * 256);
    EXPECT_GT(down - none, -39 * 256);
}

TEST(Modulation, AnalogOscillatorFollowsTheWavePitchWithItsOwnOffset)
{
    // With no octave or fine offset, the analog oscillator runs at the wave oscillator's
    // increment. aooct 1 adds 3072 (12 semitones) and aofine 50 adds 128 (half a semitone) to the
    // pitch before conversion.
    const Voice plain = runUpdate({}, param::aooct, 0);
    EXPECT_EQ(plain.analog.aoInc, plain.oscInc);
    const Voice up = runUpdate({}, param::aooct, 1);
    EXPECT_EQ(up.analog.aoInc,
              qm::pitchToIncrement(up.oscPitch + 3072, static_cast<int64_t>(qm::test::tables44k().noteZeroIncrement)));
    const Voice fine = runUpdate({}, param::aofine, 50);
    EXPECT_EQ(fine.analog.aoInc,
              qm::pitchToIncrement(fine.oscPitch + 128, static_cast<int64_t>(qm::test::tables44k().noteZeroIncrement)));
}

TEST(Modulation, IncrementsAndLevelsComeFromThePitches)
{
    // Transpose 12 with bend routing off puts the oscillator at note 72, and detune 6 raises the
    // sub an octave to 84. Increments come from pitchToIncrement with the table's note-zero
    // increment, and levels from chooseLevel on those increments.
    const Voice v = runUpdate({ { { param::detune, 6 }, { param::pbmode, 0 } } }, param::transp, 12);
    const int64_t b = static_cast<int64_t>(qm::test::tables44k().noteZeroIncrement);
    EXPECT_EQ(v.oscPitch, 72 * 256);
    EXPECT_EQ(v.oscInc, qm::pitchToIncrement(72 * 256, b));
    EXPECT_EQ(v.subInc, qm::pitchToIncrement(84 * 256, b));
    const auto level = qm::chooseLevel(v.oscInc, true);
    EXPECT_EQ(v.oscLevel, level.level);
    EXPECT_EQ(v.oscLevelFade, level.fade);
    EXPECT_EQ(v.subLevel, qm::chooseLevel(v.subInc, true).level);
}

TEST(Modulation, PositionsAreLimitedOrWrapAroundTheUpperWaves)
{
    const RouteSetup plain { { { param::wavosc, 63 }, { param::whlwav, 100 } } };
    // wavosc 63 is 16128 (63 * 256). With full wheel added and either sign of modwav, the result
    // is 16128, so the limit applies after summing.
    EXPECT_EQ(runUpdate(plain, param::modwav, 100).oscPos, 16128);
    EXPECT_EQ(runUpdate(plain, param::modwav, -100).oscPos, 16128) << "limited after the sum";

    // Upper waves in use (model 2.3, table 0): 128 waves that wrap.
    const RouteSetup upper {
        { { param::wavosc, 63 }, { param::whlwav, 100 }, { param::upper, 1 }, { param::velwav, 100 } }
    };
    // With upper waves the sum wraps modulo 32768: 16128 + 16127 + 8191 + 6449 = 46895 wraps to
    // 14127.
    EXPECT_EQ(runUpdate(upper, param::modwav, 100).oscPos, (16128 + 16127 + 8191 + 6449) % 32768);
    EXPECT_EQ(runUpdate(upper, param::modwav, 0).oscPos, (16128 + 16127 + 6449) % 32768);
    const RouteSetup negative { { { param::upper, 1 }, { param::wavosc, 0 } } };
    // A negative sum wraps from the top: LFO at -100 gives -8192, read as 24576.
    EXPECT_EQ(runUpdate(negative, param::lfowav, -100).oscPos, 32768 - 8192);
    // Model "2.0" and tables above 31 never wrap.
    EXPECT_EQ(runUpdate(upper, param::model, 0).oscPos, 16128);
    EXPECT_EQ(runUpdate(upper, param::wt, 40).oscPos, 16128);
}

TEST(Modulation, VintageMovesWholeWavesAndHalvesCutoffSteps)
{
    // Vintage truncates 10.7 to whole wave 10, for both the oscillator and the sub.
    const Voice v = runUpdate({ { { param::vintage, 1 } } }, param::wavosc, 10.7f);
    EXPECT_EQ(v.oscPos, 10 * 256);
    EXPECT_EQ(v.subPos, 10 * 256);

    // The coefficient moves half way from the previous one per update.
    auto p = qm::test::defaultSlots();
    p[param::vintage] = 1;
    p[param::anafilt] = 0;
    p[param::e1vcf] = 0;
    p[param::cutoff] = 50;
    const auto k = qm::makeChunkControls(p.data(), qm::test::tables44k(), {}, 2);
    Voice w;
    w.active = true;
    w.env2.stage = qm::EnvelopeStage::sustain;
    // -1 marks no previous coefficient, so the first update jumps straight to the target.
    w.filter.cutoffCoef = -1;
    w.rng = 1;
    qm::controlUpdate(w, k);
    // The target is read at table index (50 * 256 + 8192) >> 5 = 656.
    const int32_t target = qm::test::tables44k().filterCoefTable[(50 * 256 + 8192) >> 5];
    EXPECT_EQ(w.filter.cutoffCoef, target) << "no previous coefficient: straight to it";
    w.filter.cutoffCoef = 1000;
    qm::controlUpdate(w, k);
    // In vintage mode each later update moves half the remaining distance, the difference shifted
    // right by one.
    EXPECT_EQ(w.filter.cutoffCoef, 1000 + ((target - 1000) >> 1));
    p[param::vintage] = 0;
    const auto smooth = qm::makeChunkControls(p.data(), qm::test::tables44k(), {}, 2);
    // Without vintage the coefficient goes straight to the target from any previous value.
    w.filter.cutoffCoef = 1000;
    qm::controlUpdate(w, smooth);
    EXPECT_EQ(w.filter.cutoffCoef, target);
}

TEST(Modulation, LfoDelayFadesTheLfoIn)
{
    auto p = qm::test::defaultSlots();
    p[param::lfodel] = 20;
    p[param::lfoosc] = 100;
    p[param::e2s] = 63;
    const auto k = qm::makeChunkControls(p.data(), qm::test::tables44k(), { kLfo, 0, 0, 0 }, 2);
    // lfodel 20 reads lfoDelayTable at index 80; each update adds this step to lfoFade until it
    // caps at 32768.
    const int32_t step = qm::test::tables44k().lfoDelayTable[80];
    ASSERT_GT(step, 0);
    ASSERT_LT(step, 32768);
    Voice v;
    v.active = true;
    v.env2.stage = qm::EnvelopeStage::sustain;
    v.rng = 1;
    v.currentPitch = v.targetPitch = 60 * 256;
    int updates = 0;
    int32_t lastPitch = 60 * 256;
    while (v.lfoFade < 32768)
    {
        qm::controlUpdate(v, k);
        ++updates;
        EXPECT_EQ(v.lfoFade, std::min(updates * step, 32768));
        // The LFO reaches the pitch scaled by the fade, so the pitch rises steadily while the
        // delay runs out.
        const int32_t lfo = (v.lfoFade * kLfo) >> 15;
        EXPECT_EQ(v.oscPitch, 60 * 256 + static_cast<int32_t>((32767LL * lfo) >> 21));
        EXPECT_GE(v.oscPitch, lastPitch);
        lastPitch = v.oscPitch;
    }
    // lfodel 20: (20/63)^1.6 * 5 + 0.05 s of chunks (a little more, the
    // step being truncated).
    EXPECT_EQ(updates, (32768 + step - 1) / step);
    const double seconds = std::pow(20.0 / 63.0, 1.6) * 5.0 + 0.05;
    EXPECT_NEAR(updates, seconds * 44100 / 32, 0.005 * updates);
}

TEST(Modulation, GlideMovesTheCurrentPitchOneStepPerUpdate)
{
    auto p = qm::test::defaultSlots();
    const auto k = qm::makeChunkControls(p.data(), qm::test::tables44k(), {}, 2);
    Voice v;
    v.active = true;
    v.env2.stage = qm::EnvelopeStage::sustain;
    v.rng = 1;
    // Glide moves currentPitch by glideStep per update toward targetPitch: 1000 to 1030, then 1090
    // after two more updates.
    v.currentPitch = 1000;
    v.targetPitch = 1100;
    v.glideStep = 30;
    qm::controlUpdate(v, k);
    EXPECT_EQ(v.currentPitch, 1030);
    qm::controlUpdate(v, k);
    qm::controlUpdate(v, k);
    EXPECT_EQ(v.currentPitch, 1090);
    qm::controlUpdate(v, k);
    EXPECT_EQ(v.currentPitch, 1100) << "the last step lands on the target";
    // A target below the current pitch reverses the direction: 1100 - 30 = 1070.
    v.targetPitch = 900;
    qm::controlUpdate(v, k);
    EXPECT_EQ(v.currentPitch, 1070);
}

// Drift wanders: new random targets now and then (on average every 64
// updates), within +-0.5 semitone of pitch and +-400/256 cutoff steps at full
// drift with the analog filter, and the drift values glide toward them.
TEST(Modulation, DriftWandersWithinItsRangeAndGlidesToItsTargets)
{
    auto p = qm::test::defaultSlots();
    p[param::drift] = 100;
    p[param::anafilt] = 1;
    const auto k = qm::makeChunkControls(p.data(), qm::test::tables44k(), {}, 2);
    Voice v;
    v.active = true;
    v.env2.stage = qm::EnvelopeStage::sustain;
    // A fixed seed makes the run repeatable; the counts and ranges below are checked against the
    // sequence it produces.
    v.rng = 12345u;

    constexpr int kUpdates = 64000;
    int renewals = 0;
    int32_t lowestPitch = 0, highestPitch = 0, lowestCutoff = 0, highestCutoff = 0;
    for (int i = 0; i < kUpdates; ++i)
    {
        const int32_t pitchTarget = v.pitchDriftTarget;
        const int32_t cutoffTarget = v.cutoffDriftTarget;
        // The distance to the target before the update; if the target is not renewed, the update
        // must not widen it.
        const int32_t distance = std::abs(v.pitchDriftTarget - v.pitchDrift);
        qm::controlUpdate(v, k);
        if (v.pitchDriftTarget != pitchTarget || v.cutoffDriftTarget != cutoffTarget)
            ++renewals;
        else
            EXPECT_LE(std::abs(v.pitchDriftTarget - v.pitchDrift), distance) << "drift moves toward its target";
        lowestPitch = std::min(lowestPitch, v.pitchDriftTarget);
        highestPitch = std::max(highestPitch, v.pitchDriftTarget);
        lowestCutoff = std::min(lowestCutoff, v.cutoffDriftTarget);
        highestCutoff = std::max(highestCutoff, v.cutoffDriftTarget);
    }
    // 64000 updates with a renewal about every 64 give about 1000, accepted within 250.
    EXPECT_NEAR(renewals, kUpdates / 64, kUpdates / 64 / 4);
    EXPECT_GE(lowestPitch, -128);
    EXPECT_LE(highestPitch, 128);
    // The inner bounds show the targets actually spread over most of the range.
    EXPECT_LT(lowestPitch, -100) << "the range is used";
    EXPECT_GT(highestPitch, 100);
    EXPECT_GE(lowestCutoff, -400);
    EXPECT_LE(highestCutoff, 400);
    EXPECT_LT(lowestCutoff, -300);
    EXPECT_GT(highestCutoff, 300);
}

// Without drift and with the clean filter nothing wanders.
TEST(Modulation, NoDriftMeansNoWandering)
{
    auto p = qm::test::defaultSlots();
    p[param::drift] = 0;
    p[param::anafilt] = 0;
    const auto k = qm::makeChunkControls(p.data(), qm::test::tables44k(), {}, 2);
    Voice v;
    v.active = true;
    v.env2.stage = qm::EnvelopeStage::sustain;
    // A non-zero seed; with drift at 0 and the clean filter, the random state still never moves
    // the drift values.
    v.rng = 12345u;
    for (int i = 0; i < 5000; ++i)
    {
        qm::controlUpdate(v, k);
        ASSERT_EQ(v.pitchDrift, 0);
        ASSERT_EQ(v.cutoffDrift, 0);
    }
}

TEST(Modulation, ReleasedVoiceEndsWhenItsAmplifierEnvelopeIsIdle)
{
    auto p = qm::test::defaultSlots();
    const auto k = qm::makeChunkControls(p.data(), qm::test::tables44k(), {}, 2);
    Voice v;
    v.active = true;
    v.env2.stage = qm::EnvelopeStage::idle;
    // An idle amplifier envelope alone does not end a held voice.
    EXPECT_TRUE(qm::controlUpdate(v, k)) << "idle but held: keeps running";
    v.released = true;
    // Once released, an idle envelope 2 makes controlUpdate return false and clear active.
    EXPECT_FALSE(qm::controlUpdate(v, k));
    EXPECT_FALSE(v.active);
}

// The kept controls of a block are the controls of each chunk: through moves
// of every input, a parameter change (with invalidate, as each block's new
// parameters bring) and the inputs returning to earlier values.
TEST(ChunkControlsCache, GivesTheControlsOfEveryChunk)
{
    auto p = qm::test::defaultSlots();
    p[param::whlvcf] = 60;
    p[param::atvcf] = -40;
    p[param::atvca] = 50;
    p[param::pbvcf] = 30;
    p[param::tune] = 446; // master tune counts
    struct Step
    {
        qm::ModulationInputs inputs;
        float cutoff; // a parameter change invalidates
    };
    // Inputs change a field or two at a time, then the last field flips to false, then the cutoff
    // moves from 30 to 45. The final step returns every input to its first values under the new
    // cutoff.
    const Step steps[] = {
        { { 0, 0, 0, 0, true }, 30 },
        { { 1000, 0, 0, 0, true }, 30 },
        { { -5000, 0, 0, 0, true }, 30 },
        { { -5000, 20000, 0, 0, true }, 30 },
        { { 7, 20000, 9000, 0, true }, 30 },
        { { 7, 20000, 9000, -8000, true }, 30 },
        { { 7, 20000, 9000, -8000, false }, 30 },
        { { 7, 20000, 9000, -8000, false }, 45 },
        { { 0, 0, 0, 0, true }, 45 },
    };
    qm::ChunkControlsCache cache;
    // -1 matches no step, so the first step always invalidates.
    float cutoff = -1;
    for (const auto& step : steps)
    {
        p[param::cutoff] = step.cutoff;
        if (step.cutoff != cutoff)
            cache.invalidate();
        cutoff = step.cutoff;
        // Freshly built controls serve as the reference; the cache's result must match them field
        // by field.
        const auto expected = qm::makeChunkControls(p.data(), qm::test::tables44k(), step.inputs, 2);
        const auto& kept = cache.controls(p.data(), qm::test::tables44k(), step.inputs, 2);
        EXPECT_EQ(kept.lfoValue, expected.lfoValue);
        EXPECT_EQ(kept.cutoffShared, expected.cutoffShared);
        EXPECT_EQ(kept.cutoffBase, expected.cutoffBase);
        EXPECT_EQ(kept.modAmount, expected.modAmount);
        EXPECT_EQ(kept.touchFactor, expected.touchFactor);
        EXPECT_EQ(kept.oscPitchOffset, expected.oscPitchOffset);
        EXPECT_EQ(kept.wavePosBase, expected.wavePosBase);
    }
}

} // namespace

} // namespace qm::test
