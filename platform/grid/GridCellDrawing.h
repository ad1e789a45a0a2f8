#pragma once

#include "grid/GridTypes.h"

#include <QRect>
#include <QString>

class QPainter;

// The grid's drawing routines, public for owners that paint cells themselves. They draw with
// the painter's current pen (text and marks); backgrounds are the caller's.

// The 13 x 13 box centred in a cell (left = cell left + width/2 - 6, top likewise); a cell
// narrower or lower than 13 pixels gives the box its full width or height.
QRect checkBoxRect(const QRect& cell);

// Draws the check box of a cell at checkBoxRect: sunken, or flat with a single line; a tick for
// cbChecked, a grey tick for cbGrayed. A disabled box is drawn empty and greyed, whatever the state.
void DrawCheckBoxEh(QPainter& painter, const QRect& cell, TCheckBoxState state, bool enabled, bool flat);

// Draws a cell's text inside the cell less its margins (2 pixels across; 2 pixels down, 1 when
// the grid is flat) with the horizontal alignment: wrapped at word boundaries from the top, or
// one line centred vertically. The text is clipped to that area.
void drawCellText(QPainter& painter, const QRect& cell, const QString& text, Qt::Alignment alignment,
                  bool wordWrap, bool flat);

// The face of a title or indicator cell: filled with the button colour, with raised edges when
// raised, and the dark grid lines on its right and bottom.
void drawFixedCell(QPainter& painter, const QRect& cell, bool raised);

// The sort triangle of a title, right-aligned in the area; nothing for smNoneEh. Returns the
// width it takes (with its margin), 0 for smNoneEh.
int drawSortMarker(QPainter& painter, const QRect& area, TSortMarkerEh marker);

// The row indicator's marks.
enum class IndicatorMark { None, Current, Editing };
void drawIndicatorMark(QPainter& painter, const QRect& cell, IndicatorMark mark);
