/*
 * Sets up a second table view over the grid's own model and selection model, stripped of whatever
 * would let it scroll, edit, select or take the focus by itself.
 */
#include "grid/FrozenColumnsView.h"

#include "grid/GridCellDelegate.h"
#include "grid/GridHeaders.h"
#include "grid/TDBGridEh.h"

FrozenColumnsView::FrozenColumnsView(TDBGridEh& grid) : QTableView(&grid)
{
    setObjectName(grid.objectName() + QStringLiteral("_frozen"));
    setModel(grid.model());
    // Has to follow setModel(), which installs a selection model of the view's own.
    setSelectionModel(grid.selectionModel());
    setHorizontalHeader(new GridTitleHeader(grid, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets rows become as low as one pixel, below the style's usual minimum.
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
