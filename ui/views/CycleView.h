// One cycle of the oscillator's or the sub oscillator's current wave.
#pragma once

#include "ui/views/ViewFrame.h"
#include "wavetables/WaveSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class CycleView : public juce::Component
{
public:
    CycleView(QuenmoraProcessor& processor, bool isSub);

    void paint(juce::Graphics& g) override;

    void setWave(int n) { wave = n; }
    int getWave() const { return wave; }
    bool isSubView() const { return isSub; }

    // Repaints only when something it shows changed since the last call;
    // true when it did.
    bool refresh();

    // Path of one cycle of wave n of the set in a view of these bounds.
    static juce::Path cyclePath(const qm::WaveSet& set, int n, juce::Rectangle<int> bounds);

private:
    int wave = 0;
    QuenmoraProcessor* processor;
    bool isSub;

    // The last drawn cycle, kept until the set, the wave or the size change.
    std::shared_ptr<const qm::WaveSet> pathSet;
    int pathWave = -1;
    juce::Rectangle<int> pathBounds;
    juce::Path path;
    ChangeWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CycleView)
};

} // namespace qm::ui
