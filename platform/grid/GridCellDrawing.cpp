/*
 * Draws the parts of grid cells with plain painter calls: check boxes, text, fixed cells, sort
 * markers and row indicators. Each public drawing function saves the painter and restores it, so
 * pens, brushes and clips do not leak into the next cell; drawEdges() leaves its pen set and
 * relies on its callers for that. Clips are intersected with the one already in force, so a partly
 * exposed cell stays within it.
 */
#include "grid/GridCellDrawing.h"

#include <QPainter>
#include <QPolygon>

namespace {

constexpr int BoxSize = 13;
const QColor ButtonFace(0xF0, 0xF0, 0xF0);
const QColor Shadow(0x80, 0x80, 0x80);
const QColor DarkShadow(0x40, 0x40, 0x40);
const QColor Light(0xE3, 0xE3, 0xE3);

// A frame line along the top and left edges of a rectangle, and one along the bottom and right.
void drawEdges(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the bottom left and top right corners, which both passes touch, take this
    // colour.
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

QRect checkBoxRect(const QRect& cell)
{
    // Half of the 13 pixels, rounded down, is 6: in a cell 20 wide starting at 0 the box covers 4
    // to 16.
    QRect box(cell.left() + cell.width() / 2 - 6, cell.top() + cell.height() / 2 - 6, BoxSize, BoxSize);
    if (cell.width() < BoxSize) {
        // setLeft() keeps the right edge and so changes the width; the width must be set after it.
        box.setLeft(cell.left());
        box.setWidth(cell.width());
    }
    if (cell.height() < BoxSize) {
        box.setTop(cell.top());
        box.setHeight(cell.height());
    }
    return box;
}

void DrawCheckBoxEh(QPainter& painter, const QRect& cell, TCheckBoxState state, bool enabled, bool flat)
{
    const QRect box = checkBoxRect(cell);
    if (box.isEmpty())
        return;
    painter.save();
    // Keeps the tick, whose coordinates assume a full-size box, inside a box shrunk to a small
    // cell.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, enabled ? QColor(Qt::white) : ButtonFace);
    // Flat and disabled boxes get a single grey frame; the others get two nested ones, dark at the
    // top left, for a sunken look.
    if (flat || !enabled) {
        drawEdges(painter, box, Shadow, Shadow);
    } else {
        drawEdges(painter, box, Shadow, Qt::white);
        drawEdges(painter, box.adjusted(1, 1, -1, -1), DarkShadow, Light);
    }
    // A disabled box shows no tick whatever its state. A state that is neither checked nor
    // unchecked gets a grey tick.
    if (enabled && state != cbUnchecked) {
        painter.setPen(state == cbChecked ? QColor(Qt::black) : Shadow);
        // The classic tick, three pixels thick, in box coordinates of a 13-pixel box.
        const QPoint origin = box.topLeft();
        // The same stroke from (3, 5) through (5, 7) to (9, 3) is repeated one pixel lower each
        // time, down to row 9.
        for (int dy = 0; dy < 3; ++dy) {
            painter.drawLine(origin + QPoint(3, 5 + dy), origin + QPoint(5, 7 + dy));
            painter.drawLine(origin + QPoint(5, 7 + dy), origin + QPoint(9, 3 + dy));
        }
    }
    painter.restore();
}

void drawCellText(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment,
                  bool wordWrap, bool flat)
{
    if (text.isEmpty())
        return;
    const int across = 2;
    const int down = flat ? 1 : 2;
    const QRect area = cell.adjusted(across, down, -across, -down);
    // Just the horizontal part of the alignment is used. Wrapped text starts at the top, a single
    // line is centred vertically.
    const int flags = int(alignment & Qt::AlignHorizontal_Mask) |
                      (wordWrap ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter | Qt::TextSingleLine);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawText(area, flags, text);
    painter.restore();
}

void drawFixedCell(QPainter& painter, const QRect& cell, bool raised)
{
    painter.save();
    painter.fillRect(cell, ButtonFace);
    // One pixel short at the right and bottom, which leaves room for the separator lines drawn
    // last.
    const QRect face = cell.adjusted(0, 0, -1, -1);
    if (raised && face.width() > 1 && face.height() > 1)
        drawEdges(painter, face, Qt::white, Shadow);
    painter.setPen(Shadow);
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    painter.restore();
}

// Returns the width taken up at the right end of the area, margins included: 15 for a marker, 0
// without one.
int drawSortMarker(QPainter& painter, const QRect& area, TSortMarkerEh marker)
{
    if (marker == smNoneEh)
        return 0;
    constexpr int width = 7;
    constexpr int height = 4;
    constexpr int margin = 4;
    // right() is the last pixel inside, hence the + 1: in an area from 0 to 99 the marker covers
    // 89 to 95 and leaves four pixels free.
    const int left = area.right() - margin - width + 1;
    const int top = area.top() + (area.height() - height) / 2;
    QPolygon triangle;
    // The up marker has its tip at the top; any other marker that gets here points down.
    if (marker == smUpEh)
        triangle << QPoint(left + width / 2, top) << QPoint(left, top + height - 1)
                 << QPoint(left + width - 1, top + height - 1);
    else
        triangle << QPoint(left, top) << QPoint(left + width - 1, top)
                 << QPoint(left + width / 2, top + height - 1);
    painter.save();
    painter.setPen(Shadow);
    painter.setBrush(Shadow);
    painter.drawPolygon(triangle);
    painter.restore();
    return width + 2 * margin;
}

void drawIndicatorMark(QPainter& painter, const QRect& cell, IndicatorMark mark)
{
    if (mark == IndicatorMark::None)
        return;
    const QPoint centre = cell.center();
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    if (mark == IndicatorMark::Current) {
        QPolygon triangle;
        // Points right, 5 pixels wide and 9 high around the centre; the I-beam below has the same
        // extent.
        triangle << QPoint(centre.x() - 2, centre.y() - 4) << QPoint(centre.x() + 2, centre.y())
                 << QPoint(centre.x() - 2, centre.y() + 4);
        painter.drawPolygon(triangle);
    } else {
        // An I-beam: the record is being edited.
        painter.drawLine(centre.x(), centre.y() - 4, centre.x(), centre.y() + 4);
        painter.drawLine(centre.x() - 2, centre.y() - 4, centre.x() + 2, centre.y() - 4);
        painter.drawLine(centre.x() - 2, centre.y() + 4, centre.x() + 2, centre.y() + 4);
    }
    painter.restore();
}
