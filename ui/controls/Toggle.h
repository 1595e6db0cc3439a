// On/off switch of a boolean parameter, drawn by the look as a lamp pill.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qm::ui {

class Toggle : public juce::ToggleButton
{
public:
    Toggle(juce::AudioProcessorValueTreeState& tree, int index, const juce::String& buttonText);
    ~Toggle() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Toggle)
};

} // namespace qm::ui
