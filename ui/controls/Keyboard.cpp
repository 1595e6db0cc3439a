#include "ui/controls/Keyboard.h"

namespace qmui {

Keyboard::Keyboard(juce::MidiKeyboardState& keyboardState)
    : juce::MidiKeyboardComponent(keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
}

void Keyboard::applyPanelSetup()
{
    setVelocity(kVelocity, true);
    setKeyWidth(kKeyWidth);
    setAvailableRange(0, 127);
    setLowestVisibleKey(kLowestVisibleKey);
    setColour(whiteNoteColourId, juce::Colour(0xffe9f4ff));
    setColour(blackNoteColourId, juce::Colour(0xff0b1d3d));
    setColour(keySeparatorLineColourId, juce::Colour(0xff6e8fbf));
    setColour(mouseOverKeyOverlayColourId, juce::Colour(0x6638d4ff));
    setColour(keyDownOverlayColourId, juce::Colour(0xcc38d4ff));
    setColour(shadowColourId, juce::Colour(0x44000000));
    setColour(upDownButtonBackgroundColourId, juce::Colour(0xff163a70));
    setColour(upDownButtonArrowColourId, juce::Colour(0xffd4ecff));
}

} // namespace qmui
