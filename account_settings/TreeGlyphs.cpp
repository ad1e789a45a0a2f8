/*
 * Draws the account tree's icons in code with QPainter and registers them in an image list. The
 * drawing functions are handed over as callbacks, so the list supplies the painter and the bounds.
 * Insets and folds are fixed pixel amounts, so only the outer extents and the folder's tab follow
 * the size.
 */
#include "account_settings/TreeGlyphs.h"

#include "ui/TImageList.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void drawFolder(QPainter& painter, const QRect& bounds)
{
    // Bounds of 16 by 16 leave x 2 to 14 and y 4 to 13; the tab's top edge then ends at x 6.8 and
    // slopes down to x 8.
    const QRectF area = QRectF(bounds).adjusted(2, 4, -2, -3);
    QPainterPath body;
    body.moveTo(area.left(), area.top() + 2);
    body.lineTo(area.left() + area.width() * 0.4, area.top() + 2);
    body.lineTo(area.left() + area.width() * 0.5, area.top() + 4);
    body.lineTo(area.right(), area.top() + 4);
    body.lineTo(area.right(), area.bottom());
    body.lineTo(area.left(), area.bottom());
    body.closeSubpath();
    painter.setPen(QPen(QColor(0x9c, 0x7a, 0x1c), 1));
    painter.setBrush(QColor(0xf4, 0xd0, 0x5c));
    painter.drawPath(body);
    painter.setBrush(QColor(0xfa, 0xe3, 0x8c));
    // The lighter front panel has a positive height only when the bounds are taller than 13
    // pixels.
    painter.drawRect(QRectF(area.left(), area.top() + 6, area.width(), area.height() - 6));
}

void drawDocument(QPainter& painter, const QRect& bounds, const QColor& fill)
{
    // With whole-number bounds the half-pixel insets centre the one-pixel pen on pixels.
    const QRectF page = QRectF(bounds).adjusted(4.5, 2.5, -4.5, -2.5);
    const qreal fold = 4;
    QPainterPath outline;
    outline.moveTo(page.left(), page.top());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.right(), page.bottom());
    outline.lineTo(page.left(), page.bottom());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(fill);
    painter.drawPath(outline);
    painter.drawLine(QPointF(page.right() - fold, page.top()),
                     QPointF(page.right() - fold, page.top() + fold));
    painter.drawLine(QPointF(page.right() - fold, page.top() + fold),
                     QPointF(page.right(), page.top() + fold));
}

} // namespace

void addTreeGlyphs(TImageList& images)
{
    images.AddDrawn(drawFolder);
    images.AddDrawn([](QPainter& painter, const QRect& bounds) {
        drawDocument(painter, bounds, QColor(0xbf, 0xdf, 0xff));
    });
    images.AddDrawn([](QPainter& painter, const QRect& bounds) { drawDocument(painter, bounds, Qt::white); });
    // Same picture as the first, so that collapsed folders have an index of their own.
    images.AddDrawn(drawFolder);
}
