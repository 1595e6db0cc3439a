// Drop-down list of a choice parameter.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qm::ui {

class Choice : public juce::ComboBox
{
public:
    Choice(juce::AudioProcessorValueTreeState& tree, int index);
    ~Choice() override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Choice)
};

// The texts of a choice row, in order.
juce::StringArray choiceTexts(int row);

} // namespace qm::ui
