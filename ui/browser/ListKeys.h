// Hands the keys that move through a list (Up, Down, Page Up, Page Down,
// Return) typed in a search field on to the list the field filters, so one
// can type, pick and load without leaving the field.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::ui {

class ListKeys : public juce::KeyListener
{
public:
    explicit ListKeys(juce::ListBox& listToDrive) : list(listToDrive) {}

    bool keyPressed(const juce::KeyPress& key, juce::Component*) override
    {
        return isListKey(key) && list.keyPressed(key);
    }

    static bool isListKey(const juce::KeyPress& key)
    {
        if (key.getModifiers().isAnyModifierKeyDown())
            return false;
        for (const int code : { juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::pageUpKey,
                                juce::KeyPress::pageDownKey, juce::KeyPress::returnKey })
            if (key.getKeyCode() == code)
                return true;
        return false;
    }

private:
    juce::ListBox& list;
};

} // namespace qm::ui
