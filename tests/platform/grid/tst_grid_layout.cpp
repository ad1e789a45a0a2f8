// Cell coordinates, cell rectangles, column widths and frozen columns of the grid.
#include "GridFixture.h"

#include <QHeaderView>
#include <QScrollBar>
#include <map>

using namespace gridfx;

namespace {

// Rows are 17 pixels and a line, the title row as high; the indicator is 11 pixels and a line;
// columns are their width and a line.
constexpr int Row = 18;
// With dgIndicator the first data column starts here: the indicator cell covers pixels 0 to 10,
// its line is pixel 11, so column 1 begins at 12.
constexpr int Indicator = 12;

// One option set with one cell to find in it. The coordinates are grid coordinates, so their
// meaning depends on the options: with dgIndicator column 0 is the indicator, with dgTitles row 0
// is the title row, and without them 0 is already the first data column or row.
struct CellCase {
    const char* name;
    TDBGridOptions options;
    int col;
    int row;
    QRect expected; // relative to the grid's frame
};

constexpr TDBGridOptions Lines = dgColLines | dgRowLines;

// Checks CellRect and MouseCoord against each other for each option set: the rectangle must lie
// where the widths put it, and points inside that rectangle must lead back to the same column and
// row.
TEST(GridLayout, CellRectAndMouseCoordAgree)
{
    // Left edge of the level column when the indicator is shown, each width followed by one line
    // pixel. The case without an indicator subtracts Indicator again instead of repeating the sum.
    const int afterName = Indicator + CodeWidth + 1 + NameWidth + 1;
    // Tops are the row number times 18, with the title row counting as row 0 if it is shown: the
    // third record is row 3 at 3 * 18 = 54 with titles, while without titles the last of eight
    // records is row 7 at 126. In the case without lines the second column starts at CodeWidth,
    // not at CodeWidth + 1.
    const std::vector<CellCase> cases = {
        {"corner", Lines | dgTitles | dgIndicator, 0, 0, {0, 0, 11, 17}},
        {"title of the first column", Lines | dgTitles | dgIndicator, 1, 0, {Indicator, 0, CodeWidth, 17}},
        {"indicator of the first row", Lines | dgTitles | dgIndicator, 0, 1, {0, Row, 11, 17}},
        {"first data cell", Lines | dgTitles | dgIndicator, 1, 1, {Indicator, Row, CodeWidth, 17}},
        {"name of the third row",
         Lines | dgTitles | dgIndicator,
         2,
         3,
         {Indicator + CodeWidth + 1, 3 * Row, NameWidth, 17}},
        {"check box of the second row",
         Lines | dgTitles | dgIndicator,
         4,
         2,
         {afterName + LevelWidth + 1, 2 * Row, CheckWidth, 17}},
        {"titles only: title", Lines | dgTitles, 0, 0, {0, 0, CodeWidth, 17}},
        {"titles only: first data cell", Lines | dgTitles, 0, 1, {0, Row, CodeWidth, 17}},
        {"titles only: name of the second row",
         Lines | dgTitles,
         1,
         2,
         {CodeWidth + 1, 2 * Row, NameWidth, 17}},
        {"indicator only: indicator", Lines | dgIndicator, 0, 0, {0, 0, 11, 17}},
        {"indicator only: first data cell", Lines | dgIndicator, 1, 0, {Indicator, 0, CodeWidth, 17}},
        {"indicator only: name of the second row",
         Lines | dgIndicator,
         2,
         1,
         {Indicator + CodeWidth + 1, Row, NameWidth, 17}},
        {"neither: first data cell", Lines, 0, 0, {0, 0, CodeWidth, 17}},
        {"neither: state of the last row",
         Lines,
         4,
         7,
         {afterName - Indicator + LevelWidth + 1 + CheckWidth + 1, 7 * Row, StateWidth, 17}},
        {"no lines: the cell takes its line too", dgTitles, 1, 1, {CodeWidth, Row, NameWidth, 17}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own grid, so no option or scroll position carries over from the case
        // before.
        GridFixture f(8);
        f.grid->SetOptions(c.options);
        f.show(500, 220);
        const int frame = f.grid->frameWidth();
        // The rectangles in the table start at the first pixel inside the frame, while CellRect
        // and MouseCoord count from the grid's outer corner.
        const QRect expected = c.expected.translated(frame, frame);
        EXPECT_EQ(f.grid->CellRect(c.col, c.row), expected);
        const TGridCoord cell{c.col, c.row};
        EXPECT_EQ(f.grid->MouseCoord(expected.center().x(), expected.center().y()), cell);
        EXPECT_EQ(f.grid->MouseCoord(expected.left(), expected.top()), cell);
        // QRect's right and bottom are the last pixels inside, so this point is still in the cell.
        // A cell with top 18 and height 17 ends at 34; pixel 35 is its line.
        EXPECT_EQ(f.grid->MouseCoord(expected.right(), expected.bottom()), cell);
    }
}

// Uses a literal 1 where the other tests ask frameWidth(), so that a wrong frame width can't
// cancel out on both sides. The first data cell then starts at x = 1 + 12 = 13 and y = 1 + 18 =
// 19.
TEST(GridLayout, AGridWithoutCtl3DHasAOneLineFrame)
{
    GridFixture f(4);
    f.grid->SetCtl3D(false);
    f.show();
    EXPECT_EQ(f.grid->frameWidth(), 1);
    EXPECT_EQ(f.grid->CellRect(1, 1), QRect(1 + Indicator, 1 + Row, CodeWidth, 17));
    EXPECT_EQ(f.grid->MouseCoord(1 + Indicator, 1 + Row), (TGridCoord{1, 1}));
}

// Qt leaves a child hidden when it is created in a parent that is already visible, until something
// shows it. No show() is called here, so the grid has to become visible through its own
// construction.
TEST(GridLayout, AGridBuiltIntoAParentOnScreenIsShown)
{
    QWidget parent;
    parent.show();
    const TDBGridEh grid(&parent, u"DBGridEh1"_s);
    EXPECT_TRUE(grid.isVisible());
}

TEST(GridLayout, PointsOutsideTheCellsAndCellsOutOfViewHaveNoCoordinates)
{
    GridFixture f(3);
    f.show(500, 220);
    const int frame = f.grid->frameWidth();
    // First pixel past the last column: Indicator already holds its own line, the five columns add
    // their widths, and the 5 is one line pixel for each of them.
    const int right = frame + Indicator + CodeWidth + NameWidth + LevelWidth + CheckWidth + StateWidth + 5;
    // The title and three records take four rows of 18 pixels, so the last row ends at 72 below
    // the frame and the first point lies 4 pixels under that, still inside the grid. The last two
    // points are outside the widget itself.
    const std::map<const char*, QPoint> outside = {
        {"below the last row", {frame + 20, frame + Row * 4 + 4}},
        {"right of the last column", {right + 4, frame + Row + 4}},
        {"left of and above the grid", {-5, -5}},
        {"below the grid", {frame + 20, 400}},
    };
    for (const auto& [name, at] : outside) {
        SCOPED_TRACE(name);
        // A default TGridCoord is the answer for no cell, which callers can compare against.
        EXPECT_EQ(f.grid->MouseCoord(at.x(), at.y()), TGridCoord());
    }
    EXPECT_TRUE(f.grid->CellRect(1, 4).isEmpty()); // no fourth row
    EXPECT_TRUE(f.grid->CellRect(6, 1).isEmpty()); // no sixth column
    EXPECT_TRUE(f.grid->CellRect(-1, 1).isEmpty());

    GridFixture tall(30);
    tall.show(500, 220);
    // A height of 220 has room for about twelve rows of 18 pixels, so row 5 is in view. Row 25
    // would start at 450, so it exists but has no rectangle until the grid scrolls to it.
    EXPECT_FALSE(tall.grid->CellRect(1, 5).isEmpty());
    EXPECT_TRUE(tall.grid->CellRect(1, 25).isEmpty()); // scrolled out
}

// Hiding a column must not renumber the ones after it: the level column stays grid column 3
// although it moves into the place of the name column, and number 2 simply has no rectangle.
TEST(GridLayout, HiddenColumnsKeepTheirNumbers)
{
    GridFixture f(4);
    f.show(500, 220);
    f.grid->Columns()[1]->SetVisible(false);
    EXPECT_TRUE(f.grid->CellRect(2, 1).isEmpty());
    const QRect level = f.grid->CellRect(3, 1);
    // The hidden column leaves neither its width nor its line behind, so only the code column
    // stands before this one.
    EXPECT_EQ(level.left(), f.grid->frameWidth() + Indicator + CodeWidth + 1);
    EXPECT_EQ(f.grid->MouseCoord(level.center().x(), level.center().y()), (TGridCoord{3, 1}));
}

// The limits must hold on both ways a width can change: through SetWidth, and through the header's
// sections, which change without SetWidth being called.
TEST(GridLayout, WidthsStayWithinTheirLimitsAlsoWhenDragged)
{
    GridFixture f(4);
    f.show(500, 220);
    TColumnEh* code = f.grid->Columns()[0];
    QHeaderView* titles = f.grid->horizontalHeader();
    code->SetMaxWidth(80);
    code->SetMinWidth(30);
    struct WidthCase {
        const char* name;
        std::function<void()> change;
        int width;
    };
    // The cases run in this order on one grid, each starting from the width the previous one left.
    // A header section includes the column's line, so a section of 51 pixels gives a width of 50,
    // and one of 300 is cut back to 80.
    const std::vector<WidthCase> cases = {
        {"set above the maximum", [&] { code->SetWidth(200); }, 80},
        {"set below the minimum", [&] { code->SetWidth(10); }, 30},
        {"set within", [&] { code->SetWidth(55); }, 55},
        {"dragged wider than the maximum", [&] { titles->resizeSection(0, 300); }, 80},
        {"dragged within", [&] { titles->resizeSection(0, 51); }, 50},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(code->Width(), c.width);
        // The drawn cell has to follow as well, or the stored width and the header would disagree
        // after a clamped drag.
        EXPECT_EQ(f.grid->CellRect(1, 1).width(), c.width);
    }
}

// Auto-fit changes the header's sections but not the columns' own Width, so the widths set by the
// owner survive it. The check box column is left out of the sharing and the name column stops at
// its maximum; the remaining columns take up the rest.
TEST(GridLayout, AutoFitSharesTheWidthWithoutChangingWidth)
{
    GridFixture f(4);
    f.grid->Columns()[3]->SetAutoFitColWidth(false);
    f.grid->Columns()[1]->SetMaxWidth(150);
    f.grid->SetAutoFitColWidths(true);
    f.show(700, 220);
    int total = 0;
    for (int i = 0; i < f.grid->Columns().Count(); ++i)
        total += f.grid->columnWidth(i);
    // Exact equality: pixels left over from dividing the space have to go to some column, as a gap
    // or an excess of one pixel would fail here.
    EXPECT_EQ(total, f.grid->viewport()->width());
    // columnWidth is the section's width with its line, hence the added 1.
    EXPECT_EQ(f.grid->columnWidth(3), CheckWidth + 1);
    EXPECT_EQ(f.grid->columnWidth(1), 150 + 1);
    EXPECT_GT(f.grid->columnWidth(0), 2 * CodeWidth);
    EXPECT_EQ(f.grid->Columns()[0]->Width(), CodeWidth);
    EXPECT_EQ(f.grid->horizontalScrollBar()->maximum(), 0);

    // Narrowing the shown grid has to share the width anew, not just when the option is set.
    f.grid->resize(500, 220);
    QCoreApplication::processEvents();
    total = 0;
    for (int i = 0; i < f.grid->Columns().Count(); ++i)
        total += f.grid->columnWidth(i);
    EXPECT_EQ(total, f.grid->viewport()->width());
}

TEST(GridLayout, FrozenColumnsStayInPlaceWhileTheOthersScroll)
{
    GridFixture f(6);
    // Two data columns are frozen, code and name, which are grid columns 1 and 2 behind the
    // indicator.
    f.grid->SetFrozenCols(2);
    f.show(260, 200);
    std::map<std::pair<int, int>, int> painted; // (recNo, data column) -> times
    std::map<int, QRect> drawn;                 // data column -> rectangle in the first row
    f.grid->OnDrawColumnCell = [&](QObject*, const QRect& rect, int dataCol, TColumnEh*, TGridDrawState) {
        ++painted[{f.grid->PaintingRecNo(), dataCol}];
        if (f.grid->PaintingRecNo() == 1)
            drawn[dataCol] = rect;
    };
    const QRect code = f.grid->CellRect(1, 1);
    const QRect name = f.grid->CellRect(2, 1);
    const QRect check = f.grid->CellRect(4, 1);
    // The bar must reach beyond 40, or setValue(40) below would be cut to its maximum and the
    // expected shift would be wrong.
    ASSERT_GT(f.grid->horizontalScrollBar()->maximum(), 40);

    f.grid->horizontalScrollBar()->setValue(40);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.grid->CellRect(1, 1), code);
    EXPECT_EQ(f.grid->CellRect(2, 1), name);
    EXPECT_EQ(f.grid->CellRect(4, 1), check.translated(-40, 0));
    // The frozen name column covers what scrolled under it.
    EXPECT_EQ(f.grid->MouseCoord(name.right(), name.center().y()), (TGridCoord{2, 1}));
    // The line follows name.right(), so this point is just inside the scrolling part. After 40
    // pixels the level column is hidden under the frozen ones and the check box column, number 4,
    // comes next.
    EXPECT_EQ(f.grid->MouseCoord(name.right() + 3, name.center().y()).X, 4);

    // Scrolling may already have painted cells, so the counts start again just before the one
    // paint that grab() makes.
    painted.clear();
    f.grid->grab();
    EXPECT_EQ(drawn[0], code);
    EXPECT_EQ(drawn[1], name);
    EXPECT_EQ(drawn[3], check.translated(-40, 0));
    // A frozen cell drawn both with the scrolled cells and again on top would count 2. One never
    // drawn counts 0, since the map creates missing entries as zero.
    for (int recNo = 1; recNo <= 6; ++recNo) {
        EXPECT_EQ((painted[{recNo, 0}]), 1) << "record " << recNo;
        EXPECT_EQ((painted[{recNo, 1}]), 1) << "record " << recNo;
    }

    // Moving to a column right of the frozen ones scrolls it out from under them.
    f.grid->horizontalScrollBar()->setValue(f.grid->horizontalScrollBar()->maximum());
    // At the far right the level column lies under the frozen ones, though by its scroll position
    // alone it could seem near enough to view. Making it current has to bring its left edge to the
    // first pixel after the name column's line, which is name.right() + 2.
    f.grid->SetSelectedIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.grid->CellRect(3, 1).left(), name.right() + 2);
    // A frozen cell becoming current leaves the scrolling as it is.
    f.grid->horizontalScrollBar()->setValue(40);
    f.grid->SetSelectedIndex(0);
    EXPECT_EQ(f.grid->horizontalScrollBar()->value(), 40);
}

TEST(GridLayout, FrozenColumnsFollowVerticalScrolling)
{
    GridFixture f(100);
    f.grid->SetFrozenCols(1);
    f.show(300, 200);
    // Moving the cursor to record 60 of 100 scrolls it into view; with the title as row 0 it is
    // grid row 60.
    f.dataSet.SetRecNo(60);
    QCoreApplication::processEvents();
    const QRect code = f.grid->CellRect(1, 60);
    const QRect name = f.grid->CellRect(2, 60);
    ASSERT_FALSE(code.isEmpty());
    // The frozen column and the scrolling ones must show the same record at the same height after
    // vertical scrolling.
    EXPECT_EQ(code.top(), name.top());
    EXPECT_EQ(f.grid->MouseCoord(code.center().x(), code.center().y()), (TGridCoord{1, 60}));
}

} // namespace
