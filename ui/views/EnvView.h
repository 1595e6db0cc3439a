// The three envelopes' shapes and, while voices sound, the live levels of
// envelopes 1 and 2.
#pragma once

#include "ui/views/ViewFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class EnvView : public juce::Component
{
public:
    explicit EnvView(QuenmoraProcessor& processor);

    void paint(juce::Graphics& g) override;

    // Repaints only when something it shows changed since the last call;
    // true when it did.
    bool refresh();

private:
    std::array<float, 10> shapeParameters() const;

    QuenmoraProcessor* processor;

    // The three curves, kept until a shape parameter or the size changes.
    std::array<float, 10> curveKey {};
    juce::Rectangle<int> curveBounds;
    std::array<juce::Path, 3> curves;
    bool curvesValid = false;
    ChangeWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnvView)
};

} // namespace qm::ui
