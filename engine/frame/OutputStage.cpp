#include "engine/frame/OutputStage.h"

#include "core/FixedPoint.h"
#include "engine/voice/TanhTable.h"

#include <cmath>

namespace qm {

namespace {
constexpr int32_t kClipCeilingOffset = 262136; // 8 * 32767: the curve's top above the knee
constexpr int64_t kDcPole = 32751;             // 32751 / 32768 per sample
constexpr float kSampleToFloat = 1.0f / static_cast<float>(kFullScale);
} // namespace

int32_t OutputStage::volumeGain(float decibels)
{
    return static_cast<int32_t>(std::pow(10.0f, decibels / 20.0f) * 32768.0f);
}

int32_t OutputStage::bend(int64_t z)
{
    // Above the knee follow 0.75 + 0.25 * tanh(4 * (|x| - 0.75)) through the
    // positive half of the tanh table, 1/16 of an entry per step of a.
    const int64_t magnitude = z < 0 ? -z : z;
    const int64_t a = 4 * magnitude - 3 * static_cast<int64_t>(kFullScale);
    const int64_t k = a >> 12;
    int32_t shaped;
    if (k > 2047)
        shaped = kClipKnee + kClipCeilingOffset;
    else
    {
        const int16_t* c = tanhTable() + kTanhTableCentre;
        const int32_t lo = c[k];
        const int32_t hi = c[k + 1];
        const int32_t frac = static_cast<int32_t>((a >> 4) & 255);
        shaped = kClipKnee + 8 * lerp8(lo, hi, frac);
    }
    return z < 0 ? -shaped : shaped;
}

bool OutputStage::settled(int32_t mix, int32_t gain) const
{
    const int64_t y = (static_cast<int64_t>(gain) * mix) >> 15;
    const int64_t next = (dcState * kDcPole + 16384) >> 15; // the blocker's step with no change of input
    return y == previousInput && next == dcState && softClip((dcState + 32768) >> 16) == 0;
}

inline int32_t OutputStage::step(int64_t y)
{
    dcState = ((dcState * kDcPole + 16384) >> 15) + (y - previousInput) * 65536;
    previousInput = y;
    return softClip((dcState + 32768) >> 16);
}

void OutputStage::process(const int32_t* mix, float* out, int n, int32_t gain)
{
    OutputStage stage = *this; // the state in registers for the loop
    for (int i = 0; i < n; ++i)
    {
        // 64 bits throughout: loud effect tails times +18 dB exceed 32 bits.
        const int64_t y = (static_cast<int64_t>(gain) * mix[i]) >> 15;
        out[i] = static_cast<float>(stage.step(y)) * kSampleToFloat;
    }
    *this = stage;
}

void OutputStage::processPair(OutputStage& left, OutputStage& right, const int32_t* mixLeft, const int32_t* mixRight,
                              float* outLeft, float* outRight, int n, int32_t gain)
{
    OutputStage l = left;
    OutputStage r = right;
    for (int i = 0; i < n; ++i)
    {
        const int64_t yl = (static_cast<int64_t>(gain) * mixLeft[i]) >> 15;
        const int64_t yr = (static_cast<int64_t>(gain) * mixRight[i]) >> 15;
        outLeft[i] = static_cast<float>(l.step(yl)) * kSampleToFloat;
        outRight[i] = static_cast<float>(r.step(yr)) * kSampleToFloat;
    }
    left = l;
    right = r;
}

} // namespace qm
