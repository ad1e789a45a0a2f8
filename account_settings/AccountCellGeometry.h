#pragma once

#include <QPoint>
#include <QRect>

// Where the parts of an account cell lie, from the cell
// rectangle and the row's L_Level: the one place that both the drawing of the cell and the click
// on its expander read. With L, T and H the cell's left edge, top and height, n the level, and
// halves truncated towards zero:
//
//   indentation   16 pixels per level
//   expander box  9 x 9 pixels at (L + 2 + 16n, T + (H - 9) / 2); drawn for accounts with children
//   glyph         top left corner at (L + 13 + 16n, T + (H - 16) / 2)
//   text          from L + 31 + 16n to the cell's right edge, centred on the cell's height
//
// The click area of the expander is the box with its right and bottom edges counted in, from its
// top left corner to 9 pixels right of and below it, edges included. At a row height of 17 pixels
// that is the classic fixed area, (L + 2 + 16n, T + 4) to (L + 11 + 16n, T + 13); at any other
// height it moves with the box as drawn, so that with another font's row height a click on the
// box still hits it.
class AccountCellGeometry {
public:
    static constexpr int IndentPerLevel = 16;
    static constexpr int ExpanderSize = 9;
    static constexpr int GlyphHeight = 16;

    AccountCellGeometry(const QRect& cell, int level);

    int indent() const { return IndentPerLevel * m_level; }
    // The box as painted: an outline on its edge pixels, the minus and plus inside.
    QRect expanderBox() const;
    QRect expanderClickArea() const;
    bool hitsExpander(const QPoint& point) const { return expanderClickArea().contains(point); }
    QPoint glyphTopLeft() const;
    // The text's area: its left edge where the text starts, the cell's right edge, top and bottom.
    QRect textArea() const;
    // The text's baseline for a font of that ascent and descent, so that the line of text (its
    // ascent and descent) is centred in the cell.
    int textBaseline(int ascent, int descent) const;

private:
    QRect m_cell;
    int m_level;
};
