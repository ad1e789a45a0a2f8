/*
 * Sets up a passive second table view on the grid's own model and selection model. It takes no
 * focus, starts no edits or selections, has no scroll bars and starts hidden.
 */
#include "grid/private/FrozenColumnsView.h"

#include "grid/private/GridCellDelegate.h"
#include "grid/private/GridHeaders.h"
#include "grid/private/TDBGridEhPrivate.h"

FrozenColumnsView::FrozenColumnsView(TDBGridEhPrivate& grid) : QTableView(&grid.q)
{
    setObjectName(grid.q.objectName() + QStringLiteral("_frozen"));
    setModel(grid.q.model());
    // Has to follow setModel, which gives the view a new selection model of its own and would
    // replace the shared one.
    setSelectionModel(grid.q.selectionModel());
    setHorizontalHeader(new GridTitleHeader(grid, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setItemDelegate(new GridCellDelegate(grid, *this));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setAutoScroll(false); // the grid scrolls; the overlay follows
    setWordWrap(false);
    hide();
}
