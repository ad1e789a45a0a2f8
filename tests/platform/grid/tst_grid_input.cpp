// Mouse and keyboard on the grid: the cursor moves before the events, clicks on cells, check
// boxes and titles, keys, the popup menu and the mouse capture.
#include "GridFixture.h"
#include "core/HandlerErrors.h"
#include "grid/MouseCaptureScope.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <stdexcept>

using namespace gridfx;

namespace {

// Whatever is neither left nor right reads as M. ctrl is added before shift, so a left click with
// both gives "L+ctrl+shift"; other modifiers leave no trace.
QString buttonName(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QString name = button == Qt::LeftButton ? u"L"_s : button == Qt::RightButton ? u"R"_s : u"M"_s;
    if (modifiers & Qt::ControlModifier)
        name += u"+ctrl"_s;
    if (modifiers & Qt::ShiftModifier)
        name += u"+shift"_s;
    return name;
}

// A fixture whose handlers log what they see: the cursor, the selected column and the cell.
class LoggedGrid : public GridFixture {
public:
    explicit LoggedGrid(int rows = 8) : GridFixture(rows)
    {
        // The record and the selected column are read while the event runs, so the log shows
        // whether the cursor had already moved. MouseCoord counts the indicator as column 0 and
        // the titles as row 0: a click on (3,4) logs record 4 and column 2.
        grid->OnMouseDown = [this](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                                   int y) {
            const TGridCoord cell = grid->MouseCoord(x, y);
            log << u"down %1 rec %2 col %3 at (%4,%5)"_s.arg(buttonName(button, modifiers))
                       .arg(dataSet.RecNo())
                       .arg(grid->SelectedIndex())
                       .arg(cell.X)
                       .arg(cell.Y);
        };
        grid->OnCellClick = [this](TColumnEh* column) {
            log << u"click %1 rec %2"_s.arg(column->FieldName()).arg(dataSet.RecNo());
        };
        grid->OnDblClick = [this](QObject*) { log << u"dbl rec %1"_s.arg(dataSet.RecNo()); };
        grid->OnTitleClick = [this](TColumnEh* column) { log << u"title "_s + column->Title().Caption(); };
        grid->OnTitleBtnClick = [this](QObject*, int col, TColumnEh* column) {
            log << u"btn %1 %2"_s.arg(col).arg(column->Title().Caption());
        };
        // The key is logged before onKey runs, so the log keeps the key as it was pressed even
        // when onKey then changes it through the reference or throws.
        grid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
            log << u"key %1 rec %2"_s.arg(key).arg(dataSet.RecNo());
            if (onKey)
                onKey(key);
        };
    }

    // Empties the log as well, so a call returns what was raised since the one before.
    QString take()
    {
        const QString text = log.join(u"; "_s);
        log.clear();
        return text;
    }

    QStringList log;
    std::function<void(int& key)> onKey;
};

struct ClickCase {
    const char* name;
    int col;
    int row;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    QString log;
    int recNo;
    int selectedIndex;
};

