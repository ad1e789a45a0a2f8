#pragma once

#include <QHeaderView>

class TDBGridEh;

// The title row of a grid (and of its frozen columns' overlay): each column's caption with its
// title alignment, sort marker and, for title buttons, the pressed look while the mouse holds it.
class GridTitleHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridTitleHeader(TDBGridEh& grid, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TDBGridEh& m_grid;
};

// The row indicator: one fixed cell per row, marking the dataset's current record (an I-beam
// while it is being edited).
class GridIndicatorHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridIndicatorHeader(TDBGridEh& grid, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TDBGridEh& m_grid;
};
