// The grid's part in painting data cells: draw states, grid lines, the default drawing and the
// errors of paint events. The delegate paints each cell.
#include "core/HandlerErrors.h"
#include "data/TDataSet.h"
#include "grid/GridCellDrawing.h"
#include "grid/TDBGridEh.h"
#include "grid/private/TDBGridEhPrivate.h"

#include <QPainter>
#include <QTimer>
#include <QTransform>
#include <cmath>
#include <utility>

namespace {

const QColor GridLineColor(0xC0, 0xC0, 0xC0);

} // namespace

QPainter* TDBGridEh::Canvas() const
{
    return d->paint.painter;
}

int TDBGridEh::PaintingRecNo() const
{
    return d->paint.recNo;
}

TGridDrawState TDBGridEhPrivate::drawStateOf(int recNo, int dataCol) const
{
    const TDataSet* dataSet = openDataSet();
    if (!dataSet || dataSet->RecNo() != recNo)
        return {};
    TGridDrawState state = gdRowSelected;
    const bool currentCell = dataCol == q.SelectedIndex();
    const bool focused = q.hasFocus();
    if (currentCell && focused)
        state |= gdFocused;
    const bool wholeRow = options.testFlag(dgRowSelect) || optionsEh.testFlag(dghRowHighlight);
    const bool showCell =
        focused || optionsEh.testFlag(dghHighlightFocus) || options.testFlag(dgAlwaysShowSelection);
    if (wholeRow || (currentCell && showCell))
        state |= gdSelected;
    return state;
}

void TDBGridEhPrivate::drawGridLines(QPainter& painter, const QRect& section) const
{
    const bool columnLines = options.testFlag(dgColLines);
    const bool rowLines = options.testFlag(dgRowLines);
    if (!columnLines && !rowLines)
        return;
    // The lines fill the last device pixel column and row inside the section. At a fractional
    // scale a logical pixel straddles two device pixels: a line drawn on it blurs or vanishes
    // under the background of the cell beside it.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(QRectF(section));
    const auto pixelEdge = [](qreal at) { return std::floor(at + 1e-6); };
    const qreal left = pixelEdge(device.left());
    const qreal top = pixelEdge(device.top());
    const qreal right = pixelEdge(device.right());
    const qreal bottom = pixelEdge(device.bottom());
    const QTransform toLogical = toDevice.inverted();
    if (columnLines)
        painter.fillRect(toLogical.mapRect(QRectF(right - 1, top, 1, bottom - top)), GridLineColor);
    if (rowLines)
        painter.fillRect(toLogical.mapRect(QRectF(left, bottom - 1, right - left, 1)), GridLineColor);
}

void TDBGridEh::DefaultDrawColumnCell(const QRect& Rect, int, TColumnEh* Column, TGridDrawState)
{
    const TDBGridEhPrivate::PaintingCell& paint = d->paint;
    if (!paint.painter || !Column)
        return;
    QPainter& painter = *paint.painter;
    TColCellParamsEh params;
    if (Column != paint.column)
        Column->GetColCellParams(false, params);
    const TColCellParamsEh& shown = Column == paint.column ? paint.params : params;
    painter.fillRect(Rect, painter.brush());
    if (Column->Checkboxes())
        DrawCheckBoxEh(painter, Rect, shown.CheckState, true, d->flat);
    else
        drawCellText(painter, Rect, shown.Text, shown.Alignment, Column->WordWrap(), d->flat);
}

void TDBGridEhPrivate::paintFailed(std::exception_ptr error)
{
    paintError = error;
    // Never a message box from inside a paint event: after it, from the event loop.
    QTimer::singleShot(0, &q, [this] {
        const std::exception_ptr failed = std::exchange(paintError, nullptr);
        const QString message = handlerErrorMessage(failed);
        if (message == lastPaintError)
            return;
        lastPaintError = message;
        showHandlerError(failed);
    });
}
