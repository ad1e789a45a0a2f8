// The grid's geometry: options, row and column sizes, auto-fit, the frozen columns' overlay,
// and the conversions between points, cells and rectangles.
#include "grid/TDBGridEh.h"
#include "grid/private/FrozenColumnsView.h"
#include "grid/private/GridColumnsModel.h"
#include "grid/private/TDBGridEhPrivate.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int IndicatorWidth = 11;

// Thickness in pixels, which is part of a section's size but not of a column's Width or of
// DefaultRowHeight.
int gridLine(bool shown)
{
    return shown ? 1 : 0;
}

} // namespace

// Starts a chain: row heights, then the column layout, then the overlay's geometry. The titles'
// visibility has to be set before it, because the overlay's geometry depends on it.
void TDBGridEhPrivate::applyOptions()
{
    const bool titles = options.testFlag(dgTitles);
    const QHeaderView::ResizeMode resize =
        options.testFlag(dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed;
    for (QHeaderView* header : {q.horizontalHeader(), frozen->horizontalHeader()}) {
        header->setVisible(titles);
        header->setSectionResizeMode(resize);
    }
    q.verticalHeader()->setVisible(options.testFlag(dgIndicator));
    q.verticalHeader()->setFixedWidth(IndicatorWidth + 1);
    q.setTabKeyNavigation(options.testFlag(dgTabs));
    applyRowHeights(); // lays the columns out too
}

// Both views get the same section sizes, or the frozen cells would not line up with their rows. A
// row height of 17 gives sections of 18 with dgRowLines on; the title has the extra pixel in
// either case.
void TDBGridEhPrivate::applyRowHeights()
{
    const int row = q.DefaultRowHeight() + gridLine(options.testFlag(dgRowLines));
    const int title = q.DefaultRowHeight() + 1;
    for (QTableView* view : {static_cast<QTableView*>(&q), static_cast<QTableView*>(frozen)}) {
        // Lowered first, so that the style's own minimum does not stand in the way of small rows.
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setDefaultSectionSize(row);
        view->horizontalHeader()->setFixedHeight(title);
    }
    applyColumnLayout();
}

// Widths without grid lines, one per column, hidden ones included, so that the result can be
// indexed like the columns. Example: a viewport of 302 with column lines, a fixed column of 100
// and two flexible ones of 100 and 50 leaves 302 - 3 - 100 = 199 to share. The first gets 100 *
// 199 / 150 = 132 and the last the remaining 67.
std::vector<int> TDBGridEhPrivate::displayWidths() const
{
    std::vector<int> widths;
    for (int i = 0; i < columns.Count(); ++i)
        widths.push_back(columns[i]->Width());
    if (!autoFitColWidths)
        return widths;
    const int line = gridLine(options.testFlag(dgColLines));
    int space = q.viewport()->width();
    int flexibleTotal = 0;
    std::vector<int> flexible;
    for (int i = 0; i < columns.Count(); ++i) {
        const TColumnEh* column = columns[i];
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
    // Nothing to share out: the columns keep their own widths. This also rules out a division by
    // zero below.
    if (flexible.empty() || flexibleTotal <= 0 || space <= 0)
        return widths;
    // Shares in proportion to Width; the last column takes what rounding and limits leave.
    int left = space;
    for (std::size_t k = 0; k < flexible.size(); ++k) {
        const TColumnEh* column = columns[flexible[k]];
        // The product is formed in 64 bits, as width times space could overflow an int. Shares are
        // taken from the full space, so what a limit cuts off goes to the last column alone: with
        // a MaxWidth of 120 on the first column above, the last gets 79.
        int width = k + 1 == flexible.size() ? left : int(qint64(column->Width()) * space / flexibleTotal);
        width = std::max(width, column->MinWidth());
        // Applied after the minimum, so the maximum wins if the two conflict; 0 means no maximum.
        // The last column is limited too, so the sum can miss the available space.
        if (column->MaxWidth() > 0)
            width = std::min(width, column->MaxWidth());
        widths[std::size_t(flexible[k])] = std::max(width, 0);
        left -= widths[std::size_t(flexible[k])];
    }
    return widths;
}

void TDBGridEhPrivate::applyColumnLayout()
{
    // frozen is null while setUp is still building the grid. The flag stops a call that comes back
    // through a section resized below.
    if (!frozen || syncingSections)
        return;
    const QScopedValueRollback syncing(syncingSections, true);
    const std::vector<int> widths = displayWidths();
    const int line = gridLine(options.testFlag(dgColLines));
    const int frozenCount = effectiveFrozenCols();
    for (int i = 0; i < columns.Count(); ++i) {
        const bool visible = columns[i]->Visible();
        const int size = widths[std::size_t(i)] + line;
        q.setColumnHidden(i, !visible);
        q.setColumnWidth(i, size);
        // Both views hold every column, so an index means the same in each. The grid keeps its
        // frozen columns beneath the overlay, and the overlay hides the ones that scroll.
        frozen->setColumnHidden(i, !visible || i >= frozenCount);
        frozen->setColumnWidth(i, size);
    }
    updateFrozenGeometry();
}

int TDBGridEhPrivate::effectiveFrozenCols() const
{
    return std::min(frozenCols, columns.Count());
}

// Asks for isHidden and not isVisible, so the answer also holds while the grid itself is not on
// screen.
bool TDBGridEhPrivate::frozenShown() const
{
    return frozen && !frozen->isHidden();
}

// The viewport's geometry is relative to the overlay; adding the overlay's position gives grid
// coordinates.
QRect TDBGridEhPrivate::frozenViewportRect() const
{
    return frozen->viewport()->geometry().translated(frozen->pos());
}

void TDBGridEhPrivate::updateFrozenGeometry()
{
    if (!frozen)
        return;
    int width = 0;
    for (int i = 0; i < effectiveFrozenCols(); ++i) {
        if (!q.isColumnHidden(i))
            width += q.columnWidth(i);
    }
    const QRect cells = q.viewport()->geometry();
    // With nothing to show the overlay is hidden, and frozenShown then sends the coordinate
    // methods to the grid's own view.
    if (width == 0 || cells.isEmpty()) {
        frozen->hide();
        return;
    }
    const bool titles = !q.horizontalHeader()->isHidden();
    const int titleHeight = titles ? q.horizontalHeader()->height() : 0;
    // The overlay has its own title row, so it starts above the cells by the title's height: with
    // the cells at y 19 and titles 18 high it starts at y 1.
    frozen->setGeometry(cells.left(), cells.top() - titleHeight, std::min(width, cells.width()),
                        cells.height() + titleHeight);
    frozen->show();
    // Copied after the resize, because a scroll bar clamps its value to a range that depends on
    // the view's height.
    frozen->verticalScrollBar()->setValue(q.verticalScrollBar()->value());
}

void TDBGridEh::updateGeometries()
{
    QTableView::updateGeometries();
    d->updateFrozenGeometry();
}

void TDBGridEh::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Fitted widths depend on the viewport's width and need a full layout, which ends by placing
    // the overlay as well.
    if (d->autoFitColWidths)
        d->applyColumnLayout();
    else
        d->updateFrozenGeometry();
}

void TDBGridEh::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The base class knows nothing of the overlay and may scroll sideways for a frozen cell. Its
    // vertical scrolling is kept and the horizontal position put back.
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!d->frozenShown() || !index.isValid())
        return;
    if (index.column() < d->effectiveFrozenCols()) {
        horizontalScrollBar()->setValue(before); // a frozen cell is always in view across
        return;
    }
    // Scrolling is per pixel, so the covered width can be taken off the bar's value directly: a
    // column at x 30 under an overlay 80 wide moves back by 50.
    const int hiddenBy = d->frozen->width() - columnViewportPosition(index.column());
    if (hiddenBy > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenBy);
}

