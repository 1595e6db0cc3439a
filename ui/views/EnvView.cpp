/*
 * Draws the shapes of the three envelopes on one shared time axis, each with its own colour and a
 * right-aligned caption. While any voice is active it also draws level bars for envelopes 1 and 2.
 * refresh reads the ten shape values and, only when voices are active, the two live levels, and it
 * repaints when any of them differ from its last call. paint rebuilds the curves only when the
 * shape values or the bounds change, but it reads the levels fresh on every paint.
 */
#include "ui/views/EnvView.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Palette.h"
#include "ui/views/EnvelopeCurve.h"

namespace qm::ui {

namespace {

constexpr float kCorner = 5.0f;
constexpr float kGlowAlpha = 0.18f;
constexpr float kGlowWidth = 4.0f;
constexpr float kLineWidth = 1.5f;

// Captions: right-aligned, each further left by padding with spaces.
constexpr float kCaptionFont = 10.0f;
constexpr int kCaptionInsetX = 6;
constexpr int kCaptionInsetY = 2;
// The trim narrows each caption's box from the right, which adds to the shift that the trailing
// spaces already give.
constexpr int kEnv2CaptionTrim = 30;
constexpr int kEnv3CaptionTrim = 60;

// Live level bars at the right edge.
constexpr float kFullLevel = 32768.0f;
constexpr float kLevelReserve = 12.0f;
constexpr float kLevelBottom = 6.0f;
constexpr float kBar1FromRight = 14.0f;
constexpr float kBar2FromRight = 9.0f;
constexpr float kBarWidth = 3.0f;

// Order of the shape parameters in the cached key.
constexpr std::array<int, 10> kShapeRows { qm::param::e3a, qm::param::e3d, qm::param::e1a, qm::param::e1d,
                                           qm::param::e1s, qm::param::e1r, qm::param::e2a, qm::param::e2d,
                                           qm::param::e2s, qm::param::e2r };

} // namespace

EnvView::EnvView(QuenmoraProcessor& owner) : processor(&owner) {}

std::array<float, 10> EnvView::shapeParameters() const
{
    // Values follow kShapeRows: envelope 3's attack and decay come first, then envelope 1's four
    // values, then envelope 2's.
    std::array<float, 10> values {};
    for (size_t i = 0; i < kShapeRows.size(); ++i)
        values[i] = plainValue(processor->parameters, kShapeRows[i]);
    return values;
}

bool EnvView::refresh()
{
    const auto p = shapeParameters();
    // With no voice sounding, both levels become -1, so levels left over from the last notes cause
    // no repaints.
    const bool live = processor->engine.getActiveVoices() > 0;
    const int level1 = live ? processor->engine.display.env1Level.load(std::memory_order_relaxed) : -1;
    const int level2 = live ? processor->engine.display.env2Level.load(std::memory_order_relaxed) : -1;
    // There are twelve keys, the ten shape values followed by the two levels; a change in any of
    // them repaints.
    if (!watch.update({ ChangeWatch::key(p[0]), ChangeWatch::key(p[1]), ChangeWatch::key(p[2]), ChangeWatch::key(p[3]),
                        ChangeWatch::key(p[4]), ChangeWatch::key(p[5]), ChangeWatch::key(p[6]), ChangeWatch::key(p[7]),
                        ChangeWatch::key(p[8]), ChangeWatch::key(p[9]), level1, level2 }))
        return false;
    repaint();
    return true;
}

void EnvView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    drawViewFrame(g, bounds, kCorner, Palette::outline);

    const auto p = shapeParameters();
    // curvesValid forces the first build, because the zero-filled curveKey and the empty bounds
    // could otherwise match.
    if (!curvesValid || p != curveKey || bounds != curveBounds)
    {
        // Envelope 3 takes only attack and decay, with attackDecayOnly set; envelopes 1 and 2 take
        // their four values in kShapeRows order.
        const std::array<EnvelopeSettings, 3> settings { EnvelopeSettings { p[0], p[1], 0.0f, 0.0f, true },
                                                         EnvelopeSettings { p[2], p[3], p[4], p[5], false },
                                                         EnvelopeSettings { p[6], p[7], p[8], p[9], false } };
        // One time axis for all three: the longest fills the width.
        double span = 0.0;
        // span is the largest total of the three, each at least 1, so the longest envelope fills
        // the width and the shorter ones end early.
        for (const auto& s : settings)
            span = std::max(span, envelopeWidths(s).total());
        for (size_t i = 0; i < curves.size(); ++i)
            curves[i] = envelopeCurve(settings[i], bounds, span);
        curveKey = p;
        curveBounds = bounds;
        curvesValid = true;
    }
    // Colours go by curve index: envelope 3 is orange, envelope 1 accent light and envelope 2
    // accent, matching the captions below.
    const std::array<juce::Colour, 3> colours { Palette::orange, Palette::accentLight, Palette::accent };
    for (size_t i = 0; i < curves.size(); ++i)
    {
        g.setColour(colours[i].withAlpha(kGlowAlpha));
        g.strokePath(curves[i], juce::PathStrokeType(kGlowWidth));
        g.setColour(colours[i]);
        g.strokePath(curves[i], juce::PathStrokeType(kLineWidth));
    }

    g.setFont(boldFont(kCaptionFont));
    const auto caption = [&](const juce::String& text, juce::Colour colour, int trim) {
        g.setColour(colour);
        // Sizes are floored at 0, so a view narrower than the insets plus the trim passes no
        // negative width.
        g.drawText(text, kCaptionInsetX, kCaptionInsetY, std::max(0, w - 2 * kCaptionInsetX - trim),
                   std::max(0, h - 2 * kCaptionInsetY), juce::Justification::topRight, true);
    };
    caption("ENV1", Palette::accentLight, 0);
    caption("ENV2      ", Palette::accent, kEnv2CaptionTrim);
    caption("ENV3            ", Palette::orange, kEnv3CaptionTrim);

    // The levels are read again here, so they can differ from the ones refresh compared.
    if (processor->engine.getActiveVoices() > 0)
    {
        const float span = static_cast<float>(h) - kLevelReserve;
        const float bottom = static_cast<float>(h) - kLevelBottom;
        const auto bar = [&](int level, float fromRight, juce::Colour colour) {
            // A level of kFullLevel fills span upward from bottom; e.g. with h = 80 the span is
            // 68, and a level of 16384 draws a bar 34 px tall.
            const float height = span * static_cast<float>(level) / kFullLevel;
            g.setColour(colour);
            g.fillRect(static_cast<float>(w) - fromRight, bottom - height, kBarWidth, height);
        };
        bar(processor->engine.display.env1Level.load(std::memory_order_relaxed), kBar1FromRight, Palette::accentLight);
        bar(processor->engine.display.env2Level.load(std::memory_order_relaxed), kBar2FromRight, Palette::accent);
    }
}

} // namespace qm::ui
