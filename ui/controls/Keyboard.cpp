#include "ui/controls/Keyboard.h"

#include "ui/look/Palette.h"

namespace qm::ui {

Keyboard::Keyboard(ScreenKeyboard& screenKeyboard)
    : screen(screenKeyboard)
    , keys(screenKeyboard.state(), juce::MidiKeyboardComponent::horizontalKeyboard)
{
    addAndMakeVisible(keys);
    startTimerHz(kPlayedKeysHz);
}

void Keyboard::applyPanelSetup()
{
    using Board = juce::MidiKeyboardComponent; // its colour ids
    keys.setVelocity(kVelocity, true);
    keys.setKeyWidth(kKeyWidth);
    keys.setAvailableRange(0, 127);
    keys.setLowestVisibleKey(kLowestVisibleKey);
    // The keys' own ivory, ebony and shadow, and the blue of the editor's
    // buttons on the scroll buttons; the rest is the palette's.
    keys.setColour(Board::whiteNoteColourId, juce::Colour(0xffe9f4ff));
    keys.setColour(Board::blackNoteColourId, juce::Colour(0xff0b1d3d));
    keys.setColour(Board::shadowColourId, juce::Colour(0x44000000));
    keys.setColour(Board::upDownButtonBackgroundColourId, juce::Colour(0xff163a70));
    keys.setColour(Board::keySeparatorLineColourId, Palette::textDim);
    keys.setColour(Board::mouseOverKeyOverlayColourId, Palette::accent.withAlpha(static_cast<juce::uint8>(0x66)));
    keys.setColour(Board::keyDownOverlayColourId, Palette::accent.withAlpha(static_cast<juce::uint8>(0xcc)));
    keys.setColour(Board::upDownButtonArrowColourId, Palette::text);
}

void Keyboard::resized() { keys.setBounds(getLocalBounds()); }

} // namespace qm::ui
