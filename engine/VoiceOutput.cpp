/*
 * Turns each voice's oscillator mix into its share of the internal mix in three passes, run in
 * order. fillLane lays out the input, the ramped cutoff coefficient and the ramped gain for each
 * sample. The pass from filterPass then filters and amplifies up to four lanes together. Finally,
 * panLane adds each lane's output into the left and right mix. The filter stages are kept in the
 * Voice between chunks and in local copies during a pass.
 */
#include "engine/VoiceOutput.h"

namespace qm {

namespace {

// Wrapping add: the sum of many loud voices may exceed 32 bits; it wraps
// like the converter would rather than being undefined.
inline int32_t addWrapping(int32_t a, int64_t b)
{
    // b is cut to its low 32 bits before the add; for example, a = 2147483647 and b = 1 give
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<int32_t>(b)));
}

template <bool Analog, bool Slope24>
inline void filterOne(FilterStages& st, int32_t feedback, VoiceOutputLane& lane, int i, int32_t inputGain,
                      int32_t drive, const int16_t* tanh)
{
    const int64_t y = filterSample<Analog, Slope24>(st, lane.input[i], lane.coef[i], feedback, inputGain, drive, tanh);
    // The gain is Q15: y = 1000 with a gain of 16384 stores 500.
    lane.output[i] = static_cast<int32_t>((y * lane.gain[i]) >> 15);
}

FilterStages stagesOf(const Voice& v) { return FilterStages { v.filter.stage1, v.filter.stage2, v.filter.stage3, v.filter.stage4 }; }

void storeStages(const FilterStages& st, Voice& v)
{
    v.filter.stage1 = static_cast<int32_t>(st.s1);
    v.filter.stage2 = static_cast<int32_t>(st.s2);
    v.filter.stage3 = static_cast<int32_t>(st.s3);
    v.filter.stage4 = static_cast<int32_t>(st.s4);
}

template <bool Analog, bool Slope24, int Count>
void filterLanes(Voice* const* voices, const int32_t* feedback, VoiceOutputLane* lanes, int n, const FilterConstants& f)
{
    const int16_t* tanh = tanhTable();
    const int32_t inputGain = f.inputGain;
    const int32_t drive = f.drive;
    FilterStages st[Count];
    int32_t fb[Count];
    for (int k = 0; k < Count; ++k)
    {
        st[k] = stagesOf(*voices[k]);
        fb[k] = feedback[k];
    }
    // Samples are the outer loop and lanes the inner one, so the Count independent filter chains
    // can interleave their multiplies; the stages are written back only after the last sample.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < Count; ++k)
            filterOne<Analog, Slope24>(st[k], fb[k], lanes[k], i, inputGain, drive, tanh);
    for (int k = 0; k < Count; ++k)
        storeStages(st[k], *voices[k]);
}

template <int Count>
FilterPass passFor(const FilterConstants& f)
{
    // The analog and slope choice is made once per pass, not once per sample.
    if (f.analog)
        return f.slope24 ? filterLanes<true, true, Count> : filterLanes<true, false, Count>;
    return f.slope24 ? filterLanes<false, true, Count> : filterLanes<false, false, Count>;
}

} // namespace

void fillLane(VoiceOutputLane& lane, const int64_t* oscillators, int32_t c0, int32_t c1, int32_t a0, int32_t a1,
              int n, int rampShift)
{
    const int64_t coefSlope = static_cast<int64_t>(c1) - c0;
    const int64_t gainSlope = static_cast<int64_t>(a1) - a0;
    for (int i = 0; i < n; ++i)
    {
        lane.input[i] = static_cast<int32_t>(oscillators[i] >> 15);
        // With c0 = 1000, c1 = 1064 and rampShift 6, sample 32 gets 1000 + (32 * 64 >> 6) = 1032;
        // c1 itself is reached only at sample 64.
        lane.coef[i] = c0 + static_cast<int32_t>((i * coefSlope) >> rampShift);
        lane.gain[i] = a0 + static_cast<int32_t>((i * gainSlope) >> rampShift);
    }
}

FilterPass filterPass(const FilterConstants& f, int count)
{
    // Any other count, including zero or more than four, gets the one-lane pass.
    switch (count)
    {
        case 4: return passFor<4>(f);
        case 3: return passFor<3>(f);
        case 2: return passFor<2>(f);
        default: return passFor<1>(f);
    }
}

void panLane(const VoiceOutputLane& lane, int32_t gainLeft, int32_t gainRight, int32_t* left, int32_t* right, int n)
{
    for (int i = 0; i < n; ++i)
    {
        left[i] = addWrapping(left[i], (static_cast<int64_t>(gainLeft) * lane.output[i]) >> 15);
        right[i] = addWrapping(right[i], (static_cast<int64_t>(gainRight) * lane.output[i]) >> 15);
    }
}

} // namespace qm