void TDBGridEh::scrollRecordsIntoView(int firstRecNo, int lastRecNo)
{
    const int column = std::max(SelectedIndex(), 0);
    const QModelIndex first = model()->index(firstRecNo - 1, column);
    const QModelIndex last = model()->index(std::min(lastRecNo, model()->rowCount()) - 1, column);
    if (!first.isValid())
        return;
    updateGeometries(); // the scroll range must know of rows a reset has just added
    // The last record goes first. Scrolling to the first one then moves no further than needed, so
    // both stay in view if the range fits, and the first wins if it does not.
    if (last.isValid())
        scrollTo(last);
    scrollTo(first);
}

int TDBGridEhPrivate::dataColumnAt(int x) const
{
    // The overlay is asked first, since a scrolled column may lie beneath it at the same x.
    if (frozenShown()) {
        const QRect frozenRect = frozenViewportRect();
        if (x <= frozenRect.right())
            return frozen->columnAt(x - frozenRect.left());
    }
    return q.columnAt(x - q.viewport()->geometry().left());
}

// Takes the line pixels off the right and bottom edges: with both lines on, a section of 101 by 18
// gives a cell of 100 by 17.
QRect TDBGridEhPrivate::cellArea(const QRect& section) const
{
    return section.adjusted(0, 0, -gridLine(options.testFlag(dgColLines)),
                            -gridLine(options.testFlag(dgRowLines)));
}

