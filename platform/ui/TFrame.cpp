/*
 * Gives a frame its owner as first parent when that owner is a widget, moves it between parents,
 * and touches its window's shortcut object on each show.
 */
#include "ui/TFrame.h"

#include "ui/WindowShortcuts.h"

namespace {
QWidget* asWidget(QObject* object)
{
    return object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
}
} // namespace

TFrame::TFrame(QObject* owner, const QString& name)
    : TControlOf<QWidget>(asWidget(owner), name), m_owner(owner)
{
}

void TFrame::SetParent(QWidget* parent)
{
    if (parent == parentWidget())
        return;
    const bool visible = Visible();
    setParent(parent);
    if (visible)
        setVisible(true);
    // Applied again because the alignment now concerns a different parent.
    setAlign(this, Align());
}

void TFrame::showEvent(QShowEvent* event)
{
    WindowShortcuts::of(window());
    TControlOf<QWidget>::showEvent(event);
}
