/*
 * Chooses what the wave, cycle and filter displays show. While a voice sounds, the values come
 * from the engine's published oscillator position, sub position and cutoff; otherwise the wave
 * parameters stand in, and no live wave or cutoff is shown. liveDisplayValues gathers the values
 * and applyLiveDisplayValues hands them on.
 */
#include "ui/views/LiveDisplays.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/views/CycleView.h"
#include "ui/views/FilterView.h"
#include "ui/views/WaveView.h"

namespace qm::ui {

namespace {
constexpr int kWaveMask = 63;
constexpr int kPositionFractionBits = 8;  // positions are in 1/256 wave
constexpr float kCutoffFraction = 256.0f; // cutoff values are in 1/256 step
constexpr int kSubDirect = 2;
constexpr int kSubEnv3 = 3;
} // namespace

int subWaveFor(int oscWave, int subParameter, int subMode)
{
    // Example: oscillator wave 60 with sub parameter 10 in an offset mode gives 70, which the
    // clamp brings down to 63.
    const int wave = (subMode == kSubDirect || subMode == kSubEnv3) ? subParameter : oscWave + subParameter;
    return juce::jlimit(0, kWaveMask, wave);
}

LiveDisplayValues liveDisplayValues(QuenmoraProcessor& processor)
{
    LiveDisplayValues v;
    const auto& display = processor.engine.display;
    if (processor.engine.getActiveVoices() > 0)
    {
        // Positions carry 8 fraction bits, so 6784 shifts down to wave 26; the mask keeps the wave
        // in 0..63.
        v.livePos = (display.oscPos.load(std::memory_order_relaxed) >> kPositionFractionBits) & kWaveMask;
        v.oscWave = v.livePos;
        v.subWave = (display.subPos.load(std::memory_order_relaxed) >> kPositionFractionBits) & kWaveMask;
        // Cutoff values are divided into steps, so 25600 becomes 100.
        v.liveCutoff = static_cast<float>(display.cutoffValue.load(std::memory_order_relaxed)) / kCutoffFraction;
        return v;
    }
    auto& tree = processor.parameters;
    const int osc = static_cast<int>(plainValue(tree, qm::param::wavosc));
    const int sub = static_cast<int>(plainValue(tree, qm::param::wavsub));
    const int mode = static_cast<int>(plainValue(tree, qm::param::submode));
    v.livePos = -1;
    v.oscWave = osc;
    v.subWave = subWaveFor(osc, sub, mode);
    v.liveCutoff = FilterView::kNoLiveCutoff;
    return v;
}

void applyLiveDisplayValues(const LiveDisplayValues& values, WaveView* wave, CycleView* osc, CycleView* sub,
                            FilterView* filter)
{
    if (wave != nullptr)
        wave->setLivePos(values.livePos);
    if (osc != nullptr)
        osc->setWave(values.oscWave);
    if (sub != nullptr)
        sub->setWave(values.subWave);
    if (filter != nullptr)
        filter->setLiveCutoff(values.liveCutoff);
}

} // namespace qm::ui
