// The knob's slider: Alt+click returns to the default, a double-click asks
// the owner for a typed value instead of the slider's own reset, and the
// slider tells its owner when the mouse comes and goes (from the events
// themselves, so synthetic events of the offscreen pictures count too).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qm::ui {

class EntrySlider : public juce::Slider
{
public:
    EntrySlider() = default;

    // The right button is the editor's menu: no drag, no reset.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    // Hovered, pressed or dragged: when a caption shows the value.
    bool isHoveredOrDragged() const { return hovered || isMouseButtonDown(); }

    // Whether a press with these modifiers and click count is a reset to the
    // default. Ctrl+Alt is the fine drag, not a reset.
    static bool isDefaultClick(juce::ModifierKeys mods, int clicks, bool defaultEnabled);

    std::function<void()> onDoubleClick;
    std::function<void()> onHoverChange;

private:
    bool hovered = false;
};

} // namespace qm::ui
