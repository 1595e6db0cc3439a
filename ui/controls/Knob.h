// A rotary knob bound to one parameter row, with a caption under it that
// shows the value while the knob is hovered or dragged.
#pragma once

#include "ui/controls/EntrySlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace qm::ui {

class Knob : public juce::Component, private juce::Slider::Listener
{
public:
    Knob(juce::AudioProcessorValueTreeState& tree, int index, const juce::String& label, bool small);
    ~Knob() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The editor's drag feel: no value pop-up, a fixed drag distance for the
    // whole range.
    void useEditorDragFeel();

    // Opens the modal dialog for a typed value.
    void openValueEntry();
    // What the dialog does with its text on OK: read, clamp, set.
    void applyTypedValue(const juce::String& text);

    bool showsValue() const;
    juce::String captionText() const;

    EntrySlider& getSlider() { return slider; }
    int getParamIndex() const { return paramIndex; }
    bool isSmall() const { return small; }

    static constexpr int kDragPixelsForFullRange = 220;

private:
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;
    int captionHeight() const;

    EntrySlider slider;
    int paramIndex;
    juce::String label;
    bool small;
    bool dragging = false;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::AudioProcessorValueTreeState* tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Knob)
};

} // namespace qm::ui
