/*
 * Maps a cutoff step to hertz by interpolating log2 of the frequency linearly between breakpoints.
 * Below step 0 and above step 63 the curve extends at fixed octave-per-step slopes, and the result
 * is scaled by kTrim.
 */
#include "engine/voice/CutoffScale.h"

#include <cmath>

namespace qm {

namespace {
struct BreakPoint
{
    double step;
    double hz;
};
constexpr BreakPoint kBreakPoints[] = { { 0, 11 }, { 24, 133 }, { 31, 278 }, { 38, 724 }, { 45, 2047 }, { 63, 10000 } };
constexpr int kNumBreakPoints = sizeof(kBreakPoints) / sizeof(kBreakPoints[0]);
constexpr double kBelowSlope = 0.15;  // octaves per step under step 0
constexpr double kAboveSlope = 0.127; // octaves per step over step 63
constexpr double kTrim = 0.97;
} // namespace

double cutoffHz(double step)
{
    double log2f;
    // For example, step -10 gives 11 * 2^-1.5, about 3.9 Hz before the trim.
    if (step < kBreakPoints[0].step)
        log2f = std::log2(kBreakPoints[0].hz) + kBelowSlope * step;
    else if (step > kBreakPoints[kNumBreakPoints - 1].step)
        log2f = std::log2(kBreakPoints[kNumBreakPoints - 1].hz)
            + kAboveSlope * (step - kBreakPoints[kNumBreakPoints - 1].step);
    else
    {
        int i = 0;
        // The search stops at the last segment, and a step equal to a breakpoint stays in the
        // lower segment.
        while (i < kNumBreakPoints - 2 && step > kBreakPoints[i + 1].step)
            ++i;
        const BreakPoint& a = kBreakPoints[i];
        const BreakPoint& b = kBreakPoints[i + 1];
        // For example, step 27.5 lies halfway between 24 and 31, so it gives the geometric mean of
        // 133 and 278 (about 192 Hz), or about 186.5 Hz after the trim.
        const double t = (step - a.step) / (b.step - a.step);
        log2f = std::log2(a.hz) + t * (std::log2(b.hz) - std::log2(a.hz));
    }
    return std::exp2(log2f) * kTrim;
}

} // namespace qm
