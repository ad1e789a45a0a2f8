// Painting the data cells and raising the cell events.
#include "core/HandlerErrors.h"
#include "data/DataSetScopes.h"
#include "data/TDataSet.h"
#include "grid/FrozenColumnsView.h"
#include "grid/GridCellDrawing.h"
#include "grid/GridDataModel.h"
#include "grid/TDBGridEh.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

namespace {

const QColor GridLineColor(0xC0, 0xC0, 0xC0);

} // namespace

void TDBGridEh::paintCell(QPainter& painter, const QRect& section, int row, int column,
                          QAbstractItemView& view)
{
    TColumnEh* col = m_columns[column];
    // Under the overlay the frozen columns are the overlay's to paint.
    if (!col || (&view == this && column < effectiveFrozenCols() && frozenShown()))
        return;
    const QPoint offset = view.viewport()->mapTo(this, QPoint());
    const QRect gridSection = section.translated(offset);
    const QRect cell = cellArea(gridSection);
    painter.save();
    painter.translate(-offset);
    drawGridLines(painter, gridSection);
    painter.setClipRect(cell, Qt::IntersectClip);
    TDataSet* dataSet = openDataSet();
    const int recNo = m_model->recNoOfRow(row);
    if (dataSet && recNo > 0) {
        const ActiveRecordScope record(*dataSet, recNo);
        paintDataCell(painter, cell, recNo, column, *col);
    }
    painter.restore();
}

void TDBGridEh::paintDataCell(QPainter& painter, const QRect& cell, int recNo, int dataCol, TColumnEh& column)
{
    const TGridDrawState state = drawStateOf(recNo, dataCol);
    const bool selected = state.testFlag(gdSelected);
    QFont font = this->font();
    QColor fontColor = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor background = palette().color(selected ? QPalette::Highlight : QPalette::Base);

    const PaintingCell previous = std::exchange(m_paint, PaintingCell{&painter, recNo, &column, {}});
    const auto restore = qScopeGuard([&] { m_paint = previous; });
    if (OnGetCellParams)
        raisePaintEvent([&] { OnGetCellParams(this, &column, font, fontColor, background, state); });
    TColCellParamsEh& params = m_paint.params;
    params.Background = background;
    params.Font = font;
    params.FontColor = fontColor;
    if (!raisePaintEvent([&] { column.GetColCellParams(false, params); }))
        column.FillColCellParams(params);
    painter.setBrush(params.Background);
    painter.setPen(params.FontColor);
    painter.setFont(params.Font);
    if (m_defaultDrawing)
        DefaultDrawColumnCell(cell, dataCol, &column, state);
    if (OnDrawColumnCell)
        raisePaintEvent([&] { OnDrawColumnCell(this, cell, dataCol, &column, state); });
}

TGridDrawState TDBGridEh::drawStateOf(int recNo, int dataCol) const
{
    const TDataSet* dataSet = openDataSet();
    if (!dataSet || dataSet->RecNo() != recNo)
        return {};
    TGridDrawState state = gdRowSelected;
    const bool currentCell = dataCol == SelectedIndex();
    const bool focused = hasFocus();
    if (currentCell && focused)
        state |= gdFocused;
    const bool wholeRow = m_options.testFlag(dgRowSelect) || m_optionsEh.testFlag(dghRowHighlight);
    const bool showCell =
        focused || m_optionsEh.testFlag(dghHighlightFocus) || m_options.testFlag(dgAlwaysShowSelection);
    if (wholeRow || (currentCell && showCell))
        state |= gdSelected;
    return state;
}

void TDBGridEh::drawGridLines(QPainter& painter, const QRect& section) const
{
    painter.setPen(GridLineColor);
    if (m_options.testFlag(dgColLines))
        painter.drawLine(section.topRight(), section.bottomRight());
    if (m_options.testFlag(dgRowLines))
        painter.drawLine(section.bottomLeft(), section.bottomRight());
}

void TDBGridEh::DefaultDrawColumnCell(const QRect& Rect, int, TColumnEh* Column, TGridDrawState)
{
    if (!m_paint.painter || !Column)
        return;
    QPainter& painter = *m_paint.painter;
    TColCellParamsEh params;
    if (Column != m_paint.column)
        Column->GetColCellParams(false, params);
    const TColCellParamsEh& shown = Column == m_paint.column ? m_paint.params : params;
    painter.fillRect(Rect, painter.brush());
    if (Column->Checkboxes())
        DrawCheckBoxEh(painter, Rect, shown.CheckState, true, m_flat);
    else
        drawCellText(painter, Rect, shown.Text, shown.Alignment, Column->WordWrap(), m_flat);
}

template <class Handler> bool TDBGridEh::raisePaintEvent(Handler&& handler)
{
    if (m_paintError)
        return false;
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        paintFailed(std::current_exception());
        return false;
    }
}

void TDBGridEh::paintFailed(std::exception_ptr error)
{
    m_paintError = error;
    // Never a message box from inside a paint event: after it, from the event loop.
    QTimer::singleShot(0, this, [this] {
        const std::exception_ptr failed = std::exchange(m_paintError, nullptr);
        const QString message = handlerErrorMessage(failed);
        if (message == m_lastPaintError)
            return;
        m_lastPaintError = message;
        showHandlerError(failed);
    });
}
