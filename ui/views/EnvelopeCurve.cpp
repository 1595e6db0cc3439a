/*
 * Turns envelope parameter values into a drawable shape. Each segment's width is the logarithm of
 * one plus its scaled table time, so long times are compressed. The curve is a straight attack
 * rise, an exponential decay toward the sustain level, a fixed-width sustain and an exponential
 * release. envelopeWidths supplies the widths that envelopeCurve scales to the view, and a caller
 * can pass a shared span so that several curves use one axis.
 */
#include "ui/views/EnvelopeCurve.h"

#include "engine/voice/RateTables.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

namespace {

constexpr double kTimeTableRate = 88200.0;
constexpr double kAttackScale = 1.65 * 40.0;
constexpr double kDecayScale = 3.7 * 40.0 / 2.6;
constexpr double kSustainWidth = 1.2;
constexpr double kDecayCurve = 3.7; // exponent of the drawn decay and release
constexpr int kCurvePoints = 20;
constexpr float kInsetX = 6.0f;
constexpr float kBottomInset = 7.0f;
constexpr float kVerticalReserve = 14.0f;
constexpr float kMaxLevel = 63.0f;

// Truncates toward zero, then clamps to 0..63; e.g. 70.9 gives 63 and -2.5 gives 0.
double tableIndex(float value) { return static_cast<double>(std::clamp(static_cast<int>(value), 0, 63)); }

} // namespace

// Floored at 1, so a curve whose widths are all zero still divides by a positive total.
double EnvelopeWidths::total() const { return std::max(attack + decay + sustain + release, 1.0); }

EnvelopeWidths envelopeWidths(const EnvelopeSettings& s)
{
    EnvelopeWidths w;
    w.attack = std::log(1.0 + qm::attackTimeSamples(tableIndex(s.attack)) / kTimeTableRate * kAttackScale);
    w.decay = std::log(1.0 + qm::decayTimeSamples(tableIndex(s.decay)) / kTimeTableRate * kDecayScale);
    // For attack-and-decay-only envelopes, sustain and release keep zero width.
    if (!s.attackDecayOnly)
    {
        w.sustain = kSustainWidth;
        w.release = std::log(1.0 + qm::decayTimeSamples(tableIndex(s.release)) / kTimeTableRate * kDecayScale);
    }
    return w;
}

juce::Path envelopeCurve(const EnvelopeSettings& s, juce::Rectangle<int> bounds, double timeSpan)
{
    const EnvelopeWidths widths = envelopeWidths(s);
    // The curve's own total wins when it is larger than timeSpan, so with the default of 0 the
    // curve fills the width by itself.
    const double total = std::max(widths.total(), timeSpan);
    // Sustain 63 sits at the top and 0 at the bottom; an attack-and-decay-only curve decays toward
    // the bottom.
    const float level = s.attackDecayOnly ? 0.0f : s.sustain / kMaxLevel;

    const float x0 = static_cast<float>(bounds.getX()) + kInsetX;
    const float areaWidth = static_cast<float>(bounds.getWidth()) - 2.0f * kInsetX;
    const float bottom = static_cast<float>(bounds.getBottom()) - kBottomInset;
    const float height = static_cast<float>(bounds.getHeight()) - kVerticalReserve;
    const auto span = [&](double width) { return static_cast<float>(areaWidth * width / total); };

    juce::Path p;
    p.startNewSubPath(x0, bottom);
    const float x1 = x0 + span(widths.attack);
    p.lineTo(x1, bottom - height);
    const float decayWidth = span(widths.decay);
    for (int i = 1; i <= kCurvePoints; ++i)
    {
        const float t = static_cast<float>(i) / kCurvePoints;
        // The decay falls from full height toward the level as exp(-3.7 t). At t = 1 about 2.5% of
        // the gap above the level remains, so the sustain line that follows starts with a small
        // step down.
        const float y = std::exp(static_cast<float>(-kDecayCurve) * t) * (1.0f - level) + level;
        p.lineTo(x1 + t * decayWidth, bottom - y * height);
    }
    if (!s.attackDecayOnly)
    {
        const float x2 = x1 + decayWidth + span(widths.sustain);
        p.lineTo(x2, bottom - level * height);
        const float releaseWidth = span(widths.release);
        for (int i = 1; i <= kCurvePoints; ++i)
        {
            const float t = static_cast<float>(i) / kCurvePoints;
            // The release falls from the sustain level toward zero in the same way and ends about
            // 2.5% of that level above the bottom.
            p.lineTo(x2 + t * releaseWidth, bottom - std::exp(static_cast<float>(-kDecayCurve) * t) * level * height);
        }
    }
    return p;
}

} // namespace qm::ui
