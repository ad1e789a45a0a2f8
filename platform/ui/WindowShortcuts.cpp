/*
 * Catches key presses that reach a window and runs the shortcut they stand for. eventFilter turns
 * the event into a key with keyOf and passes it to dispatch, which tries popup menus and then
 * action lists. The order of the lists lives in m_lists, which actionLists brings up to date on
 * each call.
 */
#include "ui/WindowShortcuts.h"

#include "core/HandlerErrors.h"
#include "ui/TActionList.h"
#include "ui/TPopupMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
QWidget* nearestWidget(const QObject* object)
{
    for (QObject* owner = object->parent(); owner; owner = owner->parent()) {
        if (owner->isWidgetType())
            return static_cast<QWidget*>(owner);
    }
    return nullptr;
}
} // namespace

WindowShortcuts::WindowShortcuts(QWidget* window) : QObject(window)
{
    window->installEventFilter(this);
}

WindowShortcuts* WindowShortcuts::of(QWidget* window)
{
    // Only direct children count, so the instance of a window nested inside this one is not taken
    // for its own.
    if (auto* existing = window->findChild<WindowShortcuts*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new WindowShortcuts(window);
}

bool WindowShortcuts::belongsHere(const TActionList* list) const
{
    const QWidget* owner = nearestWidget(list);
    return owner && owner->window() == window();
}

QList<TActionList*> WindowShortcuts::actionLists()
{
    m_lists.removeIf([this](const QPointer<TActionList>& list) { return !list || !belongsHere(list); });
    // The search also reaches dialogs owned by this window; belongsHere leaves their lists out,
    // because their nearest widget has another window.
    for (TActionList* list : window()->findChildren<TActionList*>()) {
        if (!m_lists.contains(list) && belongsHere(list))
            m_lists.append(list);
    }
    QList<TActionList*> lists;
    for (const QPointer<TActionList>& list : std::as_const(m_lists))
        lists.append(list);
    return lists;
}

void WindowShortcuts::moveToFront(TActionList* list)
{
    // Refreshing first lets a list that has only just arrived be moved; one of another window is
    // not found and nothing changes.
    actionLists();
    if (m_lists.removeAll(list) > 0)
        m_lists.prepend(list);
}

bool WindowShortcuts::dispatch(const QKeySequence& key)
{
    QWidget* focus = QApplication::focusWidget();
    // Without a focused control in this window, only the window's own popup menu is tried before
    // the lists.
    if (!focus || focus->window() != window())
        focus = window();
    for (QWidget* control = focus; control; control = control->parentWidget()) {
        if (TPopupMenu* menu = popupMenuOf(control); menu && menu->IsShortCut(key))
            return true;
        // A dialog's parent is a widget of another window, so the walk must end here.
        if (control == window())
            break;
    }
    for (TActionList* list : actionLists()) {
        if (list->IsShortCut(key))
            return true;
    }
    return false;
}

QKeySequence WindowShortcuts::keyOf(const QKeyEvent& event)
{
    int key = event.key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // Ctrl with the keypad Enter thus becomes Ctrl+Return, and Ctrl with the keypad 5 becomes
    // Ctrl+5.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

bool WindowShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window() || event->type() != QEvent::KeyPress)
        return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (keyEvent->key() == Qt::Key_unknown || keyEvent->key() == 0)
        return false;
    bool handled = false;
    const bool completed = runHandler([&] { handled = dispatch(keyOf(*keyEvent)); });
    // A handler that threw has taken the key as well.
    return handled || !completed;
}
