#include "ui/controls/Toggle.h"

#include "ui/controls/ParameterAccess.h"

namespace qm::ui {

Toggle::Toggle(juce::AudioProcessorValueTreeState& tree, int index, const juce::String& buttonText)
    : juce::ToggleButton(buttonText)
{
    const qm::ParamDef& def = rowDef(index);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(tree, def.id, *this);
    setTooltip(def.name);
    markParameterRow(*this, index);
}

// The right button opens the MIDI learn menu and leaves the switch alone.
void Toggle::mouseDown(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        juce::ToggleButton::mouseDown(e);
}

void Toggle::mouseUp(const juce::MouseEvent& e)
{
    if (!e.mods.isPopupMenu())
        juce::ToggleButton::mouseUp(e);
}

Toggle::~Toggle() { attachment.reset(); }

} // namespace qm::ui
