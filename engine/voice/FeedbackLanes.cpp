#include "engine/voice/FeedbackLanes.h"

#include "engine/voice/SaturatorPairs.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

constexpr int64_t kCoefUnit = int64_t { 1 } << 24; // 1.0 in Q24
// Q20 inputs whose saturator index v >> 12 lies in [-2048, 2047], where the
// columns need no clamp.
constexpr int64_t kSaturatorReach = int64_t { 1 } << 23;
constexpr int64_t kSaturatorPeak = 32767; // the largest saturator value in Q15
// Limits that keep the guard's and the chain's arithmetic far from overflow.
constexpr int64_t kGuardDrive = 1 << 16;
constexpr int64_t kGuardFeedback = 1 << 24;
constexpr int64_t kGuardInput = int64_t { 1 } << 31;

// The rewrites, each exact for every value the guard lets through:
//
// - A stage, s += ((x - s) * c) >> 24, is (x * c + s * (2^24 - c)) >> 24:
//   floor(a / 2^24) + s = floor((a + s * 2^24) / 2^24) for integer s. The
//   product with the stage's own old value no longer waits for x.
// - The saturator returns t * 32 (t in Q15), so the feedback term
//   (sat * u) >> 16 is (t * u) >> 11, and the first stage takes t times
//   32 * c.
// - Shifts in a row add up: ((d * g) >> 8) >> 12 = (d * g) >> 20 and
//   (((d * g) >> 8) >> 4) & 255 = ((d * g) >> 12) & 255; with g = 256 the
//   index is d >> 12. Likewise the feedback stage's index is its sum before
//   the stage's own shift, shifted by 36 (and 28 for the fraction).
// - The saturator's index clamp is the identity while its input stays
//   within [-2^23, 2^23):
//   * the stage the feedback reads: a stage's new value lies between its old
//     value and its input when 0 <= c <= 2^24 (the product rounds toward the
//     old value's side), and the first stage's input is a saturator output
//     (within +-2^20), so stages that start within the range stay there;
//   * the driven input: |d| <= |in| + ceil(32767 * u / 2^11), and
//     |d * g| < 2^31 keeps (d * g) >> 20 within [-2048, 2047].
struct Chain
{
    int64_t s1, s2, s3, s4;
    int64_t fed; // the feedback stage before its shift (s4 or s2, times 2^24 or more)
};

enum class Fit
{
    none,    // the plain chain's work
    clamped, // exact with the driven input's index clamped
    exact    // exact with no clamp at all
};

// How the shortened chain fits this lane over the pass.
Fit chainFit(const VoiceLane& lane, const OutputPass& pass)
{
    const FilterConstants& f = pass.filter;
    const FilterState& st = *lane.filter;
    auto reachable = [](int32_t s) { return s >= -kSaturatorReach && s < kSaturatorReach; };
    if (!reachable(st.stage1) || !reachable(st.stage2))
        return Fit::none;
    if (f.slope24 && (!reachable(st.stage3) || !reachable(st.stage4)))
        return Fit::none;
    // The ramp runs from coef0 toward coef1: its ends bound what the pass reads.
    const int32_t coefLast = lane.coef0
        + static_cast<int32_t>(((lane.rampStart + pass.n - 1) * (static_cast<int64_t>(lane.coef1) - lane.coef0))
                               >> pass.rampShift);
    for (int32_t c : { lane.coef0, coefLast })
        if (c < 0 || c > kCoefUnit)
            return Fit::none;
    if (f.drive < 1 || f.drive > kGuardDrive || lane.feedback < 0 || lane.feedback > kGuardFeedback)
        return Fit::none;
    // x ^ (x >> 31) is |x| or |x| - 1, and their bitwise or is at least the
    // largest of them: a bound on the inputs' magnitude in three cheap
    // operations per sample.
    uint32_t bits = 0;
    for (int i = 0; i < pass.n; ++i)
        bits |= static_cast<uint32_t>(lane.input[i] ^ (lane.input[i] >> 31));
    const int64_t largest = static_cast<int64_t>(bits) + 1;
    const int64_t input = ((largest * std::llabs(f.inputGain)) >> 11) + 1;
    if (input >= kGuardInput)
        return Fit::none;
    const int64_t feedbackTerm = ((kSaturatorPeak * lane.feedback) >> 11) + 1;
    return (input + feedbackTerm) * f.drive < (int64_t { 1 } << 31) ? Fit::exact : Fit::clamped;
}

