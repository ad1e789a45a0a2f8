#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Keeps the order in which widgets became children of a container, for the containers that
// arrange their children (TAlignLayout, TToolBar). Qt reorders a parent's children when one is
// raised; a stored layout's order must not change with the z-order. A widget that leaves and
// comes back goes to the end. Owned by the container.
class ChildOrder : public QObject {
public:
    // `changed` runs when a widget becomes a child, and when a child is shown, hidden or
    // resized; the container rearranges then (and guards against its own resizes).
    ChildOrder(QWidget* container, std::function<void()> changed);

    // The container's present widget children (windows excluded), in arrival order.
    QList<QWidget*> widgets() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* container() const { return static_cast<QWidget*>(parent()); }
    void take(QWidget* child);

    mutable QList<QPointer<QWidget>> m_order;
    std::function<void()> m_changed;
};
