// What the displays show of the sounding voices, taken from the engine's
// published values: the live wave, the waves of the cycle views and the live
// cutoff. With no voice sounding they follow the parameters instead.
#pragma once

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class WaveView;
class CycleView;
class FilterView;

struct LiveDisplayValues
{
    int livePos = -1;     // wave the oscillator plays, -1 with no voice
    int oscWave = 0;      // wave of the oscillator's cycle view
    int subWave = 0;      // wave of the sub oscillator's cycle view
    float liveCutoff = 0; // cutoff steps, or the filter view's "none"
};

LiveDisplayValues liveDisplayValues(QuenmoraProcessor& processor);

// The sub oscillator's wave for the oscillator's wave, the sub wave parameter
// and the sub mode: the parameter itself in the direct and envelope modes,
// otherwise an offset from the oscillator's wave; always 0..63.
int subWaveFor(int oscWave, int subParameter, int subMode);

// Hands the values to whichever of the displays exist (null pointers are skipped).
void applyLiveDisplayValues(const LiveDisplayValues& values, WaveView* wave, CycleView* osc, CycleView* sub,
                            FilterView* filter);

} // namespace qm::ui
