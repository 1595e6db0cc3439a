// The output pass with voices in vector lanes, written once for the SIMD
// kernels. V is the instruction set: its register type, lane count and
// operations (VoiceOutputSse2.cpp, VoiceOutputAvx2.cpp). Every function
// here is a template over V, which each kernel defines in an anonymous
// namespace, so each translation unit keeps its own copies compiled with
// its own instruction set.
//
// R registers of V::kLanes voices run side by side so that their chains of
// dependent multiplies overlap. Products (x * c) >> s come from
// V::mulShift<s>, which may return them plus a term V::mulShiftOffset<s>(c)
// that depends only on c; the chain takes that term off where it costs no
// latency (see VoiceOutputSse2.cpp).
//
// Include only from a kernel's translation unit.
#pragma once

#include "engine/voice/SaturatorPairs.h"
#include "engine/voice/VoiceOutput.h"

#include <cstdint>

namespace qm {

namespace {

constexpr int kMaxLaneRegisters = 2;
constexpr int32_t kDigitalInputLimit = 16777216; // +-16.0

const int32_t kZeroInput[kMaxInternalChunk] = {};

template <class V> struct LaneValues
{
    using Reg = typename V::Reg;
    Reg coef0[kMaxLaneRegisters], coefStep[kMaxLaneRegisters];
    Reg gain0[kMaxLaneRegisters], gainStep[kMaxLaneRegisters];
    // The ramps' numerators at the pass's first sample: each lane's rampStart times its steps.
    Reg coefRampStart[kMaxLaneRegisters], gainRampStart[kMaxLaneRegisters];
    Reg feedback[kMaxLaneRegisters], feedbackOdd[kMaxLaneRegisters];
    // Pan gains in the low 16 bits of each lane, and twice them.
    Reg panLeft[kMaxLaneRegisters], panLeft2[kMaxLaneRegisters];
    Reg panRight[kMaxLaneRegisters], panRight2[kMaxLaneRegisters];
    Reg s1[kMaxLaneRegisters], s2[kMaxLaneRegisters], s3[kMaxLaneRegisters], s4[kMaxLaneRegisters];
};

// The chunk's inputs in lane order, as the chain takes them: with feedback
// the filter input plus the feedback product's offset; without, the input of
// the first stage (driven and saturated or limited).
struct alignas(32) LaneInputs
{
    int32_t v[kMaxInternalChunk][kMaxGroupVoices];
};

template <class V, bool Analog, bool Feedback, int R>
void prepareInputs(const int32_t* const* rows, const LaneValues<V>& g, const OutputPass& pass, LaneInputs& out)
{
    using Reg = typename V::Reg;
    constexpr int L = V::kLanes;
    const SaturatorPair* pairs = saturatorPairs();
    const int32_t a = pass.filter.inputGain;
    const int32_t drive = pass.filter.drive;
    const Reg inputGain = V::splat(a), inputGainOdd = V::odd(inputGain);
    const Reg inputOffset = V::template mulShiftOffset<11>(inputGain);
    const Reg driveGain = V::splat(drive), driveOdd = V::odd(driveGain);
    const Reg driveOffset = V::template mulShiftOffset<8>(driveGain);
    Reg feedbackOffset[R];
    for (int r = 0; r < R; ++r)
        feedbackOffset[r] =
            Analog ? V::template mulShiftOffset<11>(g.feedback[r]) : V::template mulShiftOffset<16>(g.feedback[r]);

    for (int i = 0; i < pass.n; i += L)
    {
        Reg x[R][L]; // [register][sample]
        for (int r = 0; r < R; ++r)
            V::transposeRows(rows + L * r, i, x[r]);
        for (int j = 0; j < L; ++j)
        {
            Reg v[R];
            for (int r = 0; r < R; ++r)
            {
                // (x * 32 * a) >> 16 = (x * a) >> 11
                Reg in = a == 65536 ? V::template shl<5>(x[r][j])
                                    : V::sub(V::template mulShift<11>(x[r][j], inputGain, inputGainOdd), inputOffset);
                if (Feedback)
                    in = V::add(in, feedbackOffset[r]);
                else if (drive != 256)
                    in = V::sub(V::template mulShift<8>(in, driveGain, driveOdd), driveOffset);
                v[r] = in;
            }
            if (!Feedback)
            {
                if (Analog)
                {
                    Reg t[R];
                    V::template saturate<R>(v, t, pairs);
                    for (int r = 0; r < R; ++r)
                        v[r] = V::template shl<5>(t[r]);
                }
                else
                    for (int r = 0; r < R; ++r)
                        v[r] = V::clamp(v[r], kDigitalInputLimit);
            }
            for (int r = 0; r < R; ++r)
                V::store(&out.v[i + j][L * r], v[r]);
        }
    }
}

// One stage: s += ((in - s) * coef) >> 24. What depends on s alone (its
// bias, the product's offset taken off) is ready before `in` is.
template <class V>
inline typename V::Reg stage(typename V::Reg in, typename V::Reg s, typename V::Reg coef, typename V::Reg coefOdd,
                             typename V::Reg coefOffset)
{
    const auto sLess = V::sub(s, coefOffset);
    return V::add(sLess, V::template mulShiftPrebiased<24>(V::sub(in, V::prebias(s)), coef, coefOdd));
}

// The fused pass over the chunk: ramps, filter, amplifier and pan, summed over
// the registers into V::kLanes partial sums per sample and channel.
template <class V, bool Analog, bool Slope24, bool Feedback, bool UnityDrive, int R>
void runChain(LaneValues<V>& g, const LaneInputs& inputs, const OutputPass& pass, typename V::Reg* sumsLeft,
              typename V::Reg* sumsRight)
{
    using Reg = typename V::Reg;
    constexpr int L = V::kLanes;
    const SaturatorPair* pairs = saturatorPairs();
    const auto rampShift = V::shiftCount(pass.rampShift);
    const Reg drive = V::splat(pass.filter.drive), driveOdd = V::odd(drive);
    const Reg driveOffset = V::template mulShiftOffset<8>(drive);
    const Reg lowBits = V::splat(0x7FFF);
    Reg s1[R], s2[R], s3[R], s4[R], coefRamp[R], gainRamp[R];
    for (int r = 0; r < R; ++r)
    {
        s1[r] = g.s1[r];
        s2[r] = g.s2[r];
        s3[r] = g.s3[r];
        s4[r] = g.s4[r];
        coefRamp[r] = g.coefRampStart[r];
        gainRamp[r] = g.gainRampStart[r];
    }
    for (int i = 0; i < pass.n; ++i)
    {
        Reg y[R];
        if (Feedback)
        {
            Reg f[R], d[R];
            for (int r = 0; r < R; ++r)
                f[r] = Slope24 ? s4[r] : s2[r];
            if (Analog)
            {
                // (sat(f) * u) >> 16 with sat(f) = t * 32: (t * u) >> 11.
                Reg t[R];
                V::template saturate<R>(f, t, pairs);
                for (int r = 0; r < R; ++r)
                    f[r] = V::template mulShift<11>(t[r], g.feedback[r], g.feedbackOdd[r]);
            }
            else
                for (int r = 0; r < R; ++r)
                    f[r] = V::template mulShift<16>(f[r], g.feedback[r], g.feedbackOdd[r]);
            for (int r = 0; r < R; ++r)
            {
                // The input carries the product's offset (prepareInputs).
                d[r] = V::sub(V::load(&inputs.v[i][L * r]), f[r]);
                if (!UnityDrive)
                    d[r] = V::sub(V::template mulShift<8>(d[r], drive, driveOdd), driveOffset);
            }
            if (Analog)
            {
                V::template saturate<R>(d, y, pairs);
                for (int r = 0; r < R; ++r)
                    y[r] = V::template shl<5>(y[r]);
            }
            else
                for (int r = 0; r < R; ++r)
                    y[r] = V::clamp(d[r], kDigitalInputLimit);
        }
        else
            for (int r = 0; r < R; ++r)
                y[r] = V::load(&inputs.v[i][L * r]);

        Reg left = V::zero(), right = V::zero();
        for (int r = 0; r < R; ++r)
        {
            const Reg coef = V::add(g.coef0[r], V::sarBy(coefRamp[r], rampShift));
            coefRamp[r] = V::add(coefRamp[r], g.coefStep[r]);
            const Reg coefOdd = V::odd(coef);
            const Reg coefOffset = V::template mulShiftOffset<24>(coef);
            s1[r] = stage<V>(y[r], s1[r], coef, coefOdd, coefOffset);
            s2[r] = stage<V>(s1[r], s2[r], coef, coefOdd, coefOffset);
            if (Slope24)
            {
                s3[r] = stage<V>(s2[r], s3[r], coef, coefOdd, coefOffset);
                s4[r] = stage<V>(s3[r], s4[r], coef, coefOdd, coefOffset);
            }
            const Reg out = Slope24 ? s4[r] : s2[r];

            // Amplifier: (out * gain) >> 15.
            const Reg gain = V::add(g.gain0[r], V::sarBy(gainRamp[r], rampShift));
            gainRamp[r] = V::add(gainRamp[r], g.gainStep[r]);
            const Reg v =
                V::sub(V::template mulShift<15>(out, gain, V::odd(gain)), V::template mulShiftOffset<15>(gain));

            // Pan: (p * v) >> 15 = p * (v >> 15) + ((p * (v & 32767)) >> 15); v >> 15
            // fits 16 bits (V::panProduct).
            const Reg high = V::template sar<15>(v);
            const Reg low = V::andBits(v, lowBits);
            left = V::add(left, V::panProduct(high, low, g.panLeft[r], g.panLeft2[r]));
            right = V::add(right, V::panProduct(high, low, g.panRight[r], g.panRight2[r]));
        }
        sumsLeft[i] = left;
        sumsRight[i] = right;
    }
    for (int r = 0; r < R; ++r)
    {
        g.s1[r] = s1[r];
        g.s2[r] = s2[r];
        g.s3[r] = s3[r];
        g.s4[r] = s4[r];
    }
}

template <class V, bool Analog, bool Slope24, int R>
void runGroup(const int32_t* const* rows, LaneValues<V>& g, bool feedback, const OutputPass& pass)
{
    using Reg = typename V::Reg;
    alignas(32) LaneInputs inputs;
    Reg sumsLeft[kMaxInternalChunk], sumsRight[kMaxInternalChunk];
    if (feedback)
    {
        prepareInputs<V, Analog, true, R>(rows, g, pass, inputs);
        if (pass.filter.drive == 256)
            runChain<V, Analog, Slope24, true, true, R>(g, inputs, pass, sumsLeft, sumsRight);
        else
            runChain<V, Analog, Slope24, true, false, R>(g, inputs, pass, sumsLeft, sumsRight);
    }
    else
    {
        prepareInputs<V, Analog, false, R>(rows, g, pass, inputs);
        runChain<V, Analog, Slope24, false, true, R>(g, inputs, pass, sumsLeft, sumsRight);
    }
    V::addSums(sumsLeft, pass.left, pass.n);
    V::addSums(sumsRight, pass.right, pass.n);
}

template <class V, int R>
void runGroup(const int32_t* const* rows, LaneValues<V>& g, bool feedback, const OutputPass& pass)
{
    if (pass.filter.analog)
        return pass.filter.slope24 ? runGroup<V, true, true, R>(rows, g, feedback, pass)
                                   : runGroup<V, true, false, R>(rows, g, feedback, pass);
    return pass.filter.slope24 ? runGroup<V, false, true, R>(rows, g, feedback, pass)
                               : runGroup<V, false, false, R>(rows, g, feedback, pass);
}

// The amplifier and pan of lanes whose filter ran in the scalar pass
// (filterFeedbackLanes), with samples in vector lanes, one voice after the
// other: v = (out * gain) >> 15 with the gain ramp, and each pan gain's share
// added to the mix as in runChain. The lanes lie within the ranges of
// lanesFitSimdKernels and their filter outputs within +-2^25.
template <class V>
void amplifyLanesWith(const int32_t (*filtered)[kMaxInternalChunk], const VoiceLane* lanes, int count,
                      const OutputPass& pass)
{
    using Reg = typename V::Reg;
    constexpr int L = V::kLanes;
    const auto rampShift = V::shiftCount(pass.rampShift);
    const Reg lowBits = V::splat(0x7FFF);
    for (int k = 0; k < count; ++k)
    {
        const VoiceLane& l = lanes[k];
        const int32_t slope = l.gain1 - l.gain0;
        // i * slope for the register's samples, stepped by L * slope (within
        // 64 * 65535, so 32 bits hold it).
        alignas(32) int32_t firstRamp[L];
        for (int j = 0; j < L; ++j)
            firstRamp[j] = (l.rampStart + j) * slope;
        Reg ramp = V::load(firstRamp);
        const Reg rampStep = V::splat(L * slope), gain0 = V::splat(l.gain0);
        const Reg panLeft = V::splat(l.gainLeft), panLeft2 = V::splat(2 * l.gainLeft);
        const Reg panRight = V::splat(l.gainRight), panRight2 = V::splat(2 * l.gainRight);
        int i = 0;
        for (; i + L <= pass.n; i += L)
        {
            const Reg gain = V::add(gain0, V::sarBy(ramp, rampShift));
            ramp = V::add(ramp, rampStep);
            const Reg out = V::loadu(&filtered[k][i]);
            const Reg v =
                V::sub(V::template mulShift<15>(out, gain, V::odd(gain)), V::template mulShiftOffset<15>(gain));
            const Reg high = V::template sar<15>(v);
            const Reg low = V::andBits(v, lowBits);
            V::storeu(pass.left + i, V::add(V::loadu(pass.left + i), V::panProduct(high, low, panLeft, panLeft2)));
            V::storeu(pass.right + i, V::add(V::loadu(pass.right + i), V::panProduct(high, low, panRight, panRight2)));
        }
        for (; i < pass.n; ++i)
        {
            const int32_t gain = l.gain0 + (((l.rampStart + i) * slope) >> pass.rampShift);
            const int64_t v = static_cast<int32_t>((static_cast<int64_t>(filtered[k][i]) * gain) >> 15);
            pass.left[i] = addWrapping(pass.left[i], static_cast<int32_t>((l.gainLeft * v) >> 15));
            pass.right[i] = addWrapping(pass.right[i], static_cast<int32_t>((l.gainRight * v) >> 15));
        }
    }
}

// count: 1 to 2 * V::kLanes lanes within the ranges of lanesFitSimdKernels.
// Lanes past count run on zero input with zero gains and a spare state.
template <class V> void renderLanesWith(const VoiceLane* lanes, int count, const OutputPass& pass)
{
    constexpr int L = V::kLanes;
    constexpr int kMaxLanes = kMaxLaneRegisters * L;
    const int registers = count > L ? 2 : 1;
    FilterState spare[kMaxLanes];
    const int32_t* rows[kMaxLanes];
    FilterState* states[kMaxLanes];
    enum Row
    {
        coef0,
        coefStep,
        gain0,
        gainStep,
        coefRampStart,
        gainRampStart,
        feedback,
        panLeft,
        panRight,
        panLeft2,
        panRight2,
        kRows
    };
    alignas(32) int32_t values[kRows][kMaxLanes];
    bool anyFeedback = false;
    for (int k = 0; k < registers * L; ++k)
    {
        if (k < count)
        {
            const VoiceLane& l = lanes[k];
            rows[k] = l.input;
            states[k] = l.filter;
            values[coef0][k] = l.coef0;
            values[coefStep][k] = l.coef1 - l.coef0;
            values[gain0][k] = l.gain0;
            values[gainStep][k] = l.gain1 - l.gain0;
            values[coefRampStart][k] = l.rampStart * values[coefStep][k];
            values[gainRampStart][k] = l.rampStart * values[gainStep][k];
            values[feedback][k] = l.feedback;
            values[panLeft][k] = l.gainLeft;
            values[panRight][k] = l.gainRight;
            anyFeedback = anyFeedback || l.feedback != 0;
        }
        else
        {
            rows[k] = kZeroInput;
            states[k] = &spare[k];
            for (auto& row : values)
                row[k] = 0;
        }
        values[panLeft2][k] = 2 * values[panLeft][k];
        values[panRight2][k] = 2 * values[panRight][k];
    }

    LaneValues<V> g;
    alignas(32) int32_t stages[4][kMaxLanes];
    for (int k = 0; k < registers * L; ++k)
    {
        stages[0][k] = states[k]->stage1;
        stages[1][k] = states[k]->stage2;
        stages[2][k] = states[k]->stage3;
        stages[3][k] = states[k]->stage4;
    }
    for (int r = 0; r < registers; ++r)
    {
        auto load = [&](int row) { return V::load(&values[row][L * r]); };
        g.coef0[r] = load(coef0);
        g.coefStep[r] = load(coefStep);
        g.gain0[r] = load(gain0);
        g.gainStep[r] = load(gainStep);
        g.coefRampStart[r] = load(coefRampStart);
        g.gainRampStart[r] = load(gainRampStart);
        g.feedback[r] = load(feedback);
        g.feedbackOdd[r] = V::odd(g.feedback[r]);
        g.panLeft[r] = load(panLeft);
        g.panRight[r] = load(panRight);
        g.panLeft2[r] = load(panLeft2);
        g.panRight2[r] = load(panRight2);
        g.s1[r] = V::load(&stages[0][L * r]);
        g.s2[r] = V::load(&stages[1][L * r]);
        g.s3[r] = V::load(&stages[2][L * r]);
        g.s4[r] = V::load(&stages[3][L * r]);
    }

    if (registers == 2)
        runGroup<V, 2>(rows, g, anyFeedback, pass);
    else
        runGroup<V, 1>(rows, g, anyFeedback, pass);

    for (int r = 0; r < registers; ++r)
    {
        V::store(&stages[0][L * r], g.s1[r]);
        V::store(&stages[1][L * r], g.s2[r]);
        V::store(&stages[2][L * r], g.s3[r]);
        V::store(&stages[3][L * r], g.s4[r]);
    }
    for (int k = 0; k < count; ++k)
    {
        states[k]->stage1 = stages[0][k];
        states[k]->stage2 = stages[1][k];
        states[k]->stage3 = stages[2][k];
        states[k]->stage4 = stages[3][k];
    }
}

} // namespace

} // namespace qm
