// A row of segments, one per choice, that selects a choice parameter by
// click. Repaints itself when the parameter changes from anywhere.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::ui {

class Segmented : public juce::Component,
                  public juce::SettableTooltipClient,
                  private juce::AudioProcessorValueTreeState::Listener,
                  private juce::AsyncUpdater
{
public:
    // Shows texts, or the parameter's own choice texts when texts is empty.
    Segmented(juce::AudioProcessorValueTreeState& tree, int index, const juce::StringArray& texts);
    ~Segmented() override;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

    // Segment under x for a selector of this width with n segments.
    static int segmentAt(int x, int width, int n);

    int selectedSegment() const;
    const juce::StringArray& getTexts() const { return texts; }

private:
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    juce::AudioProcessorValueTreeState* tree;
    int paramIndex;
    juce::StringArray texts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Segmented)
};

} // namespace qm::ui
