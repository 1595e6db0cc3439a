#include "ui/controls/Keyboard.h"

namespace qmui {

Keyboard::Keyboard(juce::MidiKeyboardState& keyboardState)
    : keys(keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    addAndMakeVisible(keys);
}

void Keyboard::applyPanelSetup()
{
    using Board = juce::MidiKeyboardComponent; // its colour ids
    keys.setVelocity(kVelocity, true);
    keys.setKeyWidth(kKeyWidth);
    keys.setAvailableRange(0, 127);
    keys.setLowestVisibleKey(kLowestVisibleKey);
    keys.setColour(Board::whiteNoteColourId, juce::Colour(0xffe9f4ff));
    keys.setColour(Board::blackNoteColourId, juce::Colour(0xff0b1d3d));
    keys.setColour(Board::keySeparatorLineColourId, juce::Colour(0xff6e8fbf));
    keys.setColour(Board::mouseOverKeyOverlayColourId, juce::Colour(0x6638d4ff));
    keys.setColour(Board::keyDownOverlayColourId, juce::Colour(0xcc38d4ff));
    keys.setColour(Board::shadowColourId, juce::Colour(0x44000000));
    keys.setColour(Board::upDownButtonBackgroundColourId, juce::Colour(0xff163a70));
    keys.setColour(Board::upDownButtonArrowColourId, juce::Colour(0xffd4ecff));
}

void Keyboard::resized() { keys.setBounds(getLocalBounds()); }

} // namespace qmui
