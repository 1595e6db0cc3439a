/*
 * Routes the knob slider's mouse events. Popup-menu presses never drag. A single Alt click sets
 * the default as one host gesture. A double click goes to the owner's callback. Enter and exit
 * update the hover flag and notify the owner.
 */
#include "ui/controls/EntrySlider.h"

namespace qm::ui {

bool EntrySlider::isDefaultClick(juce::ModifierKeys mods, int clicks, bool defaultEnabled)
{
    // A single Alt click with default return enabled is a reset. Ctrl+Alt, or a second click,
    // falls through to the ordinary slider handling.
    return mods.isAltDown() && defaultEnabled && clicks == 1 && !mods.isCtrlDown();
}

void EntrySlider::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    if (isEnabled() && isDefaultClick(e.mods, e.getNumberOfClicks(), isDoubleClickReturnEnabled()))
    {
        // Drag notifications around the change make it one host gesture.
        const ScopedDragNotification gesture(*this);
        setValue(getDoubleClickReturnValue(), juce::sendNotificationSync);
        return;
    }
    // Anything that is not a reset, such as a plain or fine drag, gets the slider's normal press
    // handling.
    juce::Slider::mouseDown(e);
}

void EntrySlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        juce::Slider::mouseDrag(e);
}

void EntrySlider::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        juce::Slider::mouseUp(e);
}

void EntrySlider::mouseDoubleClick(const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void EntrySlider::mouseEnter(const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter(e);
    // Set after the base handler runs, so the owner's callback sees the new state.
    hovered = true;
    if (onHoverChange)
        onHoverChange();
}

void EntrySlider::mouseExit(const juce::MouseEvent& e)
{
    juce::Slider::mouseExit(e);
    hovered = false;
    if (onHoverChange)
        onHoverChange();
}

} // namespace qm::ui
