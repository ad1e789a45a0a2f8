#pragma once

#include "ui/ActionLink.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStringView>
#include <memory>

class QMenu;
class TPopupMenu;

// A menu item: caption ("-" makes a separator), hint, image index (into the menu's images),
// shortcut, enabled, visible, checked, default (shown bold; one per level), tag, click handler,
// and child items in order, which make it a submenu. Bound to an action it follows the action's
// caption, hint, image, shortcut and state, except where it was given a value of its own (see
// ActionLink); clicking it runs the action unless it has its own click handler.
//
// Ownership: the Qt parent is the owner (a frame, form or popup menu); an item also lives in its
// parent item's list, and destroying an item destroys its child items, as on the platform.
// Removing an item from its parent does not destroy it.
class TMenuItem : public QObject, public ActionClient {
    Q_OBJECT
public:
    explicit TMenuItem(QObject* owner, const QString& name = {});
    ~TMenuItem() override;

    TMenuItem* Parent() const { return m_parent; }
    int Count() const { return int(m_items.size()); }
    TMenuItem* Items(int index) const { return m_items.value(index); }
    const QList<TMenuItem*>& ItemList() const { return m_items; }
    int IndexOf(const TMenuItem* item) const { return int(m_items.indexOf(item)); }
    // Add appends, Insert puts the item before the one at index (clamped); both take the item
    // from its previous parent first.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item at index out of the list without destroying it.
    void Delete(int index);
    void Remove(TMenuItem* item);
    // Destroys every child item.
    void Clear();
    // The child item of that caption, compared without regard to case and to the "&" marks.
    TMenuItem* Find(QStringView caption) const;
    // The item of that component name in this item's subtree, nearest level first.
    TMenuItem* FindByName(QStringView name) const;

    bool IsLine() const { return Caption() == u"-"; }
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Carries out a click: nothing while disabled; the own click handler when there is one,
    // otherwise the action. Handler errors propagate.
    void Click();

    // Runs the item when its shortcut is the key, searching the visible subtree; true when an
    // enabled item ran.
    bool IsShortCut(const QKeySequence& key);
    // Runs the update handlers of the actions of the subtree.
    void UpdateActions();

    // The popup menu whose tree holds this item, or none.
    TPopupMenu* PopupMenu() const;
    // What Qt shows for this item, and the Qt menu of its children (none without children, except
    // for the root item of a popup menu).
    QAction* QtAction() const { return m_qtAction; }
    QMenu* QtMenu() const { return m_qtMenu.get(); }

private:
    friend class TPopupMenu;
    void apply();
    void applyImages();
    void rebuildMenu();
    void detachFromParent();
    TMenuItem* root() const;

    TMenuItem* m_parent = nullptr;
    QList<TMenuItem*> m_items;
    QAction* m_qtAction;
    std::unique_ptr<QMenu> m_qtMenu;
    TPopupMenu* m_popupMenu = nullptr; // set on the root item only
    bool m_default = false;
    int m_tag = 0;
};
