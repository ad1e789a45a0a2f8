// Painting: the cell events per visible cell with the painted record active, colours and the
// owner's drawing, check boxes, repaints around disabled controls, and a rendered grid.
#include "GridFixture.h"
#include "core/HandlerErrors.h"
#include "data/DataSetScopes.h"
#include "grid/GridCellDrawing.h"
#include "tests/support/Screenshots.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <set>
#include <stdexcept>

using namespace gridfx;

namespace {

// Height of the title row and of a data row in pixels. showFortyRows sizes the grid with it, and
// its closing assertion fails if the grid's rows stop being that high.
constexpr int Row = 18;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Watches the widget as an event filter that lets every event through, so counting does not
    // change what is painted.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int take() { return std::exchange(m_count, 0); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// recNo is what the grid says it paints and code is what the dataset's field gives at that moment.
// If the two do not match, the painted record was not the active one.
struct PaintedCell {
    int recNo;
    int dataCol;
    QString code; // the dataset's code while the cell was painted
};

// A grid of 40 fully visible rows over many records.
void showFortyRows(GridFixture& f)
{
    f.show(500, 100);
    const int frame = f.grid->frameWidth();
    // Two frame edges, one title row and 40 data rows: 41 * 18 = 738 pixels plus the frame, of
    // which the viewport gets 40 * 18 = 720.
    f.grid->resize(500, 2 * frame + Row + 40 * Row);
    QCoreApplication::processEvents();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(f.grid->viewport()->height(), 40 * Row);
}

TEST(GridPaint, RaisesTheCellEventsForVisibleCellsOnlyWithThePaintedRecordActive)
{
    GridFixture f(10000);
    showFortyRows(f);
    std::vector<PaintedCell> params;
    std::vector<PaintedCell> drawn;
    int wrongRects = 0;
    TField* code = f.dataSet.FieldByName(u"VC_CODE");
    f.grid->OnGetCellParams = [&](QObject* sender, TColumnEh* column, QFont&, QColor&, QColor&,
                                  TGridDrawState) {
        EXPECT_EQ(sender, f.grid.get());
        params.push_back({f.grid->PaintingRecNo(), column->Index(), code->AsString()});
    };
    f.grid->OnDrawColumnCell = [&](QObject*, const QRect& rect, int dataCol, TColumnEh* column,
                                   TGridDrawState) {
        EXPECT_EQ(column->Index(), dataCol);
        drawn.push_back({f.grid->PaintingRecNo(), dataCol, code->AsString()});
        // With titles, record n is grid row n.
        if (rect != f.grid->CellRect(dataCol + 1, f.grid->PaintingRecNo()))
            ++wrongRects;
    };
    struct ScrollCase {
        const char* name;
        int recNo;
        int firstPainted;
    };
    // The cases share one grid, so the scrolling carries on from one to the next. A record below
    // the view is scrolled in just far enough to become the last row: 5000 - 39 = 4961 and 10000 -
    // 39 = 9961.
    for (const ScrollCase c : {ScrollCase{"at the top", 1, 1}, ScrollCase{"in the middle", 5000, 4961},
                               ScrollCase{"at the end", 10000, 9961}}) {
        SCOPED_TRACE(c.name);
        f.dataSet.SetRecNo(c.recNo);
        QCoreApplication::processEvents();
        // Moving the cursor can repaint by itself, so the lists are cleared after those events and
        // hold the one paint of grab: 40 rows * 5 columns = 200 cells.
        params.clear();
        drawn.clear();
        wrongRects = 0;
        f.grid->grab();
        ASSERT_EQ(params.size(), 40u * 5u);
        ASSERT_EQ(drawn.size(), 40u * 5u);
        // The set drops the repeats from the five columns and sorts, so its size is the number of
        // records painted and its ends are the first and the last of them.
        std::set<int> records;
        for (const PaintedCell& cell : params) {
            records.insert(cell.recNo);
            // The local field pointer named code hides the function, hence the full name.
            EXPECT_EQ(cell.code, gridfx::code(cell.recNo));
        }
        for (const PaintedCell& cell : drawn)
            EXPECT_EQ(cell.code, gridfx::code(cell.recNo));
        EXPECT_EQ(records.size(), 40u);
        EXPECT_EQ(*records.begin(), c.firstPainted);
        EXPECT_EQ(*records.rbegin(), c.firstPainted + 39);
        EXPECT_EQ(wrongRects, 0);
        EXPECT_EQ(f.dataSet.RecNo(), c.recNo); // painting never moves the cursor
        EXPECT_EQ(code->AsString(), gridfx::code(c.recNo));
    }
    // The canvas and the painted record exist only while a paint runs.
    EXPECT_EQ(f.grid->Canvas(), nullptr);
    EXPECT_EQ(f.grid->PaintingRecNo(), 0);
}

TEST(GridPaint, RepaintsOnceAfterEnableControls)
{
    GridFixture f(50);
    f.show();
    PaintCounter paints(f.grid->viewport());
    int resets = 0;
    QObject::connect(f.grid->model(), &QAbstractItemModel::modelReset, f.grid.get(), [&] { ++resets; });
    // The paints still waiting from show are run and dropped, so that the later counts start from
    // 0.
    QCoreApplication::processEvents();
    paints.take();
    {
        const DisableControlsScope disabled(&f.dataSet);
        for (int recNo = 1; recNo <= 50; ++recNo) {
            f.dataSet.SetRecNo(recNo);
            f.dataSet.Edit();
            f.dataSet.FieldByName(u"VC_Name")->SetAsString(u"改"_s + QString::number(recNo));
            f.dataSet.Post();
        }
        f.dataSet.First();
        // Runs the event loop inside the scope: a repaint or reset queued by the 50 edits would
        // show up here.
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.take(), 0);
        EXPECT_EQ(resets, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(paints.take(), 1);
    // List index 49 is record 50, and section 1 between the bars is VC_Name: the last edit reached
    // the grid in that one refresh.
    EXPECT_EQ(f.rowsText()[49].section(u'|', 1, 1), u"改50"_s);
}

struct ColourCase {
    const char* name;
    std::function<void(GridFixture&)> setup;
    int col; // grid column of the first data row, sampled inside its margin
    QColor expected;
};

TEST(GridPaint, CellColoursComeFromTheGridAndTheOwner)
{
    // The copy outlives the temporary grid that the palette is read from.
    const QPalette palette = TDBGridEh().palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor highlight = palette.color(QPalette::Highlight);
    // The first record and column are current, so grid column 1 samples the current cell and
    // column 2 an ordinary one. The owner's cases on column 1 therefore also show that the owner's
    // colour wins over the highlight.
    const std::vector<ColourCase> cases = {
        {"ordinary cell", [](GridFixture&) {}, 2, base},
        {"the current cell is drawn selected", [](GridFixture&) {}, 1, highlight},
        {"row highlight selects the whole row",
         [](GridFixture& f) { f.grid->SetOptionsEh(f.grid->OptionsEh() | dghRowHighlight); }, 2, highlight},
        {"the owner's background",
         [](GridFixture& f) {
             f.grid->OnGetCellParams = [](QObject*, TColumnEh*, QFont&, QColor&, QColor& background,
                                          TGridDrawState) { background = Qt::red; };
         },
         1, Qt::red},
        {"the column's own background",
         [](GridFixture& f) {
             f.grid->Columns()[1]->OnGetCellParams = [](TColumnEh*, bool, TColCellParamsEh& params) {
                 params.Background = Qt::yellow;
             };
         },
         2, Qt::yellow},
        {"the owner paints over the cell",
         [](GridFixture& f) {
             f.grid->OnDrawColumnCell = [&f](QObject*, const QRect& rect, int, TColumnEh*, TGridDrawState) {
                 f.grid->Canvas()->fillRect(rect, Qt::blue);
             };
         },
         1, Qt::blue},
        {"without default drawing the owner draws the default way with its brush",
         [](GridFixture& f) {
             f.grid->SetDefaultDrawing(false);
             f.grid->OnDrawColumnCell = [&f](QObject*, const QRect& rect, int dataCol, TColumnEh* column,
                                             TGridDrawState state) {
                 f.grid->Canvas()->setBrush(Qt::green);
                 f.grid->DefaultDrawColumnCell(rect, dataCol, column, state);
             };
         },
         2, Qt::green},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(4);
        c.setup(f);
        f.show();
        const QImage image = f.grid->grab().toImage();
        // One pixel in from the corner lies clear of the text. CellRect and grab both start from
        // the grid's own corner, so the point needs no mapping.
        const QPoint inside = f.grid->CellRect(c.col, 1).topLeft() + QPoint(1, 1);
        EXPECT_EQ(image.pixelColor(inside), c.expected);
    }
}

TEST(GridPaint, TheCanvasCarriesTheCellsColoursAndTheDrawState)
{
    GridFixture f(4);
    f.dataSet.SetRecNo(2);
    std::map<std::pair<int, int>, TGridDrawState> states;
    f.grid->OnGetCellParams = [&](QObject*, TColumnEh* column, QFont& font, QColor& fontColor,
                                  QColor& background, TGridDrawState state) {
        // gdFocused depends on whether the window has the keyboard focus, so it is taken out
        // before the comparison.
        states[{f.grid->PaintingRecNo(), column->Index()}] = state & ~TGridDrawState(gdFocused);
        background = QColor(1, 2, 3);
        fontColor = QColor(4, 5, 6);
        font.setBold(true);
    };
    int checked = 0;
    // The background, text colour and font set in OnGetCellParams must have become the canvas's
    // brush, pen and font by the time this event is raised.
    f.grid->OnDrawColumnCell = [&](QObject*, const QRect&, int, TColumnEh*, TGridDrawState) {
        const QPainter* canvas = f.grid->Canvas();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->brush().color(), QColor(1, 2, 3));
        EXPECT_EQ(canvas->pen().color(), QColor(4, 5, 6));
        EXPECT_TRUE(canvas->font().bold());
        ++checked;
    };
    f.show();
    // Drops what show may have painted, so that the one grab is counted: 4 records * 5 columns.
    checked = 0;
    f.grid->grab();
    EXPECT_EQ(checked, 4 * 5);
    // Record 2 is current: its current cell has both flags, its other cells gdRowSelected alone,
    // and other records none. dgRowSelect below gives gdSelected to the whole row; the second grab
    // overwrites the entries in the map.
    EXPECT_EQ((states[{2, 0}]), gdSelected | gdRowSelected);
    EXPECT_EQ((states[{2, 3}]), TGridDrawState(gdRowSelected));
    EXPECT_EQ((states[{1, 0}]), TGridDrawState());

    f.grid->SetOptions(f.grid->Options() | dgRowSelect);
    f.grid->grab();
    EXPECT_EQ((states[{2, 3}]), gdSelected | gdRowSelected);
    EXPECT_EQ((states[{3, 3}]), TGridDrawState());

    // Outside painting the default drawing has no canvas and does nothing.
    f.grid->DefaultDrawColumnCell(f.grid->CellRect(1, 1), 0, f.grid->Columns()[0], {});
}

TEST(GridPaint, AnErrorWhilePaintingIsShownOnceAfterThePaint)
{
    QStringList shown;
    const ScopedHandlerErrorDisplay display(
        [&](std::exception_ptr error) { shown << handlerErrorMessage(error); });
    GridFixture f(4);
    f.show();
    int raised = 0;
    f.grid->OnGetCellParams = [&](QObject*, TColumnEh*, QFont&, QColor&, QColor&, TGridDrawState) {
        ++raised;
        throw std::runtime_error("colour table missing");
    };
    // The handler throws in both grabs, but its error comes out when the events run, and the
    // repeat in the second paint is not shown again.
    f.grid->grab();
    EXPECT_EQ(shown, QStringList()); // not from inside the paint
    QCoreApplication::processEvents();
    f.grid->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList({u"colour table missing"_s}));
    EXPECT_LE(raised, 4); // one per paint: the rest of the paint goes on without events
}

