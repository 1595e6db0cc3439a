/*
 * Filters, amplifies and pans voice lanes into a pass's left and right buffers. renderLanesScalar
 * takes the lanes in groups, offers analog groups that have feedback to renderFeedbackLanes first,
 * and otherwise gets a kernel from filterLanesFor, which maps the analog, slope and feedback flags
 * and the group size onto one filterLanes instantiation. filterLanes works on 64-bit copies of the
 * stage memories, ramps each lane's coefficient and gain across the pass, and writes the stages
 * back at the end.
 */
#include "engine/voice/VoiceOutput.h"

#include "engine/voice/FeedbackLanes.h"
#include "engine/voice/SaturatorPairs.h"

#include <algorithm>

namespace qm {

namespace {

// The filter's input stage of Filter.h: gain, feedback, drive and the
// saturator (read from its pairs, without branches) or the clamp.
template <bool Analog> inline int64_t driveInput(int64_t d, int32_t drive, const SaturatorPair* pairs)
{
    // Q20, like the saturator's input: 16777216 is 16 times 2^20.
    constexpr int64_t kInputLimit = 16777216; // +-16.0
    // drive has 8 fraction bits, so a drive of 256 leaves d unchanged.
    const int64_t y = (d * drive) >> 8;
    return Analog ? saturateBranchFree(y, pairs) : std::clamp(y, -kInputLimit, kInputLimit);
}

// The Q15 sample times 32 becomes Q20, and inputGain has 16 fraction bits: x = 16384 at gain 65536
// gives 524288, which is 0.5 in Q20.
inline int64_t gainInput(int32_t x, int32_t inputGain) { return (static_cast<int64_t>(x) * 32 * inputGain) >> 16; }

// The filter's stages of Filter.h, fed the driven input y.
template <bool Analog, bool Slope24> inline int64_t runStages(FilterStages& st, int64_t y, int32_t coef)
{
    constexpr int64_t kStageLimit = 33554432; // +-32.0
    // Each stage is a one-pole low-pass with a Q24 coefficient; without Slope24 only two stages
    // run, and the second is the output.
    st.s1 += ((y - st.s1) * coef) >> 24;
    st.s2 += ((st.s1 - st.s2) * coef) >> 24;
    if (Slope24)
    {
        st.s3 += ((st.s2 - st.s3) * coef) >> 24;
        st.s4 += ((st.s3 - st.s4) * coef) >> 24;
    }
    // Only the non-analog path clamps the stages, to +-32.0 in Q20; the analog path leaves them
    // unclamped.
    if (!Analog)
    {
        st.s1 = std::clamp(st.s1, -kStageLimit, kStageLimit);
        st.s2 = std::clamp(st.s2, -kStageLimit, kStageLimit);
        st.s3 = std::clamp(st.s3, -kStageLimit, kStageLimit);
        st.s4 = std::clamp(st.s4, -kStageLimit, kStageLimit);
    }
    return Slope24 ? st.s4 : st.s2;
}

// The filter sample of Filter.h with the saturator read from its pairs (no
// branches), and without the feedback path when the pass has none: with a
// feedback amount of 0 it adds exactly 0, and the stage chain is all that is
// left from one sample to the next.
template <bool Analog, bool Slope24, bool Feedback>
inline int64_t filterStep(FilterStages& st, int32_t x, int32_t coef, int32_t feedback, int32_t inputGain, int32_t drive,
                          const SaturatorPair* pairs)
{
    int64_t d = gainInput(x, inputGain);
    if (Feedback)
    {
        // Feedback is taken from the output stage as the previous sample left it, saturated in the
        // analog model, and is subtracted at 16 fraction bits.
        const int64_t f = Slope24 ? st.s4 : st.s2;
        d -= ((Analog ? static_cast<int64_t>(saturateBranchFree(f, pairs)) : f) * feedback) >> 16;
    }
    return runStages<Analog, Slope24>(st, driveInput<Analog>(d, drive, pairs), coef);
}

// Without feedback the input stage and the ramps do not depend on the
// filter's state: they run first, a loop with no chain from one sample to
// the next, and the stages' chain runs alone after them, so that the
// processor can keep several samples of it in flight.
template <bool Analog, bool Slope24, int Count>
void filterLanesAhead(const VoiceLane* lanes, const OutputPass& pass, FilterStages* st, const int64_t* coefSlope,
                      const int64_t* gainSlope, int32_t (*out)[kMaxInternalChunk])
{
    const SaturatorPair* pairs = saturatorPairs();
    const int32_t inputGain = pass.filter.inputGain;
    const int32_t drive = pass.filter.drive;
    const int shift = pass.rampShift;
    int64_t driven[Count][kMaxInternalChunk];
    int32_t coefs[Count][kMaxInternalChunk];
    for (int k = 0; k < Count; ++k)
        for (int i = 0; i < pass.n; ++i)
        {
            driven[k][i] = driveInput<Analog>(gainInput(lanes[k].input[i], inputGain), drive, pairs);
            // The ramp moves from coef0 toward coef1 over 2^shift samples from its start: coef0
            // 1000, coef1 2000, shift 5 and rampStart 0 give 1500 at i = 16.
            coefs[k][i] = lanes[k].coef0 + static_cast<int32_t>(((lanes[k].rampStart + i) * coefSlope[k]) >> shift);
        }
    // This is the only loop that carries state from one sample to the next; the lanes are
    // interleaved so that their independent chains overlap.
    for (int i = 0; i < pass.n; ++i)
        for (int k = 0; k < Count; ++k)
            driven[k][i] = runStages<Analog, Slope24>(st[k], driven[k][i], coefs[k][i]);
    for (int k = 0; k < Count; ++k)
        for (int i = 0; i < pass.n; ++i)
        {
            const int32_t gain =
                lanes[k].gain0 + static_cast<int32_t>(((lanes[k].rampStart + i) * gainSlope[k]) >> shift);
            // A gain of 32768 passes the stage output unchanged.
            out[k][i] = static_cast<int32_t>((driven[k][i] * gain) >> 15);
        }
}

// Filters and amplifies Count lanes side by side into out.
template <bool Analog, bool Slope24, bool Feedback, int Count>
void filterLanes(const VoiceLane* lanes, const OutputPass& pass, int32_t (*out)[kMaxInternalChunk])
{
    const SaturatorPair* pairs = saturatorPairs();
    const int32_t inputGain = pass.filter.inputGain;
    const int32_t drive = pass.filter.drive;
    const int shift = pass.rampShift;
    FilterStages st[Count];
    int64_t coefSlope[Count], gainSlope[Count];
    for (int k = 0; k < Count; ++k)
    {
        const FilterState& f = *lanes[k].filter;
        st[k] = FilterStages { f.stage1, f.stage2, f.stage3, f.stage4 };
        coefSlope[k] = static_cast<int64_t>(lanes[k].coef1) - lanes[k].coef0;
        gainSlope[k] = static_cast<int64_t>(lanes[k].gain1) - lanes[k].gain0;
    }
    // The split path serves only feedback-free groups of one or two lanes; every other group takes
    // the interleaved per-sample loop.
    if (!Feedback && Count <= 2)
        filterLanesAhead<Analog, Slope24, Count>(lanes, pass, st, coefSlope, gainSlope, out);
    else
        for (int i = 0; i < pass.n; ++i)
            for (int k = 0; k < Count; ++k)
            {
                const VoiceLane& lane = lanes[k];
                const int32_t coef = lane.coef0 + static_cast<int32_t>(((lane.rampStart + i) * coefSlope[k]) >> shift);
                const int32_t gain = lane.gain0 + static_cast<int32_t>(((lane.rampStart + i) * gainSlope[k]) >> shift);
                const int64_t y = filterStep<Analog, Slope24, Feedback>(st[k], lane.input[i], coef, lane.feedback,
                                                                        inputGain, drive, pairs);
                out[k][i] = static_cast<int32_t>((y * gain) >> 15);
            }
    for (int k = 0; k < Count; ++k)
        lanes[k].filter->keepStages(st[k].s1, st[k].s2, st[k].s3, st[k].s4);
}

using FilterLanes = void (*)(const VoiceLane*, const OutputPass&, int32_t (*)[kMaxInternalChunk]);

// Maps the runtime flags onto one of eight instantiations, so that the per-sample code carries no
// flag tests.
template <int Count> FilterLanes filterLanesFor(const FilterConstants& f, bool feedback)
{
    if (f.analog)
    {
        if (feedback)
            return f.slope24 ? filterLanes<true, true, true, Count> : filterLanes<true, false, true, Count>;
        return f.slope24 ? filterLanes<true, true, false, Count> : filterLanes<true, false, false, Count>;
    }
    if (feedback)
        return f.slope24 ? filterLanes<false, true, true, Count> : filterLanes<false, false, true, Count>;
    return f.slope24 ? filterLanes<false, true, false, Count> : filterLanes<false, false, false, Count>;
}

FilterLanes filterLanesFor(const FilterConstants& f, bool feedback, int count)
{
    switch (count)
    {
        case 4: return filterLanesFor<4>(f, feedback);
        case 3: return filterLanesFor<3>(f, feedback);
        case 2: return filterLanesFor<2>(f, feedback);
        // Any count other than 2, 3 or 4 gets the single-lane kernel.
        default: return filterLanesFor<1>(f, feedback);
    }
}

constexpr int32_t kStageRange = 33554432;
// The largest filter settings (model "2.0" at full emphasis and drive).
constexpr int32_t kMaxFeedback = 284995;
// 284995 >> 3 is 35624, so the input gain may reach 101160.
constexpr int32_t kMaxInputGain = 65536 + (kMaxFeedback >> 3);
constexpr int32_t kMaxDrive = 63 * 40 + 256;

bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

} // namespace

bool lanesFitSimdKernels(const VoiceLane* lanes, int count, const FilterConstants& filter)
{
    // Returns false as soon as one filter setting, stage memory, ramp end, pan gain or feedback
    // amount lies outside its range.
    if (!within(filter.drive, 256, kMaxDrive) || !within(filter.inputGain, 65536, kMaxInputGain))
        return false;
    for (int k = 0; k < count; ++k)
    {
        const VoiceLane& l = lanes[k];
        const FilterState& f = *l.filter;
        for (int32_t s : { f.stage1, f.stage2, f.stage3, f.stage4 })
            if (!within(s, -kStageRange, kStageRange))
                return false;
        if (!within(l.coef0, 0, (1 << 24) - 1) || !within(l.coef1, 0, (1 << 24) - 1))
            return false;
        if (!within(l.gain0, 0, 65535) || !within(l.gain1, 0, 65535))
            return false;
        if (!within(l.gainLeft, 0, 32767) || !within(l.gainRight, 0, 32767) || !within(l.feedback, 0, kMaxFeedback))
            return false;
    }
    return true;
}

void renderLanesScalar(const VoiceLane* lanes, int count, const OutputPass& pass)
{
    int32_t out[kScalarPassVoices][kMaxInternalChunk];
    for (int first = 0; first < count; first += kScalarPassVoices)
    {
        const int m = std::min(kScalarPassVoices, count - first);
        const VoiceLane* part = lanes + first;
        // A single lane with feedback sends the whole group through the feedback kernel; the
        // group's zero-feedback lanes then subtract exactly 0.
        const bool feedback = std::any_of(part, part + m, [](const VoiceLane& l) { return l.feedback != 0; });
        // When renderFeedbackLanes returns false, the group falls through to the general kernels.
        if (feedback && pass.filter.analog && renderFeedbackLanes(part, m, pass))
            continue;
        // out is reused across groups; the kernel writes each of its first pass.n samples for
        // every lane.
        filterLanesFor(pass.filter, feedback, m)(part, pass, out);
        for (int k = 0; k < m; ++k)
        {
            const int64_t gainLeft = part[k].gainLeft;
            const int64_t gainRight = part[k].gainRight;
            for (int i = 0; i < pass.n; ++i)
            {
                // Pan gains are Q15, so a gain of 23170 keeps about 0.707 of the lane on that
                // side.
                pass.left[i] = addWrapping(pass.left[i], static_cast<int32_t>((gainLeft * out[k][i]) >> 15));
                pass.right[i] = addWrapping(pass.right[i], static_cast<int32_t>((gainRight * out[k][i]) >> 15));
            }
        }
    }
}

} // namespace qm
