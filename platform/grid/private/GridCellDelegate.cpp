/*
 * Paints the data cells of one view. paint shifts the painter to grid coordinates, clips it and
 * makes the row's record active. paintDataCell then publishes the cell in the grid's paint state,
 * lets the handlers adjust its look and draws it. The grid lines come last, outside the clip.
 */
#include "grid/private/GridCellDelegate.h"

#include "data/DataSetScopes.h"
#include "data/TDataSet.h"
#include "grid/GridDataModel.h"
#include "grid/private/TDBGridEhPrivate.h"

#include <QPainter>
#include <QScopeGuard>
#include <QStyleOptionViewItem>
#include <utility>

GridCellDelegate::GridCellDelegate(TDBGridEhPrivate& grid, QAbstractItemView& view)
    : QAbstractItemDelegate(&view), m_grid(grid), m_view(view)
{
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const int dataCol = index.column();
    TColumnEh* column = m_grid.columns[dataCol];
    TDBGridEh& grid = m_grid.q;
    // With two frozen columns and the overlay shown, the grid's own delegate skips columns 0 and
    // 1; the overlay's delegate has another m_view and paints them.
    if (!column || (&m_view == &grid && dataCol < m_grid.effectiveFrozenCols() && m_grid.frozenShown()))
        return;
    // Cells are painted in grid coordinates, which the events and Canvas use.
    const QPoint offset = m_view.viewport()->mapTo(&grid, QPoint());
    // With the viewport at (12, 20) in the grid, a cell at (0, 0) gets the section (12, 20); the
    // painter's opposite shift keeps it on the same pixels.
    const QRect section = option.rect.translated(offset);
    const QRect cell = m_grid.cellArea(section);
    painter->save();
    painter->translate(-offset);
    TDataSet* dataSet = m_grid.openDataSet();
    const int recNo = m_grid.rows->recNoOfRow(index.row());
    // A row without a record gets only its grid lines.
    if (dataSet && recNo > 0) {
        painter->save();
        painter->setClipRect(cell, Qt::IntersectClip);
        const ActiveRecordScope record(*dataSet, recNo);
        paintDataCell(*painter, cell, recNo, dataCol, *column);
        painter->restore();
    }
    // After the cell: at a fractional scale its background may reach into the line's pixels.
    m_grid.drawGridLines(*painter, section);
    painter->restore();
}

void GridCellDelegate::paintDataCell(QPainter& painter, const QRect& cell, int recNo, int dataCol,
                                     TColumnEh& column) const
{
    TDBGridEh& grid = m_grid.q;
    const TGridDrawState state = m_grid.drawStateOf(recNo, dataCol);
    const bool selected = state.testFlag(gdSelected);
    QFont font = grid.font();
    QColor fontColor = grid.palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor background = grid.palette().color(selected ? QPalette::Highlight : QPalette::Base);

    using PaintingCell = TDBGridEhPrivate::PaintingCell;
    // Saves the outer cell, so a paint started from within a handler hands it back on every way
    // out.
    const PaintingCell previous = std::exchange(m_grid.paint, PaintingCell{&painter, recNo, &column, {}});
    const auto restore = qScopeGuard([&] { m_grid.paint = previous; });
    if (grid.OnGetCellParams)
        m_grid.raisePaintEvent(
            [&] { grid.OnGetCellParams(&grid, &column, font, fontColor, background, state); });
    // A reference into the shared state: DefaultDrawColumnCell reads these same values for this
    // column.
    TColCellParamsEh& params = m_grid.paint.params;
    params.Background = background;
    params.Font = font;
    params.FontColor = fontColor;
    // False also when an earlier handler error is still pending, so the cell is then filled
    // without the column's handler.
    if (!m_grid.raisePaintEvent([&] { column.GetColCellParams(false, params); }))
        column.FillColCellParams(params);
    // Needed before the default drawing, which fills the cell with the painter's brush.
    painter.setBrush(params.Background);
    painter.setPen(params.FontColor);
    painter.setFont(params.Font);
    if (m_grid.defaultDrawing)
        grid.DefaultDrawColumnCell(cell, dataCol, &column, state);
    if (grid.OnDrawColumnCell)
        m_grid.raisePaintEvent([&] { grid.OnDrawColumnCell(&grid, cell, dataCol, &column, state); });
}

// Echoes the size offered, so content never asks for a larger cell.
QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return option.rect.size();
}
