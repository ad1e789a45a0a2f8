#pragma once

#include "ui/TAction.h"
#include "ui/TControl.h"
#include "ui/TImageList.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class TMenuItem;

// A popup menu: a tree of items under Items(), images for them, the popup handler and the
// component the menu was last opened on. A right click (or the menu key) on a control it is
// attached to (setPopupMenu) sets PopupComponent to that control and pops the menu up there.
// Owned by its owner (a frame or form); the items' tree hangs off the root item it owns.
class TPopupMenu : public QObject {
    Q_OBJECT
public:
    TPopupMenu(QObject* owner, const QString& name);
    ~TPopupMenu() override;

    TMenuItem* Items() const { return m_items; }

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);

    QObject* PopupComponent() const { return m_popupComponent; }
    void SetPopupComponent(QObject* component) { m_popupComponent = component; }

    // Runs before the menu shows, after PopupComponent is set.
    TNotifyEvent OnPopup;

    // Runs OnPopup, updates the actions of the items and shows the menu with its top left corner
    // at the screen point. Returns at once; the chosen item runs from the event loop. An error of
    // OnPopup propagates, and the menu is then not shown.
    void Popup(int x, int y);

    // Runs the visible item whose shortcut is the key; true when an enabled item ran.
    bool IsShortCut(const QKeySequence& key);

    // The Qt menu that shows the items.
    QMenu* QtMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void setPopupMenu(QWidget* control, TPopupMenu* menu);
    void attach(QWidget* control);
    void detach(QWidget* control);
    QWidget* attachedControlOf(QObject* watched) const;

    TMenuItem* m_items;
    QPointer<TImageList> m_images;
    QPointer<QObject> m_popupComponent;
    QList<QPointer<QWidget>> m_controls;
};
