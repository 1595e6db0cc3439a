// The shape of an envelope as the envelope display draws it: segment widths
// grow with the logarithm of the segment times.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm::ui {

struct EnvelopeSettings
{
    float attack = 0.0f; // raw parameter values 0..63
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;
    bool attackDecayOnly = false; // envelope 3: no sustain and release
};

struct EnvelopeWidths
{
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 0.0;
    double release = 0.0;
    double total() const;
};

EnvelopeWidths envelopeWidths(const EnvelopeSettings& settings);

// The curve inside a view of these bounds, on a time axis whose full width
// is timeSpan (in the units of EnvelopeWidths; the curve's own total when
// smaller), so that curves drawn together share one axis.
juce::Path envelopeCurve(const EnvelopeSettings& settings, juce::Rectangle<int> bounds, double timeSpan = 0.0);

} // namespace qm::ui
