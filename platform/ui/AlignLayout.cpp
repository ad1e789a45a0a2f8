/*
 * Places a container's children by shrinking a free rectangle: each aligned child takes its strip
 * and the next one gets what is left. ChildOrder supplies the sequence and calls back into realign
 * when a child arrives or changes. Resizes of the container come in through setGeometry instead,
 * and both ways end in arrange.
 */
#include "ui/AlignLayout.h"

#include "ui/ChildOrder.h"
#include "ui/TControl.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {
// Puts the control against one edge of the free area and takes the room it covers from it.
void placeAgainst(TAlign edge, QWidget* control, QRect& area)
{
    // Children can take more than the area holds, which turns its size negative; the clamp gives
    // later ones 0 instead.
    const int width = std::max(0, area.width());
    const int height = std::max(0, area.height());
    switch (edge) {
    case alTop:
        control->setGeometry(area.left(), area.top(), width, control->height());
        area.setTop(area.top() + control->height());
        break;
    case alBottom:
        // QRect::bottom() is top + height - 1, hence the + 1. In an area from 0 to 99, a control
        // 20 high goes to 80, covers 80 to 99, and leaves a bottom of 79.
        control->setGeometry(area.left(), area.bottom() + 1 - control->height(), width, control->height());
        area.setBottom(area.bottom() - control->height());
        break;
    case alLeft:
        control->setGeometry(area.left(), area.top(), control->width(), height);
        area.setLeft(area.left() + control->width());
        break;
    case alRight:
        control->setGeometry(area.right() + 1 - control->width(), area.top(), control->width(), height);
        area.setRight(area.right() - control->width());
        break;
    case alClient:
        control->setGeometry(area.left(), area.top(), width, height);
        break;
    case alNone:
        break;
    }
}
} // namespace

TAlignLayout::TAlignLayout(QWidget* container) : QLayout(container)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // A control moved in from another parent brings its alignment along.
    m_order = new ChildOrder(container, [this] { realign(); });
}

TAlignLayout* TAlignLayout::of(const QWidget* container)
{
    return container ? qobject_cast<TAlignLayout*>(container->layout()) : nullptr;
}

void TAlignLayout::realign()
{
    arrange(container()->contentsRect());
}

void TAlignLayout::addItem(QLayoutItem* item)
{
    // addWidget has made the widget a child already; ChildOrder took it then.
    delete item;
}

QSize TAlignLayout::sizeHint() const
{
    // The present size is the hint, so the children never ask for another container size.
    return container()->size();
}

void TAlignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect);
}

void TAlignLayout::arrange(QRect area)
{
    // Placing a child can resize it, which ChildOrder reports straight back to realign; without
    // this guard each placement could start a nested arrangement.
    if (m_arranging)
        return;
    const QScopedValueRollback guard(m_arranging, true);
    const QList<QWidget*> children = m_order->widgets();
    // The order of edges decides the corners: top and bottom strips span the full width, side
    // strips only the height between them.
    for (TAlign edge : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QWidget* child : children) {
            if (alignOf(child) == edge && isControlVisible(child))
                placeAgainst(edge, child, area);
        }
    }
}
