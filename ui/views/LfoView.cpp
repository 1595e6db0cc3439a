/*
 * Draws two cycles of the LFO's shape across the view and prints its rate in hertz at the bottom
 * right. shapeValue gives a shape's level for a phase from 0 to 1, and shapePath samples it at 51
 * points per cycle. paint caches the path until the shape or the bounds change. refresh watches
 * both the shape and the rate, so a change of rate repaints only to update the caption.
 */
#include "ui/views/LfoView.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace qm::ui {

namespace {

constexpr float kCorner = 4.0f;
constexpr int kCycles = 2;
constexpr int kPointsPerCycle = 50; // even: the square's edge falls on a point
constexpr float kInsetX = 6.0f;
constexpr float kSwingOfHeight = 0.36f;
constexpr float kLineWidth = 1.4f;
constexpr double kSlowestHz = 0.09;
constexpr double kRateSpan = 266.66666; // fastest / slowest
constexpr double kMaxRate = 63.0;
constexpr float kCaptionFont = 10.0f;
constexpr int kCaptionInsetX = 5;
constexpr int kCaptionInsetY = 2;

enum Shape
{
    triangle = 0,
    sawDown = 1,
    sawUp = 2,
    square = 3
};

} // namespace

LfoView::LfoView(QuenmoraProcessor& owner) : processor(&owner) {}

float LfoView::shapeValue(int shape, float p)
{
    switch (shape)
    {
        // The triangle starts at -1 at phase 0, rises to +1 at 0.5 and falls back to -1; e.g.
        // phase 0.25 gives 0.
        case triangle: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case sawDown: return 1.0f - 2.0f * p;
        case sawUp: return 2.0f * p - 1.0f;
        // The square switches between 1 and 0, so it swings only above the centre line, unlike the
        // -1..1 range of the other shapes.
        case square: return p < 0.5f ? 1.0f : 0.0f;
        // An unknown shape number draws a flat line at the centre.
        default: return 0.0f;
    }
}

// The rate grows exponentially from kSlowestHz at 0 to about 24 Hz at 63; e.g. rate 31.5 gives
// 0.09 * sqrt(266.67), about 1.47 Hz.
double LfoView::rateHz(float rate) { return kSlowestHz * std::pow(kRateSpan, static_cast<double>(rate) / kMaxRate); }

juce::Path LfoView::shapePath(int shape, juce::Rectangle<int> bounds)
{
    const float x = static_cast<float>(bounds.getX());
    const float w = static_cast<float>(bounds.getWidth());
    const float h = static_cast<float>(bounds.getHeight());
    const float centre = static_cast<float>(bounds.getY()) + h / 2.0f;
    const auto point = [&](float t, float value) {
        // t runs from 0 to 1 across the width between the insets, and a value of 1 sits 0.36 of
        // the height above the centre.
        return juce::Point<float>(x + kInsetX + (w - 2.0f * kInsetX) * t, centre - value * kSwingOfHeight * h);
    };
    // Each cycle runs from phase 0 to phase 1 itself, so a jump back to the
    // start is a vertical edge between cycles and the last cycle ends at its
    // end, not at the next one's start.
    juce::Path p;
    for (int cycle = 0; cycle < kCycles; ++cycle)
        for (int i = 0; i <= kPointsPerCycle; ++i)
        {
            const float phase = static_cast<float>(i) / static_cast<float>(kPointsPerCycle);
            const float t = (static_cast<float>(cycle) + phase) / static_cast<float>(kCycles);
            // Only the very first point starts the subpath. At i = 0 of the second cycle the line
            // goes from the first cycle's end to the phase-0 level at the same x, t = 0.5.
            if (cycle == 0 && i == 0)
            {
                p.startNewSubPath(point(t, shapeValue(shape, phase)));
                continue;
            }
            // At mid-phase the square first goes to the upper level at the same x, so the drop to
            // 0 is vertical; in cycle 0, i = 25 lies at t = 0.25.
            if (shape == square && i == kPointsPerCycle / 2)
                p.lineTo(point(t, shapeValue(shape, 0.0f))); // the upper level up to the edge
            p.lineTo(point(t, shapeValue(shape, phase)));
        }
    return p;
}

bool LfoView::refresh()
{
    // The shape is read as a plain value and truncated to an integer before it is compared.
    const int shape = static_cast<int>(plainValue(processor->parameters, qm::param::lfoshp));
    const float rate = plainValue(processor->parameters, qm::param::lforate);
    if (!watch.update({ shape, ChangeWatch::key(rate) }))
        return false;
    repaint();
    return true;
}

void LfoView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    drawViewFrame(g, bounds, kCorner, Palette::outline);

    const int shape = static_cast<int>(plainValue(processor->parameters, qm::param::lfoshp));
    // The rate does not affect the path, so only a change of shape or bounds rebuilds it.
    if (shape != pathShape || bounds != pathBounds)
    {
        path = shapePath(shape, bounds);
        pathShape = shape;
        pathBounds = bounds;
    }
    g.setColour(Palette::accent);
    g.strokePath(path, juce::PathStrokeType(kLineWidth));

    const double hz = rateHz(plainValue(processor->parameters, qm::param::lforate));
    g.setColour(Palette::textDim);
    g.setFont(boldFont(kCaptionFont));
    // The rate is shown with two decimals; e.g. rate 0 prints "0.09 Hz".
    g.drawText(juce::String(hz, 2) + " Hz", bounds.reduced(kCaptionInsetX, kCaptionInsetY),
               juce::Justification::bottomRight, true);
}

} // namespace qm::ui
