// How editor components reach a row of the parameter set through the
// processor's parameter tree. Every edit made here is a host gesture.
#pragma once

#include "params/ParamDefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qm::ui {

const qm::ParamDef& rowDef(int row);

// The tree's parameter of a row, or null for a row outside the table.
juce::RangedAudioParameter* parameterOf(juce::AudioProcessorValueTreeState& tree, int row);

// Plain (not normalised) current value of a row; 0 when the row is missing.
float plainValue(juce::AudioProcessorValueTreeState& tree, int row);

// Sets a plain value inside an already open change gesture.
void setPlainValue(juce::RangedAudioParameter& parameter, float plain);

// A whole gesture: begin, set the plain value with host notification, end.
void setPlainValueAsGesture(juce::RangedAudioParameter& parameter, float plain);

// Marks a control as the editor's view of a row, for what works on every
// control alike (the MIDI learn menu and tooltips).
void markParameterRow(juce::Component& control, int row);
// The row a control is marked with, -1 when it is not marked itself.
int markedParameterRow(const juce::Component& control);
// The row of a marked control or of the marked control it lies in; -1 for none.
int parameterRowAt(const juce::Component* component);

} // namespace qm::ui
