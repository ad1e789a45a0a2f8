#pragma once

#include <QAbstractItemDelegate>

class QAbstractItemView;
class TColumnEh;
class TDBGridEhPrivate;

// Paints the data cells of one view of a grid (the grid itself or its frozen columns' overlay):
// the grid lines, then, with the record made the dataset's active record, the cell parameters
// from the grid's and the column's OnGetCellParams, the default drawing unless it is off, and the
// grid's OnDrawColumnCell. Cells of frozen columns under the overlay are left to the overlay.
// Never edits.
class GridCellDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    GridCellDelegate(TDBGridEhPrivate& grid, QAbstractItemView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintDataCell(QPainter& painter, const QRect& cell, int recNo, int dataCol, TColumnEh& column) const;

    TDBGridEhPrivate& m_grid;
    QAbstractItemView& m_view;
};