// What the chain reads per sample, worked out ahead of it in a loop of its
// own. Read from memory, the first stage's 32 * c stays a factor of its own
// (computed inline, the compiler would shift the product instead, a step
// more on the chain).
struct ChainInputs
{
    int32_t in[kMaxInternalChunk]; // (x * a) >> 11, within +-2^31 (chainFit)
    int32_t coef[kMaxInternalChunk];
    int32_t coef32[kMaxInternalChunk]; // 32 * coef
    int32_t rest[kMaxInternalChunk];   // 2^24 - coef
    int32_t gain[kMaxInternalChunk];
};

void prepareChainInputs(const VoiceLane& lane, const OutputPass& pass, ChainInputs& c)
{
    const int64_t inputGain = pass.filter.inputGain;
    const int64_t coefSlope = static_cast<int64_t>(lane.coef1) - lane.coef0;
    const int64_t gainSlope = static_cast<int64_t>(lane.gain1) - lane.gain0;
    for (int i = 0; i < pass.n; ++i)
    {
        const int64_t at = lane.rampStart + i;
        c.gain[i] = lane.gain0 + static_cast<int32_t>((at * gainSlope) >> pass.rampShift);
        const int32_t coef = lane.coef0 + static_cast<int32_t>((at * coefSlope) >> pass.rampShift);
        c.in[i] = static_cast<int32_t>((lane.input[i] * inputGain) >> 11);
        c.coef[i] = coef;
        c.coef32[i] = coef * 32;
        c.rest[i] = static_cast<int32_t>(kCoefUnit - coef);
    }
}

// Amplify: amplifier and pan into the pass's mix; otherwise the filter's
// output goes to `filtered` for the caller to amplify.
template <bool Slope24, bool UnityDrive, bool ClampDriven, int Count, bool Amplify>
void runChains(const VoiceLane* lanes, const OutputPass& pass, int32_t (*filtered)[kMaxInternalChunk])
{
    const SaturatorColumns& sat = saturatorColumns();
    const int64_t drive = pass.filter.drive;
    ChainInputs inputs[Count];
    Chain ch[Count];
    int64_t feedback[Count], panLeft[Count], panRight[Count];
    for (int k = 0; k < Count; ++k)
    {
        prepareChainInputs(lanes[k], pass, inputs[k]);
        const FilterState& f = *lanes[k].filter;
        ch[k] = Chain { f.stage1, f.stage2, f.stage3, f.stage4, 0 };
        ch[k].fed = (Slope24 ? ch[k].s4 : ch[k].s2) * kCoefUnit;
        feedback[k] = lanes[k].feedback;
        panLeft[k] = lanes[k].gainLeft;
        panRight[k] = lanes[k].gainRight;
    }
    for (int i = 0; i < pass.n; ++i)
    {
        // The lanes' shares of the mix, added up in 32 bits that wrap as the
        // mix does (the order of wrapping additions does not matter).
        uint32_t left = 0, right = 0;
        for (int k = 0; k < Count; ++k)
        {
            Chain& c = ch[k];
            const int64_t coef = inputs[k].coef[i];
            const int64_t rest = inputs[k].rest[i];

            const int64_t fed = saturatorColumnValue(sat, c.fed >> 36, static_cast<int32_t>(c.fed >> 28) & 255);
            // With unity drive only d's index and fraction are wanted:
            // d = in - floor(q / 2^11) = floor((in * 2^11 + 2047 - q) / 2^11),
            // so d >> 12 is (in * 2^11 + 2047 - q) >> 23 (and d >> 4 the same
            // shifted by 15), one shift fewer on the chain.
            const int64_t q = fed * feedback[k];
            const int64_t driven = UnityDrive ? (static_cast<int64_t>(inputs[k].in[i]) * 2048 + 2047) - q
                                              : (inputs[k].in[i] - (q >> 11)) * drive;
            constexpr int kIndexShift = UnityDrive ? 23 : 20;
            int64_t index = driven >> kIndexShift;
            if (ClampDriven)
                index = std::clamp<int64_t>(index, -kSaturatorIndexLimit, kSaturatorIndexLimit);
            const int64_t y = saturatorColumnValue(sat, index, static_cast<int32_t>(driven >> (kIndexShift - 8)) & 255);

            c.s1 = (y * inputs[k].coef32[i] + c.s1 * rest) >> 24;
            if (Slope24)
            {
                c.s2 = (c.s1 * coef + c.s2 * rest) >> 24;
                c.s3 = (c.s2 * coef + c.s3 * rest) >> 24;
                c.fed = c.s3 * coef + c.s4 * rest;
                c.s4 = c.fed >> 24;
            }
            else
            {
                c.fed = c.s1 * coef + c.s2 * rest;
                c.s2 = c.fed >> 24;
            }
            const int64_t out = Slope24 ? c.s4 : c.s2;
            if (Amplify)
            {
                const int64_t v = static_cast<int32_t>((out * inputs[k].gain[i]) >> 15);
                left += static_cast<uint32_t>((panLeft[k] * v) >> 15);
                right += static_cast<uint32_t>((panRight[k] * v) >> 15);
            }
            else
                filtered[k][i] = static_cast<int32_t>(out);
        }
        if (Amplify)
        {
            pass.left[i] = addWrapping(pass.left[i], static_cast<int32_t>(left));
            pass.right[i] = addWrapping(pass.right[i], static_cast<int32_t>(right));
        }
    }
    for (int k = 0; k < Count; ++k)
        lanes[k].filter->keepStages(ch[k].s1, ch[k].s2, ch[k].s3, ch[k].s4);
}

