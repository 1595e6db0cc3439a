// MIDI learn in the editor: the right button on any parameter control opens
// a menu to learn or forget its controller, assigned controls name their
// controller in the tooltip, and a notice strip on the canvas says that the
// instrument waits for a controller or what a learned one overrides.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm {
class MidiLearn;
}

namespace qm::ui {

class MidiLearnMenu : public juce::Component, private juce::Timer
{
public:
    enum Item
    {
        learnItem = 1,
        forgetItem,
        stopItem
    };

    // Listens to the right button on every control of the canvas and lies on
    // it as the notice strip.
    MidiLearnMenu(MidiLearn& learn, juce::Component& canvas);
    ~MidiLearnMenu() override;

    juce::PopupMenu menuFor(int row) const;
    void choose(int row, int item);

    // Tooltips and the notice, after the assignments or the learning changed.
    void refresh();
    const juce::String& getNotice() const { return notice; }

    void paint(juce::Graphics& g) override;

    static constexpr int kRefreshHz = 10;
    static constexpr juce::uint32 kNoticeMs = 6000;

private:
    class RightButton : public juce::MouseListener
    {
    public:
        explicit RightButton(MidiLearnMenu& menu) : owner(menu) {}
        void mouseDown(const juce::MouseEvent& e) override;

    private:
        MidiLearnMenu& owner;
    };

    void timerCallback() override;
    void updateTooltips(juce::Component& parent);
    void showNotice(const juce::String& text);

    MidiLearn& learn;
    juce::Component& canvas;
    RightButton rightButton { *this };
    int shownRevision = -1;
    int shownNotices = 0;
    juce::String notice;
    juce::uint32 noticeShownAt = 0;
    bool waiting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiLearnMenu)
};

} // namespace qm::ui
