/*
 * Records widgets as they arrive and watches both them and their container through one event
 * filter. The stored list may hold widgets that have died or moved away; widgets() sorts those out
 * when asked, so departures need no handling in the filter.
 */
#include "ui/ChildOrder.h"

#include <QChildEvent>

ChildOrder::ChildOrder(QWidget* container, std::function<void()> changed)
    : QObject(container), m_changed(std::move(changed))
{
    for (QObject* child : container->children()) {
        if (child->isWidgetType())
            take(static_cast<QWidget*>(child));
    }
    container->installEventFilter(this);
}

void ChildOrder::take(QWidget* child)
{
    // Removing first keeps a single entry per widget.
    m_order.removeAll(child);
    m_order.append(child);
    child->installEventFilter(this);
}

QList<QWidget*> ChildOrder::widgets() const
{
    QList<QWidget*> present;
    // Only destroyed widgets are dropped for good. One that moved to another parent is merely
    // skipped below, and its entry stays until it returns or dies.
    m_order.removeIf([](const QPointer<QWidget>& widget) { return widget.isNull(); });
    for (const QPointer<QWidget>& widget : std::as_const(m_order)) {
        if (widget->parentWidget() == container() && !widget->isWindow())
            present.append(widget);
    }
    return present;
}

bool ChildOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == container()) {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // A child under construction is not a widget yet: only its pointer is kept now.
            if (child->isWidgetType()) {
                take(static_cast<QWidget*>(child));
                m_changed();
            }
        }
        return false;
    }
    // The filter stays on a widget that has left, so its parent is checked before the change is
    // reported.
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Resize:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->parentWidget() == container())
            m_changed();
        break;
    default:
        break;
    }
    return false;
}
