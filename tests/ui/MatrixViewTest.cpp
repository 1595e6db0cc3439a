// The modulation matrix: cell lookup with its gaps, click, drag and
// double-click edits and their gestures.
#include "UiTestSupport.h"

#include "ui/look/Palette.h"
#include "ui/matrix/MatrixView.h"

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::UiFixture;

// On a 354 x 184 view: columns 59 wide from x 60, rows 23 high from y 20.
constexpr int kWidth = 354;
// Seven rows of 23 from y 20 end at 181, so y 182 falls below the grid. Five columns of 59 from x
// 60 end at 355, one pixel past the width.
constexpr int kHeight = 184;

// A point in view coordinates and the parameter, row and column that cellAt must give for it. -1
// means none.
struct CellCase
{
    int x, y, param, row, column;
};

// Cell (0, 0) covers x 60..114 and y 20..38, so 4-pixel gaps sit at x 115..118 and at y 39
// onwards. At (70, 70) a row and a column are found ((70 - 20) / 23 = 2, column 0), but the
// parameter is -1 because that cell is empty. (256, 112) falls in column (256 - 60) / 59 = 3 and
// row 4.
TEST(MatrixGrid, CellLookupWithGaps)
{
    const qm::ui::MatrixGrid grid(kWidth, kHeight);
    EXPECT_EQ(grid.columnWidth(), 59);
    EXPECT_EQ(grid.rowHeight(), 23);
    const CellCase cases[] = {
        { 60, 20, p::modosc, 0, 0 },   { 114, 38, p::modosc, 0, 0 }, { 115, 20, -1, -1, -1 }, // gap right of a cell
        { 60, 39, -1, -1, -1 },        { 119, 20, p::modsub, 0, 1 }, { 59, 20, -1, -1, -1 },  // row labels
        { 60, 19, -1, -1, -1 },        { 70, 70, -1, 2, 0 },                                  // WHEEL x OSC is empty
        { 256, 112, p::keyvcf, 4, 3 }, { 300, 160, -1, 6, 4 },       { 340, 160, -1, 6, 4 },
        { 355, 160, -1, -1, -1 },      { 300, 182, -1, -1, -1 }, // below the last row
    };
    for (const auto& c : cases)
    {
        const auto cell = grid.cellAt(c.x, c.y);
        EXPECT_EQ(cell.param, c.param) << c.x << "," << c.y;
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
    }
    int filled = 0;
    // Only 23 of the entries in kMatrixCells hold a parameter row; the rest mark empty cells.
    for (const int cell : qm::ui::kMatrixCells)
        filled += cell >= 0;
    EXPECT_EQ(filled, 23);
}

