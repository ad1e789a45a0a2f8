// The parts of an account cell at two row heights: 17 pixels, where the click area is the classic
// fixed one, and 24, where that fixed area would no longer cover the box as drawn.
#include "account_settings/AccountCellGeometry.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

QRect between(QPoint topLeft, QPoint bottomRight)
{
    return QRect(topLeft, bottomRight);
}

TEST(AccountCellGeometry, PartsAtTwoRowHeights)
{
    struct Case {
        const char* name;
        QRect cell;
        int level;
        QRect box;
        QRect clickArea;
        QPoint glyph;
        QRect text;
        int baseline; // of a font with ascent 12 and descent 3
    };
    const std::vector<Case> cases{
        {"17 pixels, level 0", QRect(0, 17, 447, 17), 0, QRect(2, 21, 9, 9), between({2, 21}, {11, 30}),
         QPoint(13, 17), between({31, 17}, {446, 33}), 17 + 1 + 12},
        {"17 pixels, level 2, cell not at the origin", QRect(100, 50, 447, 17), 2, QRect(134, 54, 9, 9),
         between({134, 54}, {143, 63}), QPoint(145, 50), between({163, 50}, {546, 66}), 50 + 1 + 12},
        {"24 pixels, level 0", QRect(0, 17, 447, 24), 0, QRect(2, 24, 9, 9), between({2, 24}, {11, 33}),
         QPoint(13, 21), between({31, 17}, {446, 40}), 17 + 4 + 12},
        {"24 pixels, level 3", QRect(10, 41, 447, 24), 3, QRect(60, 48, 9, 9), between({60, 48}, {69, 57}),
         QPoint(71, 45), between({89, 41}, {456, 64}), 41 + 4 + 12},
        {"a row lower than the box", QRect(0, 0, 100, 7), 1, QRect(18, -1, 9, 9), between({18, -1}, {27, 8}),
         QPoint(29, -4), between({47, 0}, {99, 6}), -4 + 12},
    };
    for (const Case& c : cases) {
        const AccountCellGeometry geometry(c.cell, c.level);
        EXPECT_EQ(geometry.indent(), 16 * c.level) << c.name;
        EXPECT_EQ(geometry.expanderBox(), c.box) << c.name;
        EXPECT_EQ(geometry.expanderClickArea(), c.clickArea) << c.name;
        EXPECT_EQ(geometry.glyphTopLeft(), c.glyph) << c.name;
        EXPECT_EQ(geometry.textArea(), c.text) << c.name;
        EXPECT_EQ(geometry.textBaseline(12, 3), c.baseline) << c.name;
    }
}

// At 17-pixel rows the click area is the classic fixed one: (L + 2 + 16n, T + 4) to (L + 11 + 16n, T + 13).
TEST(AccountCellGeometry, At17PixelsTheClickAreaIsTheClassicFixedArea)
{
    for (int level = 0; level <= 5; ++level) {
        const QRect cell(7, 34, 447, 17);
        const int left = cell.left() + 2 + 16 * level;
        EXPECT_EQ(AccountCellGeometry(cell, level).expanderClickArea(),
                  QRect(QPoint(left, cell.top() + 4), QPoint(left + 9, cell.top() + 13)))
            << level;
    }
}

TEST(AccountCellGeometry, TheClickFollowsTheBoxAtAnyHeight)
{
    struct Case {
        const char* name;
        int height;
        QPoint offset; // from the cell's top left corner, level 1
        bool hits;
    };
    const std::vector<Case> cases{
        {"17: inside", 17, {18 + 4, 8}, true},
        {"17: top left corner", 17, {18, 4}, true},
        {"17: far corner, edges included", 17, {18 + 9, 13}, true},
        {"17: right of the area", 17, {18 + 10, 8}, false},
        {"17: below the area", 17, {18 + 4, 14}, false},
        {"17: left of the box", 17, {17, 8}, false},
        // The fixed click area ends at T + 13; the box drawn in a 24-pixel row reaches T + 15.
        {"24: bottom of the drawn box", 24, {18 + 4, 15}, true},
        {"24: far corner", 24, {18 + 9, 16}, true},
        {"24: above the box, inside the fixed area", 24, {18 + 4, 5}, false},
        {"24: below the area", 24, {18 + 4, 17}, false},
    };
    for (const Case& c : cases) {
        const QRect cell(0, 0, 447, c.height);
        EXPECT_EQ(AccountCellGeometry(cell, 1).hitsExpander(c.offset), c.hits) << c.name;
    }
}

} // namespace
