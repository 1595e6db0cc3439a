/*
 * Draws the filter's magnitude response on a log-frequency grid. It shows a filled and stroked
 * curve for the cutoff parameter, a thin pink curve for the live cutoff when one is set, and a
 * caption with the filter kind, model, slope and cutoff. refresh keys on the five settings plus
 * the live cutoff and repaints only when one of them changes. paint keeps both curves cached and
 * rebuilds each one only when its settings, its cutoff or the bounds differ.
 */
#include "ui/views/FilterView.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Palette.h"
#include "ui/views/FilterCurve.h"

namespace qm::ui {

namespace {

constexpr float kCorner = 5.0f;
constexpr float kGridAlpha = 0.25f;
constexpr std::array<double, 3> kGridHz { 100.0, 1000.0, 10000.0 };
constexpr float kGridInset = 2.0f;
constexpr double kUnityDb = 0.0;
constexpr float kLiveAlpha = 0.8f;
constexpr float kLiveWidth = 1.2f;
constexpr float kAreaTopAlpha = 0.35f;
constexpr float kAreaBottomAlpha = 0.02f;
constexpr float kCurveWidth = 2.0f;
constexpr float kCaptionFont = 10.0f;
constexpr int kCaptionInsetX = 6;
constexpr int kCaptionInsetY = 3;
// A live cutoff at or below this counts as none; kNoLiveCutoff, at -1000, lies below it.
constexpr float kLiveThreshold = -999.0f;

} // namespace

FilterView::FilterView(QuenmoraProcessor& owner) : processor(&owner) {}

FilterView::Settings FilterView::readSettings() const
{
    auto& tree = processor->parameters;
    Settings s;
    s.model = static_cast<int>(plainValue(tree, qm::param::model));
    // The anafilt value counts as analog above 0.5.
    s.analog = plainValue(tree, qm::param::anafilt) > 0.5f;
    s.slope = static_cast<int>(plainValue(tree, qm::param::slope));
    s.cutoff = plainValue(tree, qm::param::cutoff);
    s.emphasis = plainValue(tree, qm::param::emph);
    return s;
}

bool FilterView::refresh()
{
    const Settings s = readSettings();
    // Cutoff, emphasis and the live cutoff go through ChangeWatch::key, while the integer and bool
    // settings go in as they are.
    if (!watch.update({ s.model, s.analog, s.slope, ChangeWatch::key(s.cutoff), ChangeWatch::key(s.emphasis),
                        ChangeWatch::key(liveCutoff) }))
        return false;
    repaint();
    return true;
}

void FilterView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const float x = static_cast<float>(bounds.getX());
    const float y = static_cast<float>(bounds.getY());
    const float w = static_cast<float>(bounds.getWidth());
    const float h = static_cast<float>(bounds.getHeight());
    drawViewFrame(g, bounds, kCorner, Palette::outline);
    const Settings s = readSettings();

    g.setColour(Palette::outline.withAlpha(kGridAlpha));
    for (const double hz : kGridHz)
    {
        const float gx = frequencyToX(hz, bounds);
        g.drawLine(gx, y + kGridInset, gx, y + h - kGridInset);
    }
    const float unity = decibelsToY(kUnityDb, bounds);
    g.drawLine(x + kGridInset, unity, x + w - kGridInset, unity);

    // The live curve is drawn first, so the parameter curve's area and line are painted over it.
    if (liveCutoff > kLiveThreshold)
    {
        // Settings defines only ==, hence the negated comparison.
        if (!(s == liveSettings) || liveCutoff != liveCurveCutoff || bounds != liveBounds)
        {
            liveCurve = responsePath(s.model, s.analog, s.slope, liveCutoff, s.emphasis, bounds);
            liveSettings = s;
            liveCurveCutoff = liveCutoff;
            liveBounds = bounds;
        }
        g.setColour(Palette::pink.withAlpha(kLiveAlpha));
        g.strokePath(liveCurve, juce::PathStrokeType(kLiveWidth));
    }

    // curveValid forces the first build, because default settings and empty bounds could otherwise
    // match the cached ones.
    if (!curveValid || !(s == curveSettings) || bounds != curveBounds)
    {
        curve = responsePath(s.model, s.analog, s.slope, s.cutoff, s.emphasis, bounds);
        // area copies the curve and closes it down the right edge and along the bottom, so the
        // gradient fills only the region under the response.
        area = curve;
        area.lineTo(x + w, y + h);
        area.lineTo(x, y + h);
        area.closeSubPath();
        curveSettings = s;
        curveBounds = bounds;
        curveValid = true;
    }
    // The gradient runs vertically, from a stronger accent at the top to almost transparent at the
    // bottom.
    g.setGradientFill(juce::ColourGradient(Palette::accent.withAlpha(kAreaTopAlpha), x, y,
                                           Palette::accent.withAlpha(kAreaBottomAlpha), x, y + h, false));
    g.fillPath(area);
    g.setColour(Palette::accent);
    g.strokePath(curve, juce::PathStrokeType(kCurveWidth));

    g.setColour(Palette::textDim);
    g.setFont(boldFont(kCaptionFont));
    // The caption shows the parameter cutoff, never the live one.
    g.drawText(filterCaption(s.analog, s.model, s.slope, s.cutoff), bounds.reduced(kCaptionInsetX, kCaptionInsetY),
               juce::Justification::topRight, true);
}

} // namespace qm::ui