TEST(GridPaint, CheckBoxesSitInTheMiddleOfTheirCell)
{
    struct BoxCase {
        const char* name;
        QRect cell;
        QRect box;
    };
    // Half the cell minus half the box, each rounded down by itself: a width of 30 gives 10 + 15 -
    // 6 = 19, and 31 gives 0 + 15 - 6 = 9. Rounding (30 - 13) / 2 once would give 18. A cell
    // smaller than 13 pixels cuts the box to its own size.
    const std::vector<BoxCase> cases = {
        {"wide and high", {10, 20, 30, 17}, {19, 22, 13, 13}},
        {"odd sizes round down", {0, 0, 31, 18}, {9, 3, 13, 13}},
        {"narrower than the box", {5, 0, 10, 17}, {5, 2, 10, 13}},
        {"lower than the box", {0, 40, 30, 8}, {9, 40, 13, 8}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkBoxRect(c.cell), c.box);
    }

    struct DrawCase {
        const char* name;
        TCheckBoxState state;
        bool enabled;
        bool tick;
    };
    const std::vector<DrawCase> draws = {
        {"checked", cbChecked, true, true},
        {"unchecked", cbUnchecked, true, false},
        {"disabled boxes are empty", cbChecked, false, false},
    };
    for (const DrawCase& c : draws) {
        SCOPED_TRACE(c.name);
        QImage image(30, 17, QImage::Format_RGB32);
        // The red ground tells untouched pixels from painted ones.
        image.fill(Qt::red);
        QPainter painter(&image);
        DrawCheckBoxEh(painter, image.rect(), c.state, c.enabled, false);
        painter.end();
        // In this 30 by 17 image the box starts at (9,2), so its middle is (15,8), which only the
        // tick makes black.
        const QRect box = checkBoxRect(image.rect());
        EXPECT_EQ(image.pixelColor(box.center()) == QColor(Qt::black), c.tick);
        EXPECT_NE(image.pixelColor(box.topLeft() + QPoint(4, 2)), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(box.topLeft() - QPoint(1, 0)), QColor(Qt::red)); // nothing outside
    }
}