using Chains = void (*)(const VoiceLane*, const OutputPass&, int32_t (*)[kMaxInternalChunk]);

template <int Count, bool Amplify> Chains chainsFor(bool slope24, bool unityDrive, bool clampDriven)
{
    if (clampDriven)
        return slope24 ? runChains<true, false, true, Count, Amplify> : runChains<false, false, true, Count, Amplify>;
    if (slope24)
        return unityDrive ? runChains<true, true, false, Count, Amplify>
                          : runChains<true, false, false, Count, Amplify>;
    return unityDrive ? runChains<false, true, false, Count, Amplify> : runChains<false, false, false, Count, Amplify>;
}

// The variant of the chains for these lanes, or nullptr when they do not fit.
template <bool Amplify> Chains fittingChains(const VoiceLane* lanes, int count, const OutputPass& pass)
{
    bool clampDriven = false;
    for (int k = 0; k < count; ++k)
    {
        const Fit fit = chainFit(lanes[k], pass);
        if (fit == Fit::none)
            return nullptr;
        clampDriven = clampDriven || fit == Fit::clamped;
    }
    const bool slope24 = pass.filter.slope24;
    const bool unityDrive = pass.filter.drive == 256;
    if (!Amplify)
        return count == 4 ? chainsFor<4, false>(slope24, unityDrive, clampDriven)
                          : chainsFor<3, false>(slope24, unityDrive, clampDriven);
    switch (count)
    {
        case 4: return chainsFor<4, true>(slope24, unityDrive, clampDriven);
        case 3: return chainsFor<3, true>(slope24, unityDrive, clampDriven);
        case 2: return chainsFor<2, true>(slope24, unityDrive, clampDriven);
        default: return chainsFor<1, true>(slope24, unityDrive, clampDriven);
    }
}

} // namespace

bool renderFeedbackLanes(const VoiceLane* lanes, int count, const OutputPass& pass)
{
    const Chains chains = fittingChains<true>(lanes, count, pass);
    if (chains == nullptr)
        return false;
    chains(lanes, pass, nullptr);
    return true;
}

bool filterFeedbackLanes(const VoiceLane* lanes, int count, const OutputPass& pass,
                         int32_t (*filtered)[kMaxInternalChunk])
{
    const Chains chains = fittingChains<false>(lanes, count, pass);
    if (chains == nullptr)
        return false;
    chains(lanes, pass, filtered);
    return true;
}

} // namespace qm
