// The knob's slider: Alt+click returns to the default, a double-click asks
// the owner for a typed value instead of the slider's own reset.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qmui {

class EntrySlider : public juce::Slider
{
public:
    EntrySlider() = default;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // Whether a press with these modifiers and click count is a reset to the
    // default. Ctrl+Alt is the fine drag, not a reset.
    static bool isDefaultClick(juce::ModifierKeys mods, int clicks, bool defaultEnabled);

    std::function<void()> onDoubleClick;
};

} // namespace qmui
