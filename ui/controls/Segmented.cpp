/*
 * Draws a choice parameter as a row of equal segments and sets it by click. The constructor
 * registers a listener on the parameter tree and the destructor removes it. parameterChanged only
 * queues an async repaint. The highlighted segment is the plain value minus the row minimum, and a
 * click maps x back to a segment and sets minimum plus index as a gesture.
 */
#include "ui/controls/Segmented.h"

#include "ui/controls/Choice.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Geometry.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
constexpr float kOuterCorner = 4.0f;
constexpr float kSegmentInset = 1.5f;
constexpr float kSegmentCorner = 3.0f;
const juce::Colour kSelectedTop { 0xff3aa8ff };
const juce::Colour kSelectedBottom { 0xff1b5aa6 };
constexpr float kIdleTextAlpha = 0.75f;
constexpr float kFontOfHeight = 0.56f;
constexpr float kFontMax = 12.0f;
} // namespace

Segmented::Segmented(juce::AudioProcessorValueTreeState& parameterTree, int index,
                     const juce::StringArray& segmentTexts)
    : tree(&parameterTree)
    , paramIndex(index)
    , texts(segmentTexts.isEmpty() ? choiceTexts(index) : segmentTexts)
{
    tree->addParameterListener(rowDef(index).id, this);
    setTooltip(rowDef(index).name);
    markParameterRow(*this, index);
}

Segmented::~Segmented() { tree->removeParameterListener(rowDef(paramIndex).id, this); }

int Segmented::segmentAt(int x, int width, int n)
{
    if (n <= 0)
        return 0;
    // Integer slots of equal width: with width 90 and n 3, x 45 gives 3*45/90 = 1. The width floor
    // of 1 avoids division by zero, and the clamp puts x outside the component, negative included,
    // on the end segments.
    return juce::jlimit(0, n - 1, n * x / std::max(width, 1));
}

int Segmented::selectedSegment() const
{
    // A row with min 1 and plain value 3 selects segment 2.
    return juce::roundToInt(plainValue(*tree, paramIndex) - rowDef(paramIndex).min);
}

void Segmented::paint(juce::Graphics& g)
{
    const auto r = movedAndShrunk(getLocalBounds(), 0.5f, 1.0f);
    g.setColour(Palette::display);
    g.fillRoundedRectangle(r, kOuterCorner);

    const int n = texts.size();
    if (n > 0)
    {
        const float s = r.getWidth() / static_cast<float>(n);
        const int selected = selectedSegment();
        g.setFont(boldFont(std::min(kFontOfHeight * r.getHeight(), kFontMax)));
        for (int i = 0; i < n; ++i)
        {
            // The inset is applied per segment, so neighbours keep a gap of twice kSegmentInset;
            // sizes are floored at zero for tiny components.
            const juce::Rectangle<float> segment(r.getX() + static_cast<float>(i) * s + kSegmentInset,
                                                 r.getY() + kSegmentInset, std::max(0.0f, s - 2.0f * kSegmentInset),
                                                 std::max(0.0f, r.getHeight() - 2.0f * kSegmentInset));
            if (i == selected)
            {
                g.setGradientFill(juce::ColourGradient(kSelectedTop, segment.getX(), segment.getY(), kSelectedBottom,
                                                       segment.getX(), segment.getBottom(), false));
                g.fillRoundedRectangle(segment, kSegmentCorner);
                g.setColour(Palette::white);
            }
            else
                g.setColour(Palette::text.withAlpha(kIdleTextAlpha));
            g.drawFittedText(texts[i], segment.toNearestInt(), juce::Justification::centred, 1);
        }
    }

    g.setColour(Palette::outline);
    g.drawRoundedRectangle(r, kOuterCorner, 1.0f);
}

void Segmented::mouseDown(const juce::MouseEvent& e)
{
    auto* parameter = parameterOf(*tree, paramIndex);
    if (parameter == nullptr || texts.isEmpty() || e.mods.isPopupMenu()) // the right button is the learn menu's
        return;
    const int k = segmentAt(e.x, getWidth(), texts.size());
    // Adding the row minimum back inverts selectedSegment.
    setPlainValueAsGesture(*parameter, static_cast<float>(k) + rowDef(paramIndex).min);
    repaint();
}

// Listener calls may come off the message thread, so only an async update is queued here; several
// changes before it runs give one repaint.
void Segmented::parameterChanged(const juce::String&, float) { triggerAsyncUpdate(); }

void Segmented::handleAsyncUpdate() { repaint(); }

} // namespace qm::ui