// Row and column are looked up separately, and if either is missing the result is the empty
// coordinate. QRect's right and bottom are the last pixels inside, hence the inclusive
// comparisons. With titles on, view row 4 becomes grid row 5.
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
        const int c = d->dataColumnAt(X);
        column = c < 0 ? -1 : c + IndicatorOffset();
    }
    if (row < 0 || column < 0)
        return {};
    return {column, row};
}

// The reverse of MouseCoord. A cell partly in view gives its whole rectangle, not the clipped
// part.
QRect TDBGridEh::CellRect(int ACol, int ARow) const
{
    if (ACol < 0 || ARow < 0)
        return {};
    const QRect cells = viewport()->geometry();
    QRect section;
    if (IndicatorOffset() && ACol == 0) {
        const QRect indicator = verticalHeader()->geometry();
        // setLeft keeps the right edge and so changes the width, which is why the width is set
        // after it; setTop and setHeight go the same way.
        section.setLeft(indicator.left());
        section.setWidth(indicator.width());
    } else {
        const int c = ACol - IndicatorOffset();
        if (c >= d->columns.Count() || isColumnHidden(c))
            return {};
        // The grid's own copy of a frozen column scrolls away beneath the overlay, so its x has to
        // come from the overlay.
        const bool frozen = d->frozenShown() && c < d->effectiveFrozenCols();
        const int left = frozen ? d->frozenViewportRect().left() + d->frozen->columnViewportPosition(c)
                                : cells.left() + columnViewportPosition(c);
        section.setLeft(left);
        section.setWidth(columnWidth(c));
    }
    QRect visible = cells;
    if (TitleOffset() && ARow == 0) {
        const QRect title = horizontalHeader()->geometry();
        section.setTop(title.top());
        section.setHeight(title.height());
        // The title row lies above the viewport, so the area tested for visibility is extended up
        // to it for title cells only.
        visible.setTop(title.top());
    } else {
        const int r = ARow - TitleOffset();
        if (r >= d->model->rowCount())
            return {};
        section.setTop(cells.top() + rowViewportPosition(r));
        section.setHeight(rowHeight(r));
    }
    // The indicator lies left of the viewport, and without this its cells would count as out of
    // view.
    if (IndicatorOffset())
        visible.setLeft(verticalHeader()->geometry().left());
    return section.intersects(visible) ? d->cellArea(section) : QRect();
}
