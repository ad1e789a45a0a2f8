// The tree from the keyboard: moving along the tree, expanding and collapsing, the switch cells,
// and the tabs.
#include "account_settings/AccountView.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "ui/TPageControl.h"

using namespace Qt::StringLiterals;

namespace {

const QString AccountTitle = u"科目"_s;

bool isSwitchColumn(const TColumnEh* column)
{
    return column != nullptr && column->Checkboxes();
}

} // namespace

// Zeroing `key` marks the press as handled; each early return leaves it as it came, for the caller
// to deal with. The tab keys are tried before the row check, so the tabs can still be changed
// while this table is empty.
void TFramZEPLO_PLUS_List::treeKeyDown(TAccountTable table, int& key, Qt::KeyboardModifiers shift)
{
    // Qt adds the keypad flag to keys of the numeric pad. Without this mask its plus, minus and
    // asterisk would count as modified and be turned away below.
    const Qt::KeyboardModifiers modifiers = shift & ~Qt::KeypadModifier;
    if (switchTab(key, modifiers)) {
        key = 0;
        return;
    }
    TADODataSet* dataSet = DataSetOf(table);
    if (!hasRows(dataSet) || modifiers != Qt::NoModifier)
        return;
    const TDBGridEh& grid = *ItemsFrame(table)->DBGridEh1;
    const TColumnEh* column = grid.Columns().Items(grid.SelectedIndex());
    const bool onAccount = column != nullptr && column->Title().Caption() == AccountTitle;
    switch (key) {
    case Qt::Key_Right:
        if (!onAccount)
            return;
        expandOrEnter(table);
        break;
    case Qt::Key_Left:
        if (!onAccount)
            return;
        collapseOrLeave(table);
        break;
    case Qt::Key_Plus:
        SetNodeExpanded(table, true);
        break;
    case Qt::Key_Minus:
        SetNodeExpanded(table, false);
        break;
    case Qt::Key_Asterisk:
        expandBranch(table);
        break;
    case Qt::Key_Home:
        dataSet->First();
        break;
    case Qt::Key_End:
        dataSet->Last();
        break;
    case Qt::Key_Space:
        if (!isSwitchColumn(column))
            return;
        // The space bar goes through the same routine as a mouse click, with a cell description
        // built from the grid's selection instead of the pointer.
        clickSwitches(table, currentCell(table));
        break;
    default:
        return;
    }
    key = 0;
}

// The first Right opens a collapsed account and leaves the cursor on it; the next one moves to a
// row whose vc_parent is this account's code. An account without children does nothing, yet
// treeKeyDown still takes the key.
void TFramZEPLO_PLUS_List::expandOrEnter(TAccountTable table)
{
    TADODataSet& dataSet = *DataSetOf(table);
    if (dataSet.FieldByName(u"L_Leaf")->AsInteger() != 0)
        return;
    if (!dataSet.FieldByName(u"B_Expand")->AsBoolean())
        SetNodeExpanded(table, true);
    else
        dataSet.Locate(u"vc_parent"_s, dataSet.FieldByName(u"vc_code")->Value(), {});
}

// Left closes an expanded account first. On a collapsed account or a leaf it moves to the parent
// instead, and an account with a null or empty vc_parent stays where it is.
void TFramZEPLO_PLUS_List::collapseOrLeave(TAccountTable table)
{
    TADODataSet& dataSet = *DataSetOf(table);
    if (dataSet.FieldByName(u"L_Leaf")->AsInteger() == 0 && dataSet.FieldByName(u"B_Expand")->AsBoolean()) {
        SetNodeExpanded(table, false);
        return;
    }
    const Variant parent = dataSet.FieldByName(u"vc_parent")->Value();
    if (!parent.isNull() && !parent.toString().isEmpty())
        dataSet.Locate(u"vc_code"_s, parent, {});
}

TFramZEPLO_PLUS_List::ClickedCell TFramZEPLO_PLUS_List::currentCell(TAccountTable table) const
{
    const TDBGridEh& grid = *ItemsFrame(table)->DBGridEh1;
    ClickedCell current;
    // Grid coordinates count the indicator column and the title row, while record numbers start at
    // 1. With both offsets at 1, selected column 2 on record 5 gives X = 3 and Y = 5.
    current.cell = {grid.SelectedIndex() + grid.IndicatorOffset(),
                    DataSetOf(table)->RecNo() - 1 + grid.TitleOffset()};
    current.mouse = grid.CellRect(current.cell.X, current.cell.Y).center();
    if (const TColumnEh* column = grid.Columns().Items(grid.SelectedIndex()))
        current.title = column->Title().Caption();
    return current;
}

bool TFramZEPLO_PLUS_List::switchTab(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers == Qt::ControlModifier;
    const bool controlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    int step = 0;
    if (control && (key == Qt::Key_Tab || key == Qt::Key_PageDown))
        step = 1;
    else if ((controlShift && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) ||
             (control && key == Qt::Key_PageUp))
        step = -1;
    // The page count is tested for zero before it serves as the divisor, and adding it keeps the
    // sum from going negative: with 3 pages, stepping back from page 0 gives (0 - 1 + 3) % 3 = 2.
    const int pages = pagecontrol1->PageCount();
    if (step == 0 || pages == 0)
        return false;
    // As a click on the tab would: the page control's change event runs.
    pagecontrol1->setCurrentIndex((pagecontrol1->ActivePageIndex() + step + pages) % pages);
    // The active table is asked for only after the page has changed, so that the focus follows to
    // the newly shown grid.
    ItemsFrame(ActiveTable())->DBGridEh1->setFocus(Qt::TabFocusReason);
    return true;
}
