/*
 * Maps parameter table rows to the tree's parameters and current values. It also tags components
 * with their row in a component property, so a control, or any component inside it, can be traced
 * back to a row.
 */
#include "ui/controls/ParameterAccess.h"

namespace qm::ui {

namespace {
const juce::Identifier kRowProperty { "qmParameterRow" };
} // namespace

const qm::ParamDef& rowDef(int row)
{
    // Only debug builds check the row; release builds index the table directly.
    jassert(row >= 0 && row < qm::kNumParams);
    return qm::paramDefs[row];
}

juce::RangedAudioParameter* parameterOf(juce::AudioProcessorValueTreeState& tree, int row)
{
    // Unlike rowDef, this returns null for an out-of-range row instead of asserting.
    if (row < 0 || row >= qm::kNumParams)
        return nullptr;
    return tree.getParameter(qm::paramDefs[row].id);
}

float plainValue(juce::AudioProcessorValueTreeState& tree, int row)
{
    if (row < 0 || row >= qm::kNumParams)
        return 0.0f;
    const auto* raw = tree.getRawParameterValue(qm::paramDefs[row].id);
    // A relaxed atomic read; an id the tree does not know gives 0.
    return raw != nullptr ? raw->load(std::memory_order_relaxed) : 0.0f;
}

void setPlainValue(juce::RangedAudioParameter& parameter, float plain)
{
    // The plain value is mapped into 0..1 through the parameter's own range before it is set.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plain));
}

void setPlainValueAsGesture(juce::RangedAudioParameter& parameter, float plain)
{
    parameter.beginChangeGesture();
    setPlainValue(parameter, plain);
    parameter.endChangeGesture();
}

void markParameterRow(juce::Component& control, int row) { control.getProperties().set(kRowProperty, row); }

int markedParameterRow(const juce::Component& control)
{
    const auto* row = control.getProperties().getVarPointer(kRowProperty);
    // A control without the property reads as -1.
    return row != nullptr ? static_cast<int>(*row) : -1;
}

int parameterRowAt(const juce::Component* component)
{
    // Walks up the parents and returns the first marked one, so a component inside a marked slider
    // reports the slider's row.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (const int row = markedParameterRow(*c); row >= 0)
            return row;
    return -1;
}

} // namespace qm::ui
