// The options page's tuning block: the loaded scale and keyboard map by file
// name and description, buttons that load them from files and reset to
// twelve equal, and why the last file was refused.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qm {
class InstanceTuning;
}

namespace qm::ui {

class TuningSection : public juce::Component
{
public:
    static constexpr int kHeight = 112;

    explicit TuningSection(InstanceTuning& tuning);

    void resized() override;
    void paint(juce::Graphics& g) override;

    // Shows the tuning as it is now (another thread may have restored it).
    void refresh();

    // What a file gave: empty on success, else the refusal, shown on the page.
    void showResult(const juce::String& problem);

    juce::TextButton& getScaleButton() { return scaleButton; }
    juce::TextButton& getMapButton() { return mapButton; }
    juce::TextButton& getResetButton() { return resetButton; }
    const juce::String& getScaleLine() const { return scaleLine; }
    const juce::String& getMapLine() const { return mapLine; }
    const juce::String& getProblem() const { return problem; }

private:
    void choose(bool scale);

    InstanceTuning& tuning;
    juce::TextButton scaleButton { "LOAD SCALE" };
    juce::TextButton mapButton { "LOAD MAP" };
    juce::TextButton resetButton { "TWELVE EQUAL" };
    std::unique_ptr<juce::FileChooser> chooser;
    juce::String scaleLine, mapLine, problem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TuningSection)
};

} // namespace qm::ui
