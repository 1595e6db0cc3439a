// The wave display: all 64 waves of the current wavetable as a stacked plot
// with the chosen, sub, live and hovered waves highlighted. Clicking,
// dragging and the mouse wheel choose the oscillator's wave.
#pragma once

#include "ui/views/ViewFrame.h"
#include "ui/views/WavePlotCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class WaveView : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit WaveView(QuenmoraProcessor& processor);
    ~WaveView() override;

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // The wave the oscillator is playing, or -1 with no sounding voice.
    void setLivePos(int wave) { livePos = wave; }
    int getLivePos() const { return livePos; }
    int getHoverPos() const { return hoverPos; }

    // Repaints only when something it shows changed since the last call;
    // true when it did.
    bool refresh();

    // Chosen wave, sub wave (-1 when the sub oscillator is off).
    int chosenWave() const;
    int subWave() const;

    const WavePlotCache& getPlotCache() const { return plot; }

private:
    void chooseWaveAt(float x);

    QuenmoraProcessor* processor;
    int livePos = -1;
    int hoverPos = -1;
    bool gestureOpen = false;
    WavePlotCache plot;
    ChangeWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveView)
};

// Suffix of a hovered wave's caption: the fixed waves at the top are named.
juce::String fixedWaveSuffix(int wave);

} // namespace qm::ui
