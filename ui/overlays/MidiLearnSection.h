// The options page's list of learned controllers: each controller with the
// parameter it moves, forgetting the selected one or all of them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm {
class MidiLearn;
}

namespace qm::ui {

class MidiLearnSection : public juce::Component, private juce::ListBoxModel, private juce::Timer
{
public:
    explicit MidiLearnSection(MidiLearn& learn);
    ~MidiLearnSection() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    // Reads the assignments again (the page polls while it is shown).
    void refresh();

    // The text of a list line: "CC 74   Cutoff".
    juce::StringArray lines() const;

    juce::ListBox& getList() { return list; }
    juce::TextButton& getForgetButton() { return forgetButton; }
    juce::TextButton& getForgetAllButton() { return forgetAllButton; }

    static constexpr int kPreferredHeight = 128;

private:
    int getNumRows() override;
    void paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void timerCallback() override;
    void forgetSelected();

    MidiLearn& learn;
    juce::ListBox list;
    juce::TextButton forgetButton { "FORGET" };
    juce::TextButton forgetAllButton { "FORGET ALL" };
    std::vector<std::pair<int, int>> shown; // controller, row
    int shownRevision = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiLearnSection)
};

} // namespace qm::ui
