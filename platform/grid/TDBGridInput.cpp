// Mouse and keyboard: cursor moves, clicks and the input events.
#include "core/HandlerErrors.h"
#include "data/TDataSet.h"
#include "data/TField.h"
#include "grid/FrozenColumnsView.h"
#include "grid/GridDataModel.h"
#include "grid/TDBGridEh.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <utility>

void TDBGridEh::watchInput(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool TDBGridEh::eventFilter(QObject* watched, QEvent* event)
{
    auto* source = qobject_cast<QWidget*>(watched);
    // Viewports take no clicks of their own: no Qt selection, no editing. Headers still resize.
    const bool cells = source == viewport() || source == m_frozen->viewport();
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
        if (source == m_frozen->viewport()) {
            // One place for right clicks, where the grid's popup menu listens.
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            QContextMenuEvent forwarded(menuEvent->reason(),
                                        viewport()->mapFromGlobal(menuEvent->globalPos()),
                                        menuEvent->globalPos(), menuEvent->modifiers());
            QCoreApplication::sendEvent(viewport(), &forwarded);
            return true;
        }
        return false;
    default:
        return QTableView::eventFilter(watched, event);
    }
}

void TDBGridEh::mousePressed(QWidget& source, QMouseEvent& event, bool doubleClick)
{
    const QPoint at = source.mapTo(this, event.position().toPoint());
    m_lastMousePos = at;
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    const TGridCoord cell = MouseCoord(at.x(), at.y());
    m_pressCell = cell;
    m_titleResized = false;
    if (cell.Y == 0 && TitleOffset() && cell.X >= IndicatorOffset()) {
        m_pressedTitle = cell.X - IndicatorOffset();
        updateCells();
    }
    runHandler([&] {
        if (cell.Y >= TitleOffset())
            moveToCell(cell);
        if (OnMouseDown)
            OnMouseDown(this, event.button(), event.modifiers(), at.x(), at.y());
        if (doubleClick && OnDblClick)
            OnDblClick(this);
    });
}

void TDBGridEh::mouseReleased(QWidget& source, QMouseEvent& event)
{
    const QPoint at = source.mapTo(this, event.position().toPoint());
    m_lastMousePos = at;
    const TGridCoord cell = MouseCoord(at.x(), at.y());
    const TGridCoord pressed = std::exchange(m_pressCell, TGridCoord{});
    const int pressedTitle = std::exchange(m_pressedTitle, -1);
    if (pressedTitle >= 0)
        updateCells();
    if (event.button() != Qt::LeftButton || cell.X < 0)
        return;
    const bool dataCell = cell.Y >= TitleOffset() && cell.X >= IndicatorOffset();
    const bool pressedData = pressed.Y >= TitleOffset() && pressed.X >= IndicatorOffset();
    runHandler([&] {
        if (dataCell && pressedData) {
            TColumnEh* column = m_columns[SelectedIndex()];
            if (column && cell == pressed && !m_readOnly && column->Checkboxes())
                toggleCheckBox(*column);
            if (OnCellClick)
                OnCellClick(column);
        } else if (cell.Y == 0 && TitleOffset() && cell.X - IndicatorOffset() == pressedTitle &&
                   !m_titleResized) {
            TColumnEh* column = m_columns[pressedTitle];
            if (OnTitleClick)
                OnTitleClick(column);
            if (m_titleButtons && OnTitleBtnClick)
                OnTitleBtnClick(this, pressedTitle, column);
        }
    });
}

void TDBGridEh::toggleCheckBox(TColumnEh& column)
{
    TDataSet* dataSet = openDataSet();
    TField* field = column.Field();
    if (!dataSet || !field)
        return;
    const Variant value = column.toggledValue();
    dataSet->Edit();
    field->SetValue(value);
    dataSet->Post();
}

void TDBGridEh::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyDown && !runHandler([&] { OnKeyDown(this, key, event->modifiers()); })) {
        event->accept();
        return;
    }
    if (key == 0) {
        event->accept();
        return;
    }
    if (key == event->key()) {
        QTableView::keyPressEvent(event);
        return;
    }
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
    if (auto* menu = qobject_cast<QMenu*>(m_popupMenu.data())) {
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void TDBGridEh::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_frozen)
        applyRowHeights();
}

void TDBGridEh::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    updateCells();
}

void TDBGridEh::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    updateCells();
}