TEST(GridInput, AClickMovesTheCursorBeforeTheMouseAndClickEvents)
{
    // Every case starts from record 1 and column 0. A data cell (col,row) leads to record row and
    // column col - 1. The indicator has no column, so (0,6) moves to record 6 and keeps column 0.
    // A title raises the mouse event too but leaves both as they were.
    const std::vector<ClickCase> cases = {
        {"left click on a data cell",
         3,
         4,
         Qt::LeftButton,
         {},
         u"down L rec 4 col 2 at (3,4); click L_Level rec 4"_s,
         4,
         2},
        {"right click moves too, without a cell click",
         2,
         5,
         Qt::RightButton,
         {},
         u"down R rec 5 col 1 at (2,5)"_s,
         5,
         1},
        {"ctrl click", 1, 2, Qt::LeftButton, Qt::ControlModifier,
         u"down L+ctrl rec 2 col 0 at (1,2); click VC_CODE rec 2"_s, 2, 0},
        {"shift click on the check box column", 4, 7, Qt::LeftButton, Qt::ShiftModifier,
         u"down L+shift rec 7 col 3 at (4,7); click XZTMP rec 7"_s, 7, 3},
        {"a click on the indicator moves the record only",
         0,
         6,
         Qt::LeftButton,
         {},
         u"down L rec 6 col 0 at (0,6)"_s,
         6,
         0},
        {"a click on a title moves nothing",
         2,
         0,
         Qt::LeftButton,
         {},
         u"down L rec 1 col 0 at (2,0); title 名称"_s,
         1,
         0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case: a cursor left by the case before would change the values
        // expected where nothing moves.
        LoggedGrid f;
        f.show();
        clickCell(*f.grid, c.col, c.row, c.button, c.modifiers);
        EXPECT_EQ(f.take(), c.log);
        EXPECT_EQ(f.dataSet.RecNo(), c.recNo);
        EXPECT_EQ(f.grid->SelectedIndex(), c.selectedIndex);
        EXPECT_EQ(f.grid->currentIndex().row(), c.recNo - 1);
    }
}

TEST(GridInput, ClicksInTheFrozenColumnsAreCellClicksToo)
{
    LoggedGrid f;
    f.grid->SetFrozenCols(2);
    f.show(260, 200);
    // setValue clamps to the range of the bar, so the window has to be narrower than the columns
    // for 30 to scroll anything.
    f.grid->horizontalScrollBar()->setValue(30);
    clickCell(*f.grid, 2, 3);
    EXPECT_EQ(f.take(), u"down L rec 3 col 1 at (2,3); click VC_Name rec 3"_s);
    // Record 3 and column 1 are left from the click above, because a title click moves nothing.
    clickCell(*f.grid, 2, 0);
    EXPECT_EQ(f.take(), u"down L rec 3 col 1 at (2,0); title 名称"_s);
}

TEST(GridInput, CheckBoxClicksChangeTheFieldOnlyWhenTheGridIsNotReadOnly)
{
    struct CheckCase {
        const char* name;
        bool readOnly;
        int clicks;
        bool checked;
    };
    const std::vector<CheckCase> cases = {
        {"read-only: the owner reacts, nothing changes", true, 1, false},
        {"editable: a click ticks", false, 1, true},
        {"editable: a second click clears", false, 2, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedGrid f;
        f.grid->SetReadOnly(c.readOnly);
        f.show();
        // Each click on an editable grid toggles the box, so two clicks end at the unchecked state
        // again. The first click also moves to record 3, the record that AsBoolean reads
        // afterwards.
        for (int i = 0; i < c.clicks; ++i)
            clickCell(*f.grid, 4, 3); // record 3 starts unchecked
        EXPECT_EQ(f.dataSet.FieldByName(u"XZTMP")->AsBoolean(), c.checked);
        // The cell click is raised in a read-only grid as well, so a handler can still react when
        // the field stays as it is.
        EXPECT_EQ(f.log.last(), u"click XZTMP rec 3"_s);
        // dsBrowse shows that the new value is not left in a pending edit.
        EXPECT_EQ(f.dataSet.State(), dsBrowse);
    }
}

TEST(GridInput, TitleClicksNeedPressAndReleaseOnTheSameTitle)
{
    struct TitleCase {
        const char* name;
        bool titleButtons;
        int pressCol;
        QPoint release; // cell
        QString log;
    };
    // With title buttons on, one click raises OnTitleClick and then OnTitleBtnClick, whose index
    // leaves out the indicator: grid column 2 is button 1.
    const std::vector<TitleCase> cases = {
        {"a title", false, 2, {2, 0}, u"title 名称"_s},
        {"a title button", true, 2, {2, 0}, u"title 名称; btn 1 名称"_s},
        {"released on another title", true, 2, {3, 0}, u""_s},
        {"released on a data cell", true, 2, {2, 2}, u""_s},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedGrid f;
        f.grid->SetTitleButtons(c.titleButtons);
        // The press would log its own line through this handler; without it the log of a cancelled
        // click is empty.
        f.grid->OnMouseDown = nullptr;
        f.show();
        QWidget* titles = f.grid->horizontalHeader()->viewport();
        // CellRect is in grid coordinates and the header's viewport has its own, so both points
        // are mapped. The release goes to the header even when it lies over a data cell, because
        // Qt keeps sending mouse events to the pressed widget until the button is let go.
        const QPoint press = titles->mapFrom(f.grid.get(), f.grid->CellRect(c.pressCol, 0).center());
        const QPoint release =
            titles->mapFrom(f.grid.get(), f.grid->CellRect(c.release.x(), c.release.y()).center());
        QTest::mousePress(titles, Qt::LeftButton, {}, press);
        QTest::mouseRelease(titles, Qt::LeftButton, {}, release);
        EXPECT_EQ(f.take(), c.log);
    }
}

// A double click is one click and then the double click: its second press and release raise
// nothing else, on a cell as on a title.
TEST(GridInput, ADoubleClickIsOneClickAndTheDoubleClick)
{
    LoggedGrid f;
    f.grid->SetTitleButtons(true);
    f.show();
    mouseAt(*f.grid, f.grid->CellRect(2, 5).center(), Qt::LeftButton, {}, true);
    EXPECT_EQ(f.take(), u"down L rec 5 col 1 at (2,5); click VC_Name rec 5; dbl rec 5"_s);
    mouseAt(*f.grid, f.grid->CellRect(2, 0).center(), Qt::LeftButton, {}, true);
    EXPECT_EQ(f.take(), u"down L rec 5 col 1 at (2,0); title 名称; btn 1 名称; dbl rec 5"_s);
}

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::function<void(int&)> onKey;
    int recNo;
    int selectedIndex;
    int errors;
};

TEST(GridInput, KeyDownComesFirstAndKeysMoveTheCursor)
{
    // Each case starts at record 2, column 1. With 10 rows in view page down goes to 2 + 10 = 12;
    // ctrl+end takes the last column too, index 4 of five. A handler that sets the key to 0 or
    // throws stops the move, and one that puts in another key gets that key's move.
    const std::vector<KeyCase> cases = {
        {"down arrow", Qt::Key_Down, {}, nullptr, 3, 1, 0},
        {"up arrow", Qt::Key_Up, {}, nullptr, 1, 1, 0},
        {"right arrow moves the column", Qt::Key_Right, {}, nullptr, 2, 2, 0},
        {"tab moves the column", Qt::Key_Tab, {}, nullptr, 2, 2, 0},
        {"page down moves a page", Qt::Key_PageDown, {}, nullptr, 12, 1, 0},
        {"ctrl+end goes to the last record", Qt::Key_End, Qt::ControlModifier, nullptr, 100, 4, 0},
        {"the handler swallows the key", Qt::Key_Down, {}, [](int& key) { key = 0; }, 2, 1, 0},
        {"the handler turns it into another key",
         Qt::Key_Down,
         {},
         [](int& key) { key = Qt::Key_Up; },
         1,
         1,
         0},
        {"the handler fails", Qt::Key_Down, {}, [](int&) { throw std::runtime_error("no"); }, 2, 1, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        int errors = 0;
        // Takes the handler's exception for the length of one case, so it is counted here while
        // keyClick returns as usual.
        const ScopedHandlerErrorDisplay display([&](std::exception_ptr) { ++errors; });
        LoggedGrid f(100);
        f.show(420, 200); // 10 rows in view
        f.dataSet.SetRecNo(2);
        f.grid->SetSelectedIndex(1);
        f.onKey = c.onKey;
        QTest::keyClick(f.grid.get(), Qt::Key(c.key), c.modifiers);
        EXPECT_TRUE(f.log.contains(u"key %1 rec 2"_s.arg(c.key))) << f.take().toStdString();
        EXPECT_EQ(f.dataSet.RecNo(), c.recNo);
        EXPECT_EQ(f.grid->SelectedIndex(), c.selectedIndex);
        EXPECT_EQ(errors, c.errors);
    }
}

TEST(GridInput, TheCurrentCellFollowsTheDataSet)
{
    GridFixture f(20);
    f.show();
    ASSERT_TRUE(f.dataSet.Locate(u"VC_CODE"_s, Variant(u"1015"_s), {}));
    // Code 1015 belongs to record 15, which is model row 14 but grid row 15, since grid row 0
    // holds the titles.
    EXPECT_EQ(f.grid->currentIndex().row(), 14);
    EXPECT_FALSE(f.grid->CellRect(1, 15).isEmpty()); // scrolled into view
    f.grid->SetSelectedIndex(1);
    EXPECT_EQ(f.grid->SelectedField(), f.dataSet.FieldByName(u"VC_Name"));
    f.dataSet.SetFilter(u"L_Level=0"_s);
    f.dataSet.SetFiltered(true);
    // The filter changes the record numbers, so the row is compared with the new RecNo and not
    // with a fixed number.
    EXPECT_EQ(f.grid->currentIndex().row(), f.dataSet.RecNo() - 1);
    f.dataSet.Close();
    EXPECT_FALSE(f.grid->currentIndex().isValid());
    EXPECT_EQ(f.grid->SelectedField(), nullptr);
}

TEST(GridInput, ARightClickOpensAQtPopupMenuFromAnyCell)
{
    GridFixture f;
    f.grid->SetFrozenCols(1);
    QMenu menu;
    menu.addAction(u"刷新"_s);
    f.grid->SetPopupMenu(&menu);
    f.show();
    // With a frozen column the cells live in two widgets: the viewport and the child lying over
    // cell (1,2). Each has to open the menu by itself.
    for (QWidget* cells : {f.grid->viewport(), f.grid->childAt(f.grid->CellRect(1, 2).center())}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), cells->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(cells, &event);
        EXPECT_TRUE(menu.isVisible());
        // Without hiding it, the menu opened by the first widget would make the check pass for the
        // second.
        menu.hide();
    }
    EXPECT_EQ(f.grid->PopupMenu(), &menu);
}

TEST(GridInput, MouseCaptureLastsForTheScope)
{
    GridFixture f;
    f.show();
    {
        const MouseCaptureScope capture(f.grid.get());
        EXPECT_EQ(QWidget::mouseGrabber(), f.grid.get());
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // A grid that was never shown grabs nothing, so the scope has no effect on it.
    TDBGridEh hidden;
    const MouseCaptureScope none(&hidden);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
