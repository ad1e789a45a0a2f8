/*
 * Passes each cell to the grid together with the view it belongs to, so one painting routine
 * serves several views.
 */
#include "grid/GridCellDelegate.h"

#include "grid/TDBGridEh.h"

#include <QStyleOptionViewItem>

GridCellDelegate::GridCellDelegate(TDBGridEh& grid, QAbstractItemView& view)
    : QAbstractItemDelegate(&view), m_grid(grid), m_view(view)
{
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    m_grid.paintCell(*painter, option.rect, index.row(), index.column(), m_view);
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Echoes the given rectangle; the cell's contents have no influence.
    return option.rect.size();
}
