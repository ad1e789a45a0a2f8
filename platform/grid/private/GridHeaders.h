#pragma once

#include <QHeaderView>

class TDBGridEhPrivate;

// A header of a grid: fixed cells the grid paints; clicks are the grid's (no Qt sorting or
// selection), section resizing stays Qt's.
class GridHeader : public QHeaderView {
protected:
    GridHeader(Qt::Orientation orientation, TDBGridEhPrivate& grid, QWidget* parent);

    TDBGridEhPrivate& m_grid;
};

// The title row of a grid (and of its frozen columns' overlay): each column's caption with its
// title alignment, sort marker and, for title buttons, the pressed look while the mouse holds it.
class GridTitleHeader : public GridHeader {
public:
    GridTitleHeader(TDBGridEhPrivate& grid, QWidget* parent) : GridHeader(Qt::Horizontal, grid, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The row indicator: one fixed cell per row, marking the dataset's current record (an I-beam
// while it is being edited).
class GridIndicatorHeader : public GridHeader {
public:
    GridIndicatorHeader(TDBGridEhPrivate& grid, QWidget* parent) : GridHeader(Qt::Vertical, grid, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
