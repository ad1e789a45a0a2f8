// Mouse and keyboard: cursor moves, clicks and the input events.
#include "core/HandlerErrors.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "grid/TDBGridEh.h"
#include "grid/private/FrozenColumnsView.h"
#include "grid/private/TDBGridEhPrivate.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <utility>

// Turns mouse and key events on the grid and its watched widgets into cursor moves, check box
// toggles and calls of the grid's handlers. Watched widgets reach filterInput through eventFilter,
// and it passes presses and releases on to mousePressed and mouseReleased. A press records
// pressCell and pressedTitle, and the release takes and clears them, so a click is judged from
// both ends. Keys come through keyPressEvent, where OnKeyDown may replace or swallow them before
// the table view acts.
void TDBGridEhPrivate::watchInput(QWidget* widget)
{
    widget->installEventFilter(&q);
}

bool TDBGridEh::eventFilter(QObject* watched, QEvent* event)
{
    return d->filterInput(watched, event) || QTableView::eventFilter(watched, event);
}

bool TDBGridEhPrivate::filterInput(QObject* watched, QEvent* event)
{
    auto* source = qobject_cast<QWidget*>(watched);
    // Viewports take no clicks of their own: no Qt selection, no editing. Headers still resize.
    const bool cells = source == q.viewport() || source == frozen->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        mousePressed(*source, *static_cast<QMouseEvent*>(event),
                     event->type() == QEvent::MouseButtonDblClick);
        return cells;
    case QEvent::MouseButtonRelease:
        mouseReleased(*source, *static_cast<QMouseEvent*>(event));
        return cells;
    case QEvent::ContextMenu:
        if (source == frozen->viewport()) {
            // One place for right clicks, where the grid's popup menu listens.
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            QContextMenuEvent forwarded(menuEvent->reason(),
                                        q.viewport()->mapFromGlobal(menuEvent->globalPos()),
                                        menuEvent->globalPos(), menuEvent->modifiers());
            // sendEvent delivers before it returns, so an event on the stack will do. Its position
            // went through global coordinates because the overlay's viewport and the grid's have
            // origins of their own.
            QCoreApplication::sendEvent(q.viewport(), &forwarded);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TDBGridEhPrivate::mousePressed(QWidget& source, QMouseEvent& event, bool doubleClick)
{
    // The event's position is relative to the widget that was hit; MouseCoord and the handlers
    // take grid coordinates.
    const QPoint at = source.mapTo(&q, event.position().toPoint());
    lastMousePos = at;
    if (doubleClick) {
        // The second press of a double click is the double click alone: neither it nor its
        // release is a click of its own, so no mark toggles back and no title sorts twice.
        pressCell = TGridCoord{};
        pressedTitle = -1;
        runHandler([&] {
            if (q.OnDblClick)
                q.OnDblClick(&q);
        });
        return;
    }
    if (q.focusPolicy() != Qt::NoFocus)
        q.setFocus(Qt::MouseFocusReason);
    const TGridCoord cell = q.MouseCoord(at.x(), at.y());
    pressCell = cell;
    // Starts false with each press; a release that finds it true raises no title click.
    titleResized = false;
    // With the indicator shown, X = 3 in the title row is title 2 and X = 0 is the corner, which
    // is no title. Without it, X = 3 is title 3.
    if (cell.Y == 0 && titleOffset() && cell.X >= indicatorOffset()) {
        pressedTitle = cell.X - indicatorOffset();
        updateCells();
    }
    // Without titles row 0 is a data row, so it moves the cursor too. An exception from the move
    // skips OnMouseDown.
    runHandler([&] {
        if (cell.Y >= titleOffset())
            moveToCell(cell);
        if (q.OnMouseDown)
            q.OnMouseDown(&q, event.button(), event.modifiers(), at.x(), at.y());
    });
}

void TDBGridEhPrivate::mouseReleased(QWidget& source, QMouseEvent& event)
{
    const QPoint at = source.mapTo(&q, event.position().toPoint());
    lastMousePos = at;
    const TGridCoord cell = q.MouseCoord(at.x(), at.y());
    // Both press marks are cleared before any return or handler, so a release of any button ends
    // the press and nothing stale is left for the next one.
    const TGridCoord pressed = std::exchange(pressCell, TGridCoord{});
    const int pressedTitleIndex = std::exchange(pressedTitle, -1);
    if (pressedTitleIndex >= 0)
        updateCells();
    if (event.button() != Qt::LeftButton || cell.X < 0)
        return;
    const bool dataCell = cell.Y >= titleOffset() && cell.X >= indicatorOffset();
    const bool pressedData = pressed.Y >= titleOffset() && pressed.X >= indicatorOffset();
    runHandler([&] {
        if (dataCell && pressedData) {
            // The column is the cursor's, not one worked out from the release point. Pressing in
            // one data cell and releasing in another still raises OnCellClick, but a check box
            // toggles only when both are the same cell.
            TColumnEh* column = columns[q.SelectedIndex()];
            if (column && cell == pressed && !readOnly && column->Checkboxes())
                toggleCheckBox(*column);
            if (q.OnCellClick)
                q.OnCellClick(column);
        } else if (pressedTitleIndex >= 0 && cell.Y == 0 && titleOffset() &&
                   cell.X - indicatorOffset() == pressedTitleIndex && !titleResized) {
            TColumnEh* column = columns[pressedTitleIndex];
            if (q.OnTitleClick)
                q.OnTitleClick(column);
            if (titleButtons && q.OnTitleBtnClick)
                q.OnTitleBtnClick(&q, pressedTitleIndex, column);
        }
    });
}

void TDBGridEhPrivate::toggleCheckBox(TColumnEh& column)
{
    TDataSet* dataSet = openDataSet();
    TField* field = column.Field();
    if (!dataSet || !field)
        return;
    // The new value is taken before the record goes into editing. An exception in any step skips
    // the rest, and OnCellClick as well, since the caller runs both in one handler.
    const Variant value = column.toggledValue();
    dataSet->Edit();
    field->SetValue(value);
    dataSet->Post();
}

bool TDBGridEhPrivate::tabLeavesGrid(int key, Qt::KeyboardModifiers modifiers) const
{
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || modifiers.testFlag(Qt::ControlModifier) ||
        !options.testFlag(dgTabs))
        return false;
    // Shift+Tab counts as a step back whether it arrives as Backtab or as Tab with Shift.
    const int step = key == Qt::Key_Tab && !modifiers.testFlag(Qt::ShiftModifier) ? 1 : -1;
    // With columns 0 to 2, column 2 hidden and the cursor on 1, Tab passes 2, runs out at 3 and
    // leaves the grid; Shift+Tab finds 0 and stays.
    for (int index = q.SelectedIndex() + step; index >= 0 && index < columns.Count(); index += step) {
        if (columns[index]->Visible())
            return false;
    }
    return true;
}

void TDBGridEh::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // A handler that fails swallows the key, as does one that sets it to 0.
    if (OnKeyDown && !runHandler([&] { OnKeyDown(this, key, event->modifiers()); })) {
        event->accept();
        return;
    }
    if (key == 0) {
        event->accept();
        return;
    }
    // Ignored, the key moves the focus on to the next control instead of wrapping to another row.
    if (d->tabLeavesGrid(key, event->modifiers())) {
        event->ignore();
        return;
    }
    if (key == event->key()) {
        QTableView::keyPressEvent(event);
        return;
    }
    // A QKeyEvent's key cannot be changed, so a replaced key travels in a new event, whose
    // accepted state is copied back to decide whether the original goes on to the parent.
    QKeyEvent changed(event->type(), key, event->modifiers());
    QTableView::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

void TDBGridEh::keyboardSearch(const QString&)
{
    // Typing does not jump to a matching row: that would read every row.
}

void TDBGridEh::contextMenuEvent(QContextMenuEvent* event)
{
    if (auto* menu = qobject_cast<QMenu*>(d->popupMenu.data())) {
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void TDBGridEh::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The overlay pointer is null until setUp has run, and a font change before that has no rows
    // to size.
    if (event->type() == QEvent::FontChange && d->frozen)
        d->applyRowHeights();
}

void TDBGridEh::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // drawStateOf depends on hasFocus, so the current cell must be repainted whenever the focus
    // comes or goes.
    d->updateCells();
}

void TDBGridEh::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    d->updateCells();
}
