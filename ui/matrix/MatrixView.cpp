/*
 * Paints the modulation matrix as bars and edits its parameters with the mouse. MatrixGrid is
 * rebuilt from the current size for every paint and hit test. A press on a filled cell opens a
 * host change gesture and records the start. Drags set values relative to that start. The release
 * toggles the cell if the pointer never moved, then closes the gesture. Between press and release,
 * activeCell holds the edited parameter row; otherwise it is -1.
 */
#include "ui/matrix/MatrixView.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace qm::ui {

namespace {

constexpr float kFont = 10.0f;
const juce::Colour kEmptyCell { 0xff0a1630 };
constexpr float kCellCorner = 3.0f;
constexpr float kBarCorner = 2.0f;
constexpr int kBarInset = 2;
constexpr float kBarAlpha = 0.75f;
constexpr float kOutlineAlpha = 0.8f;
constexpr float kShownAbove = 0.5f; // smaller amounts count as off
constexpr float kFullAmount = 100.0f;

} // namespace

MatrixView::MatrixView(QuenmoraProcessor& owner) : processor(&owner) {}

// Closes a gesture still open when the view is destroyed mid-edit, so the host's begin and end
// calls stay paired.
MatrixView::~MatrixView()
{
    if (activeCell >= 0)
        if (auto* p = parameter(activeCell))
            p->endChangeGesture();
}

juce::RangedAudioParameter* MatrixView::parameter(int row) const { return parameterOf(processor->parameters, row); }

MatrixCell MatrixView::cellAt(int x, int y) const { return MatrixGrid(getWidth(), getHeight()).cellAt(x, y); }

// Snapshots every cell, with empty cells as 0, and repaints only when the snapshot differs; the
// first call always repaints. paint then reads the parameters itself rather than the snapshot.
bool MatrixView::refresh()
{
    std::array<float, kMatrixRows * kMatrixColumns> now {};
    for (size_t i = 0; i < kMatrixCells.size(); ++i)
        now[i] = kMatrixCells[i] >= 0 ? plainValue(processor->parameters, kMatrixCells[i]) : 0.0f;
    if (shownValid && now == shownValues)
        return false;
    shownValues = now;
    shownValid = true;
    repaint();
    return true;
}

void MatrixView::paint(juce::Graphics& g)
{
    const MatrixGrid grid(getWidth(), getHeight());
    g.setFont(boldFont(kFont));
    g.setColour(Palette::textDim);
    for (int c = 0; c < kMatrixColumns; ++c)
        g.drawText(kMatrixColumnTexts[static_cast<size_t>(c)], grid.headerBounds(c), juce::Justification::centred,
                   true);

    for (int r = 0; r < kMatrixRows; ++r)
    {
        g.setColour(Palette::textDim);
        g.drawText(kMatrixRowTexts[static_cast<size_t>(r)], grid.rowLabelBounds(r), juce::Justification::centredLeft,
                   true);
        for (int c = 0; c < kMatrixColumns; ++c)
        {
            const auto q = grid.cellBounds(c, r).toFloat();
            const int row = kMatrixCells[static_cast<size_t>(r * kMatrixColumns + c)];
            if (row < 0)
            {
                g.setColour(kEmptyCell);
                g.fillRoundedRectangle(q, kCellCorner);
                continue;
            }
            const float v = plainValue(processor->parameters, row);
            g.setColour(Palette::display);
            g.fillRoundedRectangle(q, kCellCorner);
            if (std::fabs(v) > kShownAbove)
            {
                const auto inner = q.reduced(static_cast<float>(kBarInset));
                const float iw = std::max(0.0f, q.getWidth() - 2.0f * kBarInset);
                const float ih = std::max(0.0f, q.getHeight() - 2.0f * kBarInset);
                const float a = std::fabs(v) / kFullAmount;
                juce::Rectangle<float> bar;
                // Rows whose range starts at 0 or above fill from the left. Signed rows fill up to
                // half the width from the centre, rightward for positive values and leftward for
                // negative ones. Example: inner width 92 and v -50 give a 23-wide orange bar
                // ending at the centre.
                if (rowDef(row).min >= 0.0f)
                    bar = { inner.getX(), inner.getY(), iw * a, ih };
                else
                {
                    const float half = iw / 2.0f * a;
                    const float centre = inner.getX() + iw / 2.0f;
                    bar = { v > 0.0f ? centre : centre - half, inner.getY(), half, ih };
                }
                g.setColour((v > 0.0f ? Palette::accent : Palette::orange).withAlpha(kBarAlpha));
                g.fillRoundedRectangle(bar, kBarCorner);
                g.setColour(Palette::white);
                g.drawText(juce::String(juce::roundToInt(v)), q.toNearestInt(), juce::Justification::centred, false);
            }
            g.setColour(Palette::outline.withAlpha(kOutlineAlpha));
            g.drawRoundedRectangle(q, kCellCorner, 1.0f);
        }
    }
}

void MatrixView::mouseMove(const juce::MouseEvent& e)
{
    const MatrixCell cell = cellAt(e.x, e.y);
    const int controller = cell.param >= 0 ? processor->getMidiLearn().controllerOf(cell.param) : -1;
    // A learnt controller adds a second line, such as MIDI: CC 74, under the cell's tooltip.
    setTooltip(matrixTooltip(cell) + (controller >= 0 ? "\nMIDI: CC " + juce::String(controller) : juce::String()));
}

void MatrixView::mouseDown(const juce::MouseEvent& e)
{
    // The right button is the MIDI learn menu's, not an edit.
    activeCell = e.mods.isPopupMenu() ? -1 : cellAt(e.x, e.y).param;
    // An empty cell, a miss or a popup click leaves no parameter, so the press is dropped and no
    // gesture begins.
    auto* p = parameter(activeCell);
    if (p == nullptr)
    {
        activeCell = -1;
        return;
    }
    // Drags are measured from this value and y rather than accumulated, so returning to the press
    // point restores the start value.
    startValue = plainValue(processor->parameters, activeCell);
    moved = false;
    startY = e.y;
    p->beginChangeGesture();
}

void MatrixView::mouseDrag(const juce::MouseEvent& e)
{
    auto* p = parameter(activeCell);
    if (p == nullptr)
        return;
    const int d = startY - e.y; // up is more
    // Once the pointer strays more than 2 units the press stays a drag, and the whole distance
    // counts: 3 units up gives start + 3.
    if (std::abs(d) > kMatrixDragSlop)
        moved = true;
    if (!moved)
        return;
    const qm::ParamDef& def = rowDef(activeCell);
    setPlainValue(*p, matrixDragValue(startValue, d, e.mods.isShiftDown(), def.min, def.max));
    repaint();
}

void MatrixView::mouseUp(const juce::MouseEvent&)
{
    auto* p = parameter(activeCell);
    if (p == nullptr)
        return;
    // A press that never became a drag toggles the cell between 0 and full.
    if (!moved)
        setPlainValue(*p, matrixToggleValue(startValue));
    p->endChangeGesture();
    activeCell = -1;
    repaint();
}

void MatrixView::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (auto* p = parameter(cellAt(e.x, e.y).param))
    {
        // Sets 0 as a gesture of its own, independent of activeCell.
        setPlainValueAsGesture(*p, 0.0f);
        repaint();
    }
}

} // namespace qm::ui
