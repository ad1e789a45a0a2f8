// The grid's geometry: options, row and column sizes, auto-fit, the frozen columns' overlay,
// and the conversions between points, cells and rectangles.
#include "grid/FrozenColumnsView.h"
#include "grid/GridDataModel.h"
#include "grid/TDBGridEh.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int IndicatorWidth = 11;

int gridLine(bool shown)
{
    return shown ? 1 : 0;
}

} // namespace

void TDBGridEh::applyOptions()
{
    const bool titles = m_options.testFlag(dgTitles);
    const QHeaderView::ResizeMode resize =
        m_options.testFlag(dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed;
    for (QHeaderView* header : {horizontalHeader(), m_frozen->horizontalHeader()}) {
        header->setVisible(titles);
        header->setSectionResizeMode(resize);
    }
    verticalHeader()->setVisible(m_options.testFlag(dgIndicator));
    verticalHeader()->setFixedWidth(IndicatorWidth + 1);
    setTabKeyNavigation(m_options.testFlag(dgTabs));
    applyRowHeights(); // lays the columns out too
}

void TDBGridEh::applyRowHeights()
{
    const int row = DefaultRowHeight() + gridLine(m_options.testFlag(dgRowLines));
    const int title = DefaultRowHeight() + 1;
    for (QTableView* view : {static_cast<QTableView*>(this), static_cast<QTableView*>(m_frozen)}) {
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setDefaultSectionSize(row);
        view->horizontalHeader()->setFixedHeight(title);
    }
    applyColumnLayout();
}

std::vector<int> TDBGridEh::displayWidths() const
{
    std::vector<int> widths;
    for (int i = 0; i < m_columns.Count(); ++i)
        widths.push_back(m_columns[i]->Width());
    if (!m_autoFitColWidths)
        return widths;
    const int line = gridLine(m_options.testFlag(dgColLines));
    int space = viewport()->width();
    int flexibleTotal = 0;
    std::vector<int> flexible;
    for (int i = 0; i < m_columns.Count(); ++i) {
        const TColumnEh* column = m_columns[i];
        if (!column->Visible())
            continue;
        space -= line;
        if (column->AutoFitColWidth()) {
            flexible.push_back(i);
            flexibleTotal += column->Width();
        } else {
            space -= column->Width();
        }
    }
    if (flexible.empty() || flexibleTotal <= 0 || space <= 0)
        return widths;
    // Shares in proportion to Width; the last column takes what rounding and limits leave.
    int left = space;
    for (std::size_t k = 0; k < flexible.size(); ++k) {
        const TColumnEh* column = m_columns[flexible[k]];
        int width = k + 1 == flexible.size() ? left : int(qint64(column->Width()) * space / flexibleTotal);
        width = std::max(width, column->MinWidth());
        if (column->MaxWidth() > 0)
            width = std::min(width, column->MaxWidth());
        widths[std::size_t(flexible[k])] = std::max(width, 0);
        left -= widths[std::size_t(flexible[k])];
    }
    return widths;
}

void TDBGridEh::applyColumnLayout()
{
    if (!m_frozen || m_syncingSections)
        return;
    const QScopedValueRollback syncing(m_syncingSections, true);
    const std::vector<int> widths = displayWidths();
    const int line = gridLine(m_options.testFlag(dgColLines));
    const int frozen = effectiveFrozenCols();
    for (int i = 0; i < m_columns.Count(); ++i) {
        const bool visible = m_columns[i]->Visible();
        const int size = widths[std::size_t(i)] + line;
        setColumnHidden(i, !visible);
        setColumnWidth(i, size);
        m_frozen->setColumnHidden(i, !visible || i >= frozen);
        m_frozen->setColumnWidth(i, size);
    }
    updateFrozenGeometry();
}

int TDBGridEh::effectiveFrozenCols() const
{
    return std::min(m_frozenCols, m_columns.Count());
}

bool TDBGridEh::frozenShown() const
{
    return m_frozen && !m_frozen->isHidden();
}

QRect TDBGridEh::frozenViewportRect() const
{
    return m_frozen->viewport()->geometry().translated(m_frozen->pos());
}

void TDBGridEh::updateFrozenGeometry()
{
    if (!m_frozen)
        return;
    int width = 0;
    for (int i = 0; i < effectiveFrozenCols(); ++i) {
        if (!isColumnHidden(i))
            width += columnWidth(i);
    }
    const QRect cells = viewport()->geometry();
    if (width == 0 || cells.isEmpty()) {
        m_frozen->hide();
        return;
    }
    const bool titles = !horizontalHeader()->isHidden();
    const int titleHeight = titles ? horizontalHeader()->height() : 0;
    m_frozen->setGeometry(cells.left(), cells.top() - titleHeight, std::min(width, cells.width()),
                          cells.height() + titleHeight);
    m_frozen->show();
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TDBGridEh::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

void TDBGridEh::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (m_autoFitColWidths)
        applyColumnLayout();
    else
        updateFrozenGeometry();
}

void TDBGridEh::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!frozenShown() || !index.isValid())
        return;
    if (index.column() < effectiveFrozenCols()) {
        horizontalScrollBar()->setValue(before); // a frozen cell is always in view across
        return;
    }
    const int hiddenBy = m_frozen->width() - columnViewportPosition(index.column());
    if (hiddenBy > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenBy);
}

