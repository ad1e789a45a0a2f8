/*
 * Paints the title cells and the row indicator cells from the grid's current state at each paint;
 * the shared base turns off Qt's own clicking, moving and highlighting of sections.
 */
#include "grid/private/GridHeaders.h"

#include "data/TDataSet.h"
#include "grid/GridCellDrawing.h"
#include "grid/private/TDBGridEhPrivate.h"

#include <QPainter>

GridHeader::GridHeader(Qt::Orientation orientation, TDBGridEhPrivate& grid, QWidget* parent)
    : QHeaderView(orientation, parent), m_grid(grid)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setMinimumSectionSize(1);
}

void GridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const TColumnEh* column = m_grid.columns[logicalIndex];
    if (!column)
        return;
    const bool pressed = m_grid.titleButtons && m_grid.pressedTitle == logicalIndex;
    drawFixedCell(*painter, rect, m_grid.fixedCellsRaised() && !pressed);
    painter->setFont(m_grid.q.font());
    painter->setPen(Qt::black);
    // An 80 by 20 cell leaves 79 by 19 for the content; a sort marker 10 wide then leaves the
    // caption 69.
    QRect area = rect.adjusted(0, 0, -1, -1);
    // The content moves with the sunken look, marker and caption together.
    if (pressed)
        area.translate(1, 1);
    const int markerWidth = drawSortMarker(*painter, area, column->Title().SortMarker());
    drawCellText(*painter, area.adjusted(0, 0, -markerWidth, 0), column->Title().Caption(),
                 column->Title().Alignment(), false, m_grid.flat);
}

void GridIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    drawFixedCell(*painter, rect, m_grid.fixedCellsRaised());
    const TDataSet* dataSet = m_grid.openDataSet();
    // Sections count from 0 and records from 1: record 3 is marked in section 2.
    if (!dataSet || dataSet->RecNo() != logicalIndex + 1)
        return;
    drawIndicatorMark(*painter, rect.adjusted(0, 0, -1, -1),
                      dataSet->State() == dsEdit ? IndicatorMark::Editing : IndicatorMark::Current);
}
