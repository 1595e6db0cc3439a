// The voice filter: four one-pole low-pass stages with negative feedback from
// stage 4 ("24 dB") or stage 2 ("12 dB"). The analog character saturates the
// input and the feedback through tanh; the digital one clips hard.
// Formats: signal and stages Q20, coefficient Q24, resonance Q16, drive Q8.
#pragma once

#include "engine/voice/TanhTable.h"

#include <cstdint>

namespace qm {

struct FilterConstants
{
    int32_t resonance = 0;     // b, Q16
    int32_t inputGain = 65536; // a = 1 + b/8, Q16
    int32_t drive = 256;       // g, Q8
    bool slope24 = true;
    bool analog = true;
};

FilterConstants filterConstants(int model, float emphasis, float drive, int slopeChoice, bool analog);

// The feedback actually applied for a chunk whose coefficient is at most
// maxCoef: full below about 0.45, fading to none at about 0.85, so high
// cutoffs never self-oscillate.
int32_t feedbackAmount(int32_t resonance, int32_t maxCoef);

// Working copy of a voice's four stages. The voice keeps them as 32-bit
// values; they never leave that range, and holding them at 64 bits saves
// the widening in every multiply.
struct FilterStages
{
    int64_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
};

// tanh of a Q20 value, Q20 out, through the shared tanh table t (tanhTable(),
// fetched once per chunk by the caller).
inline int32_t saturate(int64_t v, const int16_t* t)
{
    if (v < -8384512)
        return -1048544;
    if (v > 8388607)
        return 1048544;
    const int32_t x = static_cast<int32_t>(v);
    const int32_t i = (x >> 12) + kTanhTableCentre;
    const int32_t r = (x >> 4) & 255;
    return (t[i] + (((t[i + 1] - t[i]) * r) >> 8)) * 32;
}

// One sample: x is the oscillator mix (about +-65536 at full scale), coef the
// cutoff coefficient, feedback the chunk's feedbackAmount, tanh the table of
// tanhTable(). Returns Q20.
template <bool Analog, bool Slope24>
inline int32_t filterSample(FilterStages& st, int32_t x, int32_t coef, int32_t feedback, int32_t inputGain,
                            int32_t drive, const int16_t* tanh)
{
    constexpr int64_t kInputLimit = 16777216; // +-16.0
    constexpr int64_t kStageLimit = 33554432; // +-32.0
    const int64_t in = (static_cast<int64_t>(x) * 32 * inputGain) >> 16;
    const int64_t f = Slope24 ? st.s4 : st.s2;
    int64_t y;
    if (Analog)
    {
        const int64_t d = in - ((static_cast<int64_t>(saturate(f, tanh)) * feedback) >> 16);
        y = saturate((d * drive) >> 8, tanh);
    }
    else
    {
        const int64_t d = in - ((f * feedback) >> 16);
        y = (d * drive) >> 8;
        y = y < -kInputLimit ? -kInputLimit : (y > kInputLimit ? kInputLimit : y);
    }
    st.s1 += ((y - st.s1) * coef) >> 24;
    st.s2 += ((st.s1 - st.s2) * coef) >> 24;
    if (Slope24)
    {
        st.s3 += ((st.s2 - st.s3) * coef) >> 24;
        st.s4 += ((st.s3 - st.s4) * coef) >> 24;
    }
    if (!Analog)
    {
        auto limit = [](int64_t& s) { s = s < -kStageLimit ? -kStageLimit : (s > kStageLimit ? kStageLimit : s); };
        limit(st.s1);
        limit(st.s2);
        limit(st.s3);
        limit(st.s4);
    }
    return static_cast<int32_t>(Slope24 ? st.s4 : st.s2);
}

// Magnitude response in dB of the filter as the editor draws it (floating
// point, display only). out receives count values for the given frequencies.
void filterResponse(int model, bool analog, int slopeChoice, double cutoff, double emphasis, double sampleRate,
                    const double* frequencies, int count, double* out);

} // namespace qm
