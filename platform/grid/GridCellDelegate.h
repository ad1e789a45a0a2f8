#pragma once

#include <QAbstractItemDelegate>

class QAbstractItemView;
class TDBGridEh;

// Paints the data cells of one view of a grid (the grid itself or its frozen columns' overlay)
// through the grid, which raises the cell events. Never edits.
class GridCellDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    GridCellDelegate(TDBGridEh& grid, QAbstractItemView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TDBGridEh& m_grid;
    QAbstractItemView& m_view;
};
