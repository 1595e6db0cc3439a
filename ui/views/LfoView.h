// Two cycles of the LFO's shape and its rate in hertz.
#pragma once

#include "ui/views/ViewFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class LfoView : public juce::Component
{
public:
    explicit LfoView(QuenmoraProcessor& processor);

    void paint(juce::Graphics& g) override;
    // Repaints only when something it shows changed since the last call;
    // true when it did.
    bool refresh();

    // LFO value -1..1 of a shape at phase 0..1.
    static float shapeValue(int shape, float phase);
    // LFO frequency in hertz for a rate parameter value.
    static double rateHz(float rate);
    static juce::Path shapePath(int shape, juce::Rectangle<int> bounds);

private:
    QuenmoraProcessor* processor;
    int pathShape = -1;
    juce::Rectangle<int> pathBounds;
    juce::Path path;
    ChangeWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LfoView)
};

} // namespace qm::ui
