#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class TActionList;

// Resolves shortcut keys in one window as the platform does. A key that no control takes for
// itself travels up to the window; there, going from the focused control up through its
// parents, the first popup menu with an item of that shortcut runs it, and otherwise the
// window's action lists are asked in order, the first list first (TActionList::IsShortCut).
// Handler errors go to the handler error display.
//
// The action lists of a window are those found inside it, in the order they arrived: a frame
// put into the window later adds its lists at the end, and a list can be moved to the front.
// One per window, owned by it.
class WindowShortcuts : public QObject {
    Q_OBJECT
public:
    // The window's instance, created on first use.
    static WindowShortcuts* of(QWidget* window);

    QList<TActionList*> actionLists();
    void moveToFront(TActionList* list);

    // Resolves a key in this window; true when something ran.
    bool dispatch(const QKeySequence& key);

    // The key of a key event as shortcuts are written: modifiers and key, the keypad Enter
    // counting as Return.
    static QKeySequence keyOf(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowShortcuts(QWidget* window);
    QWidget* window() const { return static_cast<QWidget*>(parent()); }
    bool belongsHere(const TActionList* list) const;

    QList<QPointer<TActionList>> m_lists;
};