// matrixDragValue adds one unit per pixel moved up, so 10 + 40 = 50. With the fine flag it adds a
// quarter, 10 + 40 / 4 = 20, and results are clamped to the row's range. matrixToggleValue turns
// 37 and -0.6 off, but treats 0.4 as off and switches it to 100. An empty cell gets no tooltip.
TEST(MatrixGrid, EditValues)
{
    EXPECT_FLOAT_EQ(qm::ui::matrixDragValue(10.0f, 40, false, -100.0f, 100.0f), 50.0f);
    EXPECT_FLOAT_EQ(qm::ui::matrixDragValue(10.0f, 40, true, -100.0f, 100.0f), 20.0f);
    EXPECT_FLOAT_EQ(qm::ui::matrixDragValue(10.0f, -500, false, -100.0f, 100.0f), -100.0f);
    EXPECT_FLOAT_EQ(qm::ui::matrixDragValue(10.0f, -500, false, 0.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(qm::ui::matrixToggleValue(37.0f), 0.0f);
    EXPECT_FLOAT_EQ(qm::ui::matrixToggleValue(-0.6f), 0.0f);
    EXPECT_FLOAT_EQ(qm::ui::matrixToggleValue(0.4f), 100.0f);
    EXPECT_EQ(qm::ui::matrixTooltip({ p::modvcf, 0, 3 }),
              "LFO*MW > FILTER  (click = on/off, drag = amount, double-click = 0)");
    EXPECT_EQ(qm::ui::matrixTooltip({ -1, 2, 0 }), "");
}

class Matrix : public UiFixture
{
protected:
    // The view needs the processor, so it is built after UiFixture::SetUp and sized exactly like
    // the grid under test.
    void SetUp() override
    {
        UiFixture::SetUp();
        view = std::make_unique<qm::ui::MatrixView>(*processor);
        view->setSize(kWidth, kHeight);
    }
    void TearDown() override
    {
        // The view is freed before the base teardown releases the processor it refers to.
        view.reset();
        UiFixture::TearDown();
    }

    // Centre of the cell in column c, row r.
    juce::Point<float> centre(int c, int r) const
    {
        // A fresh grid of the same size as the view, so its cell bounds match the layout the view
        // uses.
        return qm::ui::MatrixGrid(kWidth, kHeight).cellBounds(c, r).getCentre().toFloat();
    }

    // Sends down and up with the given click count. For two clicks it then adds the double-click
    // callback.
    void click(juce::Point<float> at, int clicks = 1)
    {
        view->mouseDown(qm::test::mouseAt(*view, at.x, at.y, qm::test::pressed(), clicks));
        view->mouseUp(qm::test::mouseAt(*view, at.x, at.y, {}, clicks));
        if (clicks == 2)
            view->mouseDoubleClick(qm::test::mouseAt(*view, at.x, at.y, {}, 2));
    }

    // A positive up moves the pointer towards smaller y. The drag goes halfway first and then the
    // full distance, always keeping the press point as its origin, and the same modifiers are held
    // throughout.
    void drag(juce::Point<float> from, float up, juce::ModifierKeys mods = {})
    {
        view->mouseDown(qm::test::mouseAt(*view, from.x, from.y, qm::test::pressed(mods.getRawFlags())));
        view->mouseDrag(
            qm::test::mouseAt(*view, from.x, from.y - up / 2.0f, qm::test::pressed(mods.getRawFlags()), 1, from));
        view->mouseDrag(qm::test::mouseAt(*view, from.x, from.y - up, qm::test::pressed(mods.getRawFlags()), 1, from));
        view->mouseUp(qm::test::mouseAt(*view, from.x, from.y - up, mods, 1, from));
    }

    std::unique_ptr<qm::ui::MatrixView> view;
};

// Clicks alternate 37 to 0 and then 0 to 100, each as a balanced gesture. Row 4 in column 3 is
// keyvcf, which runs 0..100, and one click takes it to 100.
TEST_F(Matrix, ClickTogglesBetweenZeroAndFull)
{
    qm::test::GestureCounter gestures(param(p::modvcf));
    set(p::modvcf, 37.0f);
    click(centre(3, 0));
    EXPECT_FLOAT_EQ(value(p::modvcf), 0.0f);
    click(centre(3, 0));
    EXPECT_FLOAT_EQ(value(p::modvcf), 100.0f);
    EXPECT_TRUE(gestures.balanced());
    EXPECT_EQ(gestures.changesOutsideGestures, 0);

    click(centre(3, 4)); // keyvcf, 0..100
    EXPECT_FLOAT_EQ(value(p::keyvcf), 100.0f);
}

// The serialised state must match byte for byte after both a single and a double click, and no
// cell may become active.
TEST_F(Matrix, ClickOnAnEmptyCellDoesNothing)
{
    const auto before = processor->parameters.copyState().toXmlString();
    click(centre(0, 2)); // WHEEL x OSC
    click(centre(0, 2), 2);
    EXPECT_EQ(processor->parameters.copyState().toXmlString(), before);
    EXPECT_EQ(view->getActiveCell(), -1);
}

// Up 40 gives 10 + 40 = 50, and with Shift 10 + 10 = 20. A 900-pixel drag clamps lfowav to -100 or
// 100, and velvca to its floor of 0.
TEST_F(Matrix, VerticalDragSetsTheAmount)
{
    set(p::lfowav, 10.0f);
    drag(centre(2, 1), 40.0f);
    EXPECT_FLOAT_EQ(value(p::lfowav), 50.0f);

    set(p::lfowav, 10.0f);
    drag(centre(2, 1), 40.0f, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
    EXPECT_FLOAT_EQ(value(p::lfowav), 20.0f);

    drag(centre(2, 1), -900.0f);
    EXPECT_FLOAT_EQ(value(p::lfowav), -100.0f);
    drag(centre(2, 1), 900.0f);
    EXPECT_FLOAT_EQ(value(p::lfowav), 100.0f);

    set(p::velvca, 50.0f);
    drag(centre(4, 5), -900.0f); // velvca runs 0..100
    EXPECT_FLOAT_EQ(value(p::velvca), 0.0f);
}

// A 2-pixel drag is too small to count as a drag, so it toggles atvcf from 0 to 100, as one
// gesture.
TEST_F(Matrix, SmallDragCountsAsAClick)
{
    set(p::atvcf, 0.0f);
    qm::test::GestureCounter gestures(param(p::atvcf));
    drag(centre(3, 3), 2.0f);
    EXPECT_FLOAT_EQ(value(p::atvcf), 100.0f);
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_TRUE(gestures.balanced());
}

// Whatever the presses toggle on the way, the double-click leaves modosc at exactly 0, from any
// start.
TEST_F(Matrix, DoubleClickEndsAtZero)
{
    for (const float start : { 0.0f, 37.0f, -80.0f, 100.0f })
    {
        set(p::modosc, start);
        click(centre(0, 0));
        click(centre(0, 0), 2);
        EXPECT_FLOAT_EQ(value(p::modosc), 0.0f) << start;
    }
}

// The tooltip follows mouseMove. (5, 5) lies above and left of the grid, so the tooltip clears.
TEST_F(Matrix, TooltipNamesTheCellUnderTheMouse)
{
    const auto c = centre(3, 0);
    view->mouseMove(qm::test::mouseAt(*view, c.x, c.y));
    EXPECT_EQ(view->getTooltip(), "LFO*MW > FILTER  (click = on/off, drag = amount, double-click = 0)");
    view->mouseMove(qm::test::mouseAt(*view, 5.0f, 5.0f));
    EXPECT_EQ(view->getTooltip(), "");
}

// 0.4 draws neither a bar nor a number in the cell. Plus and minus 60 draw bars of accent and of
// orange, each at 75% over the display colour.
TEST_F(Matrix, SmallAmountsDrawNoBar)
{
    set(p::modosc, 0.4f);
    const auto cell = qm::ui::MatrixGrid(kWidth, kHeight).cellBounds(0, 0).reduced(2);
    const auto positive = qm::ui::Palette::display.overlaidWith(qm::ui::Palette::accent.withAlpha(0.75f));
    const auto negative = qm::ui::Palette::display.overlaidWith(qm::ui::Palette::orange.withAlpha(0.75f));
    auto image = qm::test::render(*view);
    EXPECT_EQ(qm::test::countPixels(image, cell, positive, 30), 0);
    EXPECT_EQ(qm::test::countPixels(image, cell, qm::ui::Palette::white, 60), 0); // no number either
    set(p::modosc, 60.0f);
    image = qm::test::render(*view);
    EXPECT_GT(qm::test::countPixels(image, cell, positive, 30), 50);
    set(p::modosc, -60.0f);
    image = qm::test::render(*view);
    EXPECT_GT(qm::test::countPixels(image, cell, negative, 30), 50);
}

} // namespace

} // namespace qm::test
