/*
 * Turns a cell rectangle and a tree level into pixel positions, worked out anew on each call from
 * the two stored values.
 */
#include "account_settings/AccountCellGeometry.h"

namespace {

constexpr int ExpanderLeft = 2;
constexpr int GlyphLeft = 13;
constexpr int TextLeft = 31;

} // namespace

AccountCellGeometry::AccountCellGeometry(const QRect& cell, int level) : m_cell(cell), m_level(level) {}

QRect AccountCellGeometry::expanderBox() const
{
    return QRect(m_cell.left() + ExpanderLeft + indent(), m_cell.top() + (m_cell.height() - ExpanderSize) / 2,
                 ExpanderSize, ExpanderSize);
}

QRect AccountCellGeometry::expanderClickArea() const
{
    const QRect box = expanderBox();
    // The two-corner constructor counts both corners in, so this is 10 x 10 pixels: a box spanning
    // x 2 to 10 takes clicks from 2 to 11.
    return QRect(box.topLeft(), box.topLeft() + QPoint(ExpanderSize, ExpanderSize));
}

QPoint AccountCellGeometry::glyphTopLeft() const
{
    return QPoint(m_cell.left() + GlyphLeft + indent(), m_cell.top() + (m_cell.height() - GlyphHeight) / 2);
}

QRect AccountCellGeometry::textArea() const
{
    return QRect(QPoint(m_cell.left() + TextLeft + indent(), m_cell.top()), m_cell.bottomRight());
}

int AccountCellGeometry::textBaseline(int ascent, int descent) const
{
    // Height 17, ascent 11 and descent 3 give (17 - 14) / 2 + 11 = 12 below the top.
    return m_cell.top() + (m_cell.height() - ascent - descent) / 2 + ascent;
}
