// The filter's magnitude response for the cutoff parameter and, while a voice
// sounds, for the live (modulated) cutoff.
#pragma once

#include "ui/views/ViewFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class FilterView : public juce::Component
{
public:
    explicit FilterView(QuenmoraProcessor& processor);

    void paint(juce::Graphics& g) override;

    // Live cutoff in cutoff steps, or below -999 for none.
    void setLiveCutoff(float cutoff) { liveCutoff = cutoff; }
    float getLiveCutoff() const { return liveCutoff; }
    // Repaints only when something it shows changed since the last call;
    // true when it did.
    bool refresh();

    static constexpr float kNoLiveCutoff = -1000.0f;

private:
    struct Settings
    {
        int model = 0;
        bool analog = false;
        int slope = 0;
        float cutoff = 0.0f;
        float emphasis = 0.0f;
        bool operator==(const Settings& o) const
        {
            return model == o.model && analog == o.analog && slope == o.slope && cutoff == o.cutoff
                && emphasis == o.emphasis;
        }
    };
    Settings readSettings() const;

    float liveCutoff = kNoLiveCutoff;
    QuenmoraProcessor* processor;

    // Curves, recomputed only when their inputs or the size change.
    Settings curveSettings;
    juce::Rectangle<int> curveBounds;
    bool curveValid = false;
    juce::Path curve;
    juce::Path area;
    Settings liveSettings;
    float liveCurveCutoff = kNoLiveCutoff;
    juce::Rectangle<int> liveBounds;
    juce::Path liveCurve;
    ChangeWatch watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterView)
};

} // namespace qm::ui
