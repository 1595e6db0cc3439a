/*
 * Draws one cycle of a wave from the engine's current wave set, scaled to its loudest sample, as a
 * glowing line with an OSC or SUB caption. refresh compares the set pointer and wave number with
 * its last call and repaints only on a change. paint rebuilds the cached path only when the set,
 * the clamped wave index or the bounds differ from those it was built for.
 */
#include "ui/views/CycleView.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/look/Palette.h"

#include <cstdlib>

namespace qm::ui {

namespace {

constexpr float kCorner = 4.0f;
constexpr float kOutlineAlpha = 0.6f;
constexpr float kCentreLineAlpha = 0.35f;
constexpr float kSideInset = 4.0f;
constexpr float kZeroBelowCentre = 4.0f; // room for the caption above
constexpr float kVerticalReserve = 16.0f;
constexpr float kClipInset = 2.0f;
constexpr float kGlowAlpha = 0.25f;
constexpr float kGlowWidth = 4.0f;
constexpr float kLineWidth = 1.4f;
constexpr float kCaptionFont = 10.0f;
constexpr int kCaptionInsetX = 5;
constexpr int kCaptionInsetY = 2;
constexpr int kLastWave = qm::kWaveSetWaves - 1;
constexpr float kLastSample = static_cast<float>(qm::kRawWaveLength - 1);

} // namespace

CycleView::CycleView(QuenmoraProcessor& owner, bool sub) : processor(&owner), isSub(sub) {}

juce::Path CycleView::cyclePath(const qm::WaveSet& set, int n, juce::Rectangle<int> bounds)
{
    // The index is clamped, so an out-of-range wave number draws the first or last wave.
    const auto& samples = set.raw[juce::jlimit(0, kLastWave, n)];
    // Peak starts at 1, so an all-zero wave gives a flat line at zeroY instead of a division by
    // zero; the loudest sample lands exactly halfSpan from zeroY.
    int peak = 1;
    for (const int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));

    const float x = static_cast<float>(bounds.getX());
    const float w = static_cast<float>(bounds.getWidth());
    const float h = static_cast<float>(bounds.getHeight());
    const float zeroY = static_cast<float>(bounds.getY()) + h / 2.0f + kZeroBelowCentre;
    const float halfSpan = (h - kVerticalReserve) / 2.0f;
    juce::Path p;
    p.preallocateSpace(3 * qm::kRawWaveLength);
    for (int j = 0; j < qm::kRawWaveLength; ++j)
    {
        // Samples are spread evenly between the side insets, because j runs up to kLastSample; the
        // first lands at x + 4 and the last at x + w - 4.
        const float px = x + kSideInset + static_cast<float>(j) * (w - 2.0f * kSideInset) / kLastSample;
        const float py = zeroY - static_cast<float>(samples[j]) / static_cast<float>(peak) * halfSpan;
        if (j == 0)
            p.startNewSubPath(px, py);
        else
            p.lineTo(px, py);
    }
    return p;
}

bool CycleView::refresh()
{
    // The watch key is built from the set's pointer and the wave number, not from the set's
    // contents.
    const auto set = processor->engine.getWaveSet();
    if (!watch.update({ ChangeWatch::key(set.get()), wave }))
        return false;
    repaint();
    return true;
}

void CycleView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const float w = static_cast<float>(bounds.getWidth());
    const float h = static_cast<float>(bounds.getHeight());
    drawViewFrame(g, bounds, kCorner, Palette::outline.withAlpha(kOutlineAlpha));
    g.setColour(Palette::outline.withAlpha(kCentreLineAlpha));
    g.drawHorizontalLine(juce::roundToInt(h / 2.0f), kSideInset, w - kSideInset);

    auto set = processor->engine.getWaveSet();
    // With no set, only the frame and the centre line are drawn.
    if (set == nullptr)
        return;
    const int n = juce::jlimit(0, kLastWave, wave);
    if (set != pathSet || n != pathWave || bounds != pathBounds)
    {
        path = cyclePath(*set, n, bounds);
        // Holding the shared pointer keeps the cached set alive, so a later set cannot reuse its
        // address and falsely match the comparison above.
        pathSet = std::move(set);
        pathWave = n;
        pathBounds = bounds;
    }

    const juce::Colour colour = isSub ? Palette::orange : Palette::accent;
    {
        // The clip inset keeps the wide glow stroke inside the frame, and the saved state lifts
        // that clip again before the caption is drawn.
        const juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(bounds.reduced(static_cast<int>(kClipInset)));
        g.setColour(colour.withAlpha(kGlowAlpha));
        g.strokePath(path, juce::PathStrokeType(kGlowWidth));
        g.setColour(colour);
        g.strokePath(path, juce::PathStrokeType(kLineWidth));
    }

    g.setColour(Palette::textDim);
    g.setFont(boldFont(kCaptionFont));
    g.drawText(isSub ? "SUB" : "OSC", bounds.reduced(kCaptionInsetX, kCaptionInsetY), juce::Justification::topLeft,
               true);
}

} // namespace qm::ui
