// Titled background of an editor section. Draws only; clicks pass through to
// the controls placed over it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::ui {

class Panel : public juce::Component
{
public:
    explicit Panel(const juce::String& title);

    void paint(juce::Graphics& g) override;

    const juce::String& getTitle() const { return title; }

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Panel)
};

} // namespace qm::ui