TEST(GridPaint, CheckBoxColumnsDrawTheirFieldsState)
{
    GridFixture f(4); // even records are checked
    f.show();
    const QImage image = f.grid->grab().toImage();
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const QRect box = checkBoxRect(f.grid->CellRect(4, row));
        EXPECT_EQ(image.pixelColor(box.center()) == QColor(Qt::black), row % 2 == 0);
    }
}

TEST(GridPaint, RendersLikeADataGrid)
{
    GridFixture f(30);
    f.grid->SetFrozenCols(1);
    f.grid->SetTitleButtons(true);
    f.grid->Columns()[0]->Title().SetSortMarker(smUpEh);
    f.grid->Columns()[0]->Title().SetAlignment(Qt::AlignHCenter);
    f.grid->Columns()[2]->SetAlignment(Qt::AlignRight);
    f.grid->OnGetCellParams = [&f](QObject*, TColumnEh*, QFont&, QColor&, QColor& background,
                                   TGridDrawState state) {
        // The selected cell is left out so that its highlight stays; a background set here would
        // replace it.
        if (!state.testFlag(gdSelected) && f.grid->PaintingRecNo() % 2 == 0)
            background = QColor(0xEE, 0xF4, 0xFF);
    };
    // With record 3 current, row 2 shows the tint and cell (1,3) the highlight.
    f.dataSet.SetRecNo(3);
    f.show(420, 260);
    const QImage image = f.grid->grab().toImage();
    Screenshots screenshots;
    screenshots.save(image, QStringLiteral("grid.png"));
    expectDrawn(image, *f.grid, {f.grid->viewport()});

    // Titles on button faces, a dark caption, an even row tinted, the current cell highlighted.
    const QRect title = f.grid->CellRect(2, 0);
    EXPECT_EQ(image.pixelColor(title.topLeft() + QPoint(1, 1)), QColor(0xF0, 0xF0, 0xF0));
    // Counts pixels dark enough to be caption text. right and bottom still lie inside a QRect,
    // hence the <= in both loops.
    int dark = 0;
    for (int x = title.left(); x <= title.right(); ++x) {
        for (int y = title.top(); y <= title.bottom(); ++y)
            dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 10);
    EXPECT_EQ(image.pixelColor(f.grid->CellRect(2, 2).topLeft() + QPoint(1, 1)), QColor(0xEE, 0xF4, 0xFF));
    EXPECT_EQ(image.pixelColor(f.grid->CellRect(1, 3).topLeft() + QPoint(1, 1)),
              f.grid->palette().color(QPalette::Highlight));
}

} // namespace
