/*
 * Builds a combo box for a choice row. Its items come from the row's choice text, an attachment
 * binds it to the parameter by id, and the row mark lets shared handlers find it.
 */
#include "ui/controls/Choice.h"

#include "ui/controls/ParameterAccess.h"

namespace qm::ui {

// Split on "|" with no quote characters, so "Saw|Square" gives two items.
juce::StringArray choiceTexts(int row) { return juce::StringArray::fromTokens(rowDef(row).choices, "|", ""); }

Choice::Choice(juce::AudioProcessorValueTreeState& tree, int index)
{
    const qm::ParamDef& def = rowDef(index);
    addItemList(choiceTexts(index), 1); // item index i is choice i
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(tree, def.id, *this);
    setTooltip(def.name);
    markParameterRow(*this, index);
}

Choice::~Choice() { attachment.reset(); }

} // namespace qm::ui
