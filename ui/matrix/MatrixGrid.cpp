/*
 * Holds the matrix's fixed table of source rows by destination columns and turns a view size into
 * cell geometry and hit tests. It also holds the pure value rules that MatrixView applies to
 * clicks and drags.
 */
#include "ui/matrix/MatrixGrid.h"

#include "params/ParamDefs.h"

#include <cmath>

namespace qm::ui {

namespace {
constexpr float kFineDragScale = 0.25f;
constexpr float kOnThreshold = 0.5f;
constexpr float kFullAmount = 100.0f;
constexpr int kNone = -1;
} // namespace

const std::array<const char*, kMatrixColumns> kMatrixColumnTexts { "OSC", "SUB", "WAVES", "FILTER", "LOUD" };
const std::array<const char*, kMatrixRows> kMatrixRowTexts { "LFO*MW", "LFO", "WHEEL", "TOUCH", "KEY", "VEL", "BEND" };

namespace p = qm::param;
// Row-major, five cells per row. The first two source rows reach all five destinations; the rest
// leave OSC and SUB empty, and WHEEL and BEND also have no LOUD cell.
const std::array<int, kMatrixRows * kMatrixColumns> kMatrixCells {
    p::modosc, p::modsub, p::modwav, p::modvcf, p::modvca, p::lfoosc, p::lfosub, p::lfowav, p::lfovcf,
    p::lfovca, kNone,     kNone,     p::whlwav, p::whlvcf, kNone,     kNone,     kNone,     p::atwav,
    p::atvcf,  p::atvca,  kNone,     kNone,     p::keywav, p::keyvcf, p::keyvca, kNone,     kNone,
    p::velwav, p::velvcf, p::velvca, kNone,     kNone,     p::pbwav,  p::pbvcf,  kNone,
};

// Uses integer division: a 560 by 300 view gives columns 100 wide and rows 40 high, and the
// remainder stays unused.
MatrixGrid::MatrixGrid(int width, int height)
    : cw((width - kWidthReserve) / kMatrixColumns)
    , rh((height - kHeightReserve) / kMatrixRows)
{}

juce::Rectangle<int> MatrixGrid::cellBounds(int column, int row) const
{
    return { kLeft + column * cw, kTop + row * rh, cw - kGap, rh - kGap };
}

juce::Rectangle<int> MatrixGrid::headerBounds(int column) const
{
    return { kLeft + column * cw, 0, cw - kGap, kHeaderHeight };
}

juce::Rectangle<int> MatrixGrid::rowLabelBounds(int row) const
{
    return { 0, kTop + row * rh, kLabelWidth, rh - kGap };
}

// Each hit range ends where the cell's bounds end, so gaps, headers and labels return the default
// no-hit cell.
MatrixCell MatrixGrid::cellAt(int x, int y) const
{
    for (int r = 0; r < kMatrixRows; ++r)
        for (int c = 0; c < kMatrixColumns; ++c)
            if (x >= kLeft + c * cw && x < kLabelWidth + (c + 1) * cw && y >= kTop + r * rh
                && y < kHeaderHeight + (r + 1) * rh)
                return { kMatrixCells[static_cast<size_t>(r * kMatrixColumns + c)], r, c };
    return {};
}

float matrixDragValue(float start, int d, bool fine, float min, float max)
{
    // Shift quarters the drag: 10 units up from 20 gives 30, or 22.5 with Shift, before clamping
    // to the row's range.
    const float delta = static_cast<float>(d) * (fine ? kFineDragScale : 1.0f);
    return juce::jlimit(min, max, start + delta);
}

// Anything beyond ±0.5 counts as on: -30 goes to 0, and 0.3 goes to 100.
float matrixToggleValue(float start) { return std::fabs(start) > kOnThreshold ? 0.0f : kFullAmount; }

juce::String matrixTooltip(const MatrixCell& cell)
{
    if (cell.param < 0)
        return {};
    return juce::String(kMatrixRowTexts[static_cast<size_t>(cell.row)]) + " > "
        + kMatrixColumnTexts[static_cast<size_t>(cell.column)] + "  (click = on/off, drag = amount, double-click = 0)";
}

} // namespace qm::ui