int TDBGridEh::dataColumnAt(int x) const
{
    if (frozenShown()) {
        const QRect frozen = frozenViewportRect();
        if (x <= frozen.right())
            return m_frozen->columnAt(x - frozen.left());
    }
    return columnAt(x - viewport()->geometry().left());
}

QRect TDBGridEh::cellArea(const QRect& section) const
{
    return section.adjusted(0, 0, -gridLine(m_options.testFlag(dgColLines)),
                            -gridLine(m_options.testFlag(dgRowLines)));
}

TGridCoord TDBGridEh::MouseCoord(int X, int Y) const
{
    const QRect cells = viewport()->geometry();
    int row = -1;
    const QRect title = horizontalHeader()->geometry();
    if (TitleOffset() && Y >= title.top() && Y <= title.bottom()) {
        row = 0;
    } else if (Y >= cells.top() && Y <= cells.bottom()) {
        const int r = rowAt(Y - cells.top());
        row = r < 0 ? -1 : r + TitleOffset();
    }
    int column = -1;
    const QRect indicator = verticalHeader()->geometry();
    if (IndicatorOffset() && X >= indicator.left() && X <= indicator.right()) {
        column = 0;
    } else if (X >= cells.left() && X <= cells.right()) {
        const int c = dataColumnAt(X);
        column = c < 0 ? -1 : c + IndicatorOffset();
    }
    if (row < 0 || column < 0)
        return {};
    return {column, row};
}

QRect TDBGridEh::CellRect(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0)
        return {};
    const QRect cells = viewport()->geometry();
    QRect section;
    if (IndicatorOffset() && ACol == 0) {
        const QRect indicator = verticalHeader()->geometry();
        section.setLeft(indicator.left());
        section.setWidth(indicator.width());
    } else {
        const int c = ACol - IndicatorOffset();
        if (c >= m_columns.Count() || isColumnHidden(c))
            return {};
        const bool frozen = frozenShown() && c < effectiveFrozenCols();
        const int left = frozen ? frozenViewportRect().left() + m_frozen->columnViewportPosition(c)
                                : cells.left() + columnViewportPosition(c);
        section.setLeft(left);
        section.setWidth(columnWidth(c));
    }
    QRect visible = cells;
    if (TitleOffset() && ARow == 0) {
        const QRect title = horizontalHeader()->geometry();
        section.setTop(title.top());
        section.setHeight(title.height());
        visible.setTop(title.top());
    } else {
        const int r = ARow - TitleOffset();
        if (r >= m_model->rowCount())
            return {};
        section.setTop(cells.top() + rowViewportPosition(r));
        section.setHeight(rowHeight(r));
    }
    if (IndicatorOffset())
        visible.setLeft(verticalHeader()->geometry().left());
    return section.intersects(visible) ? cellArea(section) : QRect();
}
