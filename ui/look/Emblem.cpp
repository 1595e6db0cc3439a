/*
 * Paints the header's emblem and title from vector paths and gradients, scaled to the box it is
 * given. drawEmblem fits a square into the box and clips to a disc of radius 0.46 of the square.
 * Inside it, it fills a three-stop vertical gradient crossed by six background-coloured bands that
 * grow taller downwards. It then draws a horizontal bar near the disc's bottom and fills one path
 * made of a trunk, seven leaves spreading from a shared crown point, and a small ellipse.
 * drawTitleText turns the text into glyph outlines and paints them three times: a shadow, a chrome
 * gradient and a thin outline. drawHeaderTitle places both at fixed header coordinates, with a
 * subtitle.
 */
#include "ui/look/Emblem.h"

#include "plugin/ProductVersion.h"
#include "ui/look/Palette.h"

#include <array>
#include <cmath>

namespace qm::ui {

namespace {

// Proportions of the emblem, in multiples of the disc radius R unless noted.
constexpr float kDiscOfSquare = 0.46f;
const juce::Colour kSkyTop { 0xffbff3ff };
const juce::Colour kSkyMiddle { 0xff38b8ff };
const juce::Colour kSkyBottom { 0xff1d5fd6 };
// The middle colour sits 55 % of the way down the disc's diameter.
constexpr double kSkyMiddleStop = 0.55;
constexpr int kBands = 6;
// Band i starts (0.08 + 0.16 i) R below the centre and is (0.035 + 0.018 i) R tall. Example: i = 5
// starts at 0.88 R and reaches 1.005 R, just past the disc, where the clip cuts it.
constexpr float kBandFirst = 0.08f;
constexpr float kBandStep = 0.16f;
constexpr float kBandHeightFirst = 0.035f;
constexpr float kBandHeightStep = 0.018f;

// The bar starts 1.05 R left of the centre and is 2.1 R wide, so it is centred. It lies 0.92 R
// below the centre, and its height is measured against the square, not R.
constexpr float kHorizonLeft = 1.05f;
constexpr float kHorizonTop = 0.92f;
constexpr float kHorizonWidth = 2.1f;
constexpr float kHorizonHeightOfSquare = 0.025f;
constexpr float kHorizonAlpha = 0.8f;

const juce::Colour kSilhouette { 0xff04163a };

// One leaf: its direction, its length before the 0.95 factor, how far its outer edge bows, and its
// thickness, all in multiples of R.
struct Leaf
{
    float angle;  // radians, y pointing down
    float length; // factor of 0.95 R
    float bulge;  // R
    float width;  // R
};
constexpr std::array<Leaf, 7> kLeaves { {
    { -2.75f, 1.0f, 0.18f, 0.13f },
    { -2.2f, 0.9f, 0.15f, 0.12f },
    { -1.45f, 0.75f, 0.08f, 0.11f },
    { -0.65f, 0.95f, 0.17f, 0.13f },
    { 0.05f, 0.9f, 0.22f, 0.12f },
    { 2.95f, 0.85f, 0.25f, 0.11f },
    { 0.75f, 0.55f, 0.12f, 0.08f },
} };
constexpr float kLeafLengthScale = 0.95f;
// The inner edge's control point is offset by 0.4 of the outer edge's thickness, so each leaf is
// thicker on its outer side.
constexpr float kLeafInnerWidth = 0.4f;

// Crown point where the leaves meet, and the small ellipse over it.
constexpr float kCrownX = -0.15f;
constexpr float kCrownY = -0.43f;
constexpr float kCrownWidth = 0.14f;
constexpr float kCrownHeight = 0.12f;
constexpr float kCrownLeft = 0.07f;
constexpr float kCrownTop = 0.05f;

// Title lettering.
constexpr float kTitleKerning = 0.06f;
const juce::Colour kTitleShadow { 0xff001233 };
constexpr float kTitleShadowOffset = 2.0f;
const juce::Colour kChromeTop { 0xffe9fbff };
const juce::Colour kChromeUpper { 0xff8fdcff };
const juce::Colour kChromeLower { 0xff1d4fae };
const juce::Colour kChromeBottom { 0xff2b7dff };
constexpr double kChromeUpperStop = 0.48;
constexpr double kChromeLowerStop = 0.52;
const juce::Colour kChromeEdge { 0xff9fe6ff };
constexpr float kChromeEdgeAlpha = 0.6f;
constexpr float kChromeEdgeWidth = 0.8f;
constexpr float kNoSquashLimit = 0.01f;

// A closed tapering shape: the base is 0.14 R wide at 0.95 R below the centre, and the top is
// about 0.08 R wide near the crown point (-0.15 R, -0.43 R), where the leaves start.
void addTrunk(juce::Path& p, float cx, float cy, float r)
{
    p.startNewSubPath(cx + 0.11f * r, cy + 0.95f * r);
    p.cubicTo(cx + 0.16f * r, cy + 0.3f * r, cx - 0.07f * r, cy - 0.15f * r, cx - 0.18f * r, cy - 0.42f * r);
    p.lineTo(cx - 0.1f * r, cy - 0.4f * r);
    p.cubicTo(cx + 0.06f * r, cy - 0.1f * r, cx + 0.27f * r, cy + 0.3f * r, cx + 0.25f * r, cy + 0.95f * r);
    p.closeSubPath();
}

void addLeaf(juce::Path& p, juce::Point<float> origin, const Leaf& leaf, float r)
{
    // d is the leaf's direction and n is d turned by a quarter, with y pointing down.
    const juce::Point<float> d(std::cos(leaf.angle), std::sin(leaf.angle));
    const juce::Point<float> n(-d.y, d.x);
    const juce::Point<float> tip = origin + d * (kLeafLengthScale * leaf.length * r);
    const juce::Point<float> middle = (origin + tip) * 0.5f;
    // The bulge always lies on the upper side of the leaf.
    const juce::Point<float> bulge = d.x < 0.0f ? middle + n * (leaf.bulge * r) : middle - n * (leaf.bulge * r);
    const float t = leaf.width * r;
    p.startNewSubPath(origin);
    // Two quadratic curves, from the origin to the tip and back, each bent by its own control
    // point; the closed area between them is the leaf.
    p.quadraticTo(bulge - n * t, tip);
    p.quadraticTo(bulge + n * (kLeafInnerWidth * t), origin);
    p.closeSubPath();
}

// Bold italic of the default sans-serif face. Some faces call their slanted
// style "Oblique"; without this the framework falls back to the upright face.
juce::Font boldItalicFont(float size)
{
    const juce::Font font(size, juce::Font::bold | juce::Font::italic);
    if (const auto typeface = font.getTypefacePtr())
    {
        const juce::String family = typeface->getName();
        const auto styles = juce::Font::findAllTypefaceStyles(family);
        // The slanted face is used only when the family has no "Bold Italic" but does have "Bold
        // Oblique".
        if (!styles.contains("Bold Italic") && styles.contains("Bold Oblique"))
            return juce::Font(family, "Bold Oblique", size);
    }
    return font;
}

} // namespace

void drawEmblem(juce::Graphics& g, float x, float y, float w, float h)
{
    // The emblem is a square of the box's smaller side, centred in the box. Example: the header's
    // 56 x 56 box at (8, 4) gives centre (36, 32) and R = 25.76.
    const float s = std::min(w, h);
    const float x0 = x + (w - s) / 2.0f;
    const float y0 = y + (h - s) / 2.0f;
    const float cx = x0 + s / 2.0f;
    const float cy = y0 + s / 2.0f;
    const float r = kDiscOfSquare * s;

    {
        // The saved state restores the clip when the block ends. At 0.92 R below the centre the
        // disc is only about ±0.39 R wide, so the ±1.05 R bar would otherwise be cut short.
        const juce::Graphics::ScopedSaveState saved(g);
        juce::Path disc;
        disc.addEllipse(cx - r, cy - r, 2.0f * r, 2.0f * r);
        g.reduceClipRegion(disc);
        juce::ColourGradient sky(kSkyTop, cx, cy - r, kSkyBottom, cx, cy + r, false);
        sky.addColour(kSkyMiddleStop, kSkyMiddle);
        g.setGradientFill(sky);
        // The whole square is filled; the clip limits the paint to the disc.
        g.fillRect(x0, y0, s, s);
        g.setColour(Palette::background);
        for (int i = 0; i < kBands; ++i)
        {
            const float top = cy + (kBandFirst + kBandStep * static_cast<float>(i)) * r;
            const float height = (kBandHeightFirst + kBandHeightStep * static_cast<float>(i)) * r;
            g.fillRect(x0, top, s, height);
        }
    }

    g.setColour(Palette::accent.withAlpha(kHorizonAlpha));
    // With s = 56 the bar is 1.4 units tall.
    g.fillRect(cx - kHorizonLeft * r, cy + kHorizonTop * r, kHorizonWidth * r, kHorizonHeightOfSquare * s);

    juce::Path tree;
    addTrunk(tree, cx, cy, r);
    const juce::Point<float> crown(cx + kCrownX * r, cy + kCrownY * r);
    for (const Leaf& leaf : kLeaves)
        addLeaf(tree, crown, leaf, r);
    // The ellipse is centred horizontally on the crown point and extends 0.05 R above it and 0.07
    // R below it.
    tree.addEllipse(crown.x - kCrownLeft * r, crown.y - kCrownTop * r, kCrownWidth * r, kCrownHeight * r);
    g.setColour(kSilhouette);
    // Trunk, leaves and ellipse are filled together in one colour.
    g.fillPath(tree);
}

void drawTitleText(juce::Graphics& g, const juce::String& text, int x, int y, float w, float h, float size)
{
    const juce::Font font = boldItalicFont(size).withExtraKerningFactor(kTitleKerning);
    juce::GlyphArrangement glyphs;
    // The text is laid out on one line, and the 0.01 minimum horizontal scale lets it be
    // compressed horizontally to fit w rather than cut off.
    glyphs.addFittedText(font, text, static_cast<float>(x), static_cast<float>(y), w, h,
                         juce::Justification::centredLeft, 1, kNoSquashLimit);
    juce::Path path;
    glyphs.createPath(path);
    // Text with no visible glyphs, such as an empty string, draws nothing; this also avoids a
    // gradient over empty bounds.
    if (path.isEmpty())
        return;

    g.setColour(kTitleShadow);
    // The shadow is offset 2 units right and down and drawn first, so the chrome fill covers it
    // except along those edges.
    g.fillPath(path, juce::AffineTransform::translation(kTitleShadowOffset, kTitleShadowOffset));

    const auto box = path.getBounds();
    // The gradient spans the glyphs' own bounds, so its stops follow the lettering at any size.
    // The stops at 0.48 and 0.52 make a sharp change from light to dark at mid-height.
    juce::ColourGradient chrome(kChromeTop, box.getX(), box.getY(), kChromeBottom, box.getX(), box.getBottom(), false);
    chrome.addColour(kChromeUpperStop, kChromeUpper);
    chrome.addColour(kChromeLowerStop, kChromeLower);
    g.setGradientFill(chrome);
    g.fillPath(path);

    g.setColour(kChromeEdge.withAlpha(kChromeEdgeAlpha));
    // A 0.8-unit translucent outline over the fill.
    g.strokePath(path, juce::PathStrokeType(kChromeEdgeWidth));
}

void drawHeaderTitle(juce::Graphics& g)
{
    constexpr float kTitleSize = 31.0f;
    constexpr float kSubtitleFont = 10.5f;
    drawEmblem(g, 8.0f, 4.0f, 56.0f, 56.0f);
    drawTitleText(g, "QUENMORA", 70, 6, 220.0f, 36.0f, kTitleSize);
    g.setColour(Palette::accentLight);
    g.setFont(boldFont(kSubtitleFont));
    // The subtitle is placed under the title and ends with the short product version.
    g.drawText("WAVETABLE SYNTHESIZER  " + qm::shortProductVersion(), 72, 42, 220, 14, juce::Justification::centredLeft,
               true);
}

} // namespace qm::ui
