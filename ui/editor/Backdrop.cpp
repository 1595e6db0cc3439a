// The canvas behind the controls: background gradient, header band with its
// scan lines, emblem and title.
#include "ui/editor/QuenmoraEditor.h"

#include "ui/editor/WindowZoom.h"
#include "ui/look/Emblem.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
// The header band covers rows 0 to 63 of the canvas; its accent line is drawn on row 64, just
// below the band's fill rather than over it.
constexpr int kHeaderHeight = 64;
constexpr int kScanLineStep = 4;
// Scan lines run every 4 rows from row 4 to row 60 inclusive, 15 lines in all inside the header
// band, and each one stops at x = 290 instead of spanning the width.
constexpr int kScanLineFirst = 4;
constexpr int kScanLineLast = 60;
constexpr float kScanLineEnd = 290.0f;
constexpr float kHeaderLineAlpha = 0.5f;
} // namespace

void QuenmoraEditor::Backdrop::paint(juce::Graphics& g)
{
    // Painted back to front: the canvas gradient first, then the header band over its top, then
    // the scan lines and the accent line over the band, and the title last so that no line crosses
    // it.
    const float w = static_cast<float>(kCanvasWidth);
    g.setGradientFill(juce::ColourGradient(Palette::canvasTop, 0.0f, 0.0f, Palette::canvasBottom, 0.0f,
                                           static_cast<float>(kCanvasHeight), false));
    g.fillRect(0, 0, kCanvasWidth, kCanvasHeight);

    g.setGradientFill(juce::ColourGradient(Palette::headerTop, 0.0f, 0.0f, Palette::headerBottom, 0.0f,
                                           static_cast<float>(kHeaderHeight), false));
    g.fillRect(0, 0, kCanvasWidth, kHeaderHeight);

    g.setColour(Palette::scanLine);
    for (int y = kScanLineFirst; y <= kScanLineLast; y += kScanLineStep)
        g.drawHorizontalLine(y, 0.0f, kScanLineEnd);

    g.setColour(Palette::accent.withAlpha(kHeaderLineAlpha));
    g.drawHorizontalLine(kHeaderHeight, 0.0f, w);

    drawHeaderTitle(g);
}

} // namespace qm::ui
