#include "ui/controls/Toggle.h"

#include "ui/controls/ParameterAccess.h"

namespace qm::ui {

Toggle::Toggle(juce::AudioProcessorValueTreeState& tree, int index, const juce::String& buttonText)
    : juce::ToggleButton(buttonText)
{
    const qm::ParamDef& def = rowDef(index);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(tree, def.id, *this);
    setTooltip(def.name);
}

Toggle::~Toggle() { attachment.reset(); }

} // namespace qm::ui
