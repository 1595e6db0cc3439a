// The modulation matrix's table of sources by destinations, its geometry and
// the value rules of its mouse edits.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace qm::ui {

constexpr int kMatrixColumns = 5;
constexpr int kMatrixRows = 7;

extern const std::array<const char*, kMatrixColumns> kMatrixColumnTexts;
extern const std::array<const char*, kMatrixRows> kMatrixRowTexts;

// Parameter row of each cell, row-major; -1 for an empty cell.
extern const std::array<int, kMatrixRows * kMatrixColumns> kMatrixCells;

struct MatrixCell
{
    int param = -1; // parameter row, -1 for an empty cell or no hit
    int row = -1;   // source row and destination column; -1 for no hit
    int column = -1;
};

class MatrixGrid
{
public:
    MatrixGrid(int width, int height);

    int columnWidth() const { return cw; }
    int rowHeight() const { return rh; }
    juce::Rectangle<int> cellBounds(int column, int row) const;
    juce::Rectangle<int> headerBounds(int column) const;
    juce::Rectangle<int> rowLabelBounds(int row) const;

    // The cell under a point; the gaps between cells belong to no cell.
    MatrixCell cellAt(int x, int y) const;

    static constexpr int kLabelWidth = 56;
    static constexpr int kHeaderHeight = 16;
    static constexpr int kGap = 4;
    static constexpr int kLeft = kLabelWidth + kGap;
    static constexpr int kTop = kHeaderHeight + kGap;
    // Space the grid leaves for labels and headers when it divides the view
    // into cells (integer divisions).
    static constexpr int kWidthReserve = 58;
    static constexpr int kHeightReserve = 18;

private:
    int cw;
    int rh;
};

// Amount after a vertical drag of d units up (negative: down) from start.
float matrixDragValue(float start, int d, bool fine, float min, float max);
// Amount after a click without movement: on cells go off, off cells go full.
float matrixToggleValue(float start);
// A drag counts only once it has gone further than this.
constexpr int kMatrixDragSlop = 2;

// Tooltip of a filled cell.
juce::String matrixTooltip(const MatrixCell& cell);

} // namespace qm::ui
