/*
 * Derives the fixed-point filter constants from the panel values, fades the feedback as the cutoff
 * coefficient rises, and draws the same filter in floating point for the editor. filterConstants
 * works from the parameters and feedbackAmount from each chunk's largest coefficient.
 * filterResponse shares only their resonance scales.
 */
#include "engine/voice/Filter.h"

#include "engine/voice/CutoffScale.h"
#include "params/ParamValues.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace qm {

namespace {

constexpr int kSlope12 = 1;             // choice "12 dB"
constexpr int32_t kFadeStart = 7549748; // about 0.45 in Q24
constexpr int32_t kFadeEnd = 14260632;  // about 0.85 in Q24
constexpr int64_t kFadeSpan = 6710886;

} // namespace

FilterConstants filterConstants(int model, float emphasis, float drive, int slopeChoice, bool analog)
{
    FilterConstants k;
    // Emphasis 63 gives 1040.25 * 63 = 65535.75, which truncates to 65535.
    const int32_t amount = static_cast<int32_t>(1040.25 * emphasis); // 0..65535 over the control's range
    if (model == static_cast<int>(Model::v20))
    {
        // The "2.0" filter resonates harder: up to about 4.35.
        k.resonance = static_cast<int32_t>((static_cast<int64_t>(amount) * 285000) >> 16);
        // Drive 0 gives 256, which is unity gain in Q8.
        k.drive = static_cast<int32_t>(drive * 40.0) + 256;
    }
    else
    {
        k.resonance = amount * 4; // up to 4.0, the self-oscillation threshold
        k.drive = static_cast<int32_t>(drive * 28.0) + 256;
    }
    // At full emphasis on the other models, 262140 >> 3 = 32767, so the input gain is 98303, about
    // 1.5.
    k.inputGain = (k.resonance >> 3) + 65536;
    k.slope24 = slopeChoice != kSlope12;
    k.analog = analog;
    return k;
}

int32_t feedbackAmount(int32_t resonance, int32_t maxCoef)
{
    if (maxCoef < kFadeStart)
        return resonance;
    if (maxCoef > kFadeEnd)
        return 0;
    // Between the bounds the fade is linear. At maxCoef 10905190, halfway, the factor is 3355443 /
    // 6710886 = 0.5, so resonance 262140 gives 131070.
    return static_cast<int32_t>((static_cast<int64_t>(resonance) * (kFadeEnd + 1 - maxCoef)) / kFadeSpan);
}

void filterResponse(int model, bool analog, int slopeChoice, double cutoff, double emphasis, double sampleRate,
                    const double* frequencies, int count, double* out)
{
    const double wc = std::min(0.45 * sampleRate, cutoffHz(cutoff));
    const double k = emphasis / 63.0 * (model != static_cast<int>(Model::v20) ? 4.0 : 4.35);
    const double gain = 1.0 + k / 8.0;
    const int stages = slopeChoice == kSlope12 ? 2 : 4;
    for (int i = 0; i < count; ++i)
    {
        const double l = frequencies[i] / wc;
        const double magnitude = std::pow(1.0 / std::sqrt(l * l + 1.0), stages);
        const std::complex<double> h1 = std::polar(magnitude, -stages * std::atan(l));
        // This is the closed loop: the two or four stages with feedback k around them and input
        // gain 1 + k/8.
        const std::complex<double> h = gain * h1 / (1.0 + k * h1);
        const double a = std::abs(h);
        // Below 1e-6 the level is pinned at -120 dB, which keeps log10 away from zero.
        double db = a < 1e-6 ? -120.0 : 20.0 * std::log10(a);
        if (analog)
            db = std::min(db, 24.0);
        out[i] = db;
    }
}

} // namespace qm
