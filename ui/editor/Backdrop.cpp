// The canvas behind the controls: background gradient, header band with its
// scan lines, emblem and title.
#include "ui/editor/QuenmoraEditor.h"

#include "ui/editor/WindowZoom.h"
#include "ui/look/Emblem.h"
#include "ui/look/Palette.h"

namespace qmui {

namespace {
const juce::Colour kCanvasTop { 0xff0a1838 };
const juce::Colour kCanvasBottom { 0xff040b1c };
const juce::Colour kHeaderTop { 0xff10295a };
const juce::Colour kHeaderBottom { 0xff081a3a };
const juce::Colour kScanLine { 0x2238d4ff };
constexpr int kHeaderHeight = 64;
constexpr int kScanLineStep = 4;
constexpr int kScanLineFirst = 4;
constexpr int kScanLineLast = 60;
constexpr float kScanLineEnd = 290.0f;
constexpr float kHeaderLineAlpha = 0.5f;
constexpr float kTitleSize = 31.0f;
constexpr float kSubtitleFont = 10.5f;
} // namespace

void QuenmoraEditor::Backdrop::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(kCanvasWidth);
    g.setGradientFill(juce::ColourGradient(kCanvasTop, 0.0f, 0.0f, kCanvasBottom, 0.0f,
                                           static_cast<float>(kCanvasHeight), false));
    g.fillRect(0, 0, kCanvasWidth, kCanvasHeight);

    g.setGradientFill(juce::ColourGradient(kHeaderTop, 0.0f, 0.0f, kHeaderBottom, 0.0f,
                                           static_cast<float>(kHeaderHeight), false));
    g.fillRect(0, 0, kCanvasWidth, kHeaderHeight);

    g.setColour(kScanLine);
    for (int y = kScanLineFirst; y <= kScanLineLast; y += kScanLineStep)
        g.drawHorizontalLine(y, 0.0f, kScanLineEnd);

    g.setColour(Palette::accent.withAlpha(kHeaderLineAlpha));
    g.drawHorizontalLine(kHeaderHeight, 0.0f, w);

    drawEmblem(g, 8.0f, 4.0f, 56.0f, 56.0f);
    drawTitleText(g, "QUENMORA", 70, 6, 220.0f, 36.0f, kTitleSize);
    g.setColour(Palette::accentLight);
    g.setFont(boldFont(kSubtitleFont));
    g.drawText("WAVETABLE SYNTHESIZER  1.0", 72, 42, 220, 14, juce::Justification::centredLeft, true);
}

} // namespace qmui
