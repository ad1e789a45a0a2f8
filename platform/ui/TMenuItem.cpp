/*
 * Keeps a tree of menu items and mirrors it into Qt: each item has one QAction, and an item with
 * children also has a QMenu hung on that action. Property changes flow through apply into the
 * action, while changes to the child list go through rebuildMenu, which refills the QMenu. Images
 * and the popup menu are found by climbing to the root, so an item's icon depends on the tree it
 * sits in. Clicks and shortcuts both end in Click.
 */
#include "ui/TMenuItem.h"

#include "core/HandlerErrors.h"
#include "ui/ActionLink.h"
#include "ui/TImageList.h"
#include "ui/TPopupMenu.h"

#include <QMenu>
#include <algorithm>

namespace {
QString withoutAccelerators(QString caption)
{
    return caption.remove(u'&');
}
} // namespace

TMenuItem::TMenuItem(QObject* owner, const QString& name)
    : QObject(owner),
      ActionClient(
          this, [this] { apply(); },
          [this] { return m_parent && m_parent->m_qtMenu && m_parent->m_qtMenu->isVisible(); }),
      m_qtAction(new QAction(this))
{
    setObjectName(name);
    m_qtAction->setObjectName(name);
    connect(m_qtAction, &QAction::triggered, this, [this] {
        apply(); // Qt toggles a checkable item on its own; the item's state is ours
        runHandler([this] { Click(); });
    });
    apply();
}

TMenuItem::~TMenuItem()
{
    detachFromParent();
    // The list is emptied and each parent link cleared before the delete, so the child's own
    // destructor finds no parent and does not change a list being walked.
    for (TMenuItem* item : std::exchange(m_items, {})) {
        item->m_parent = nullptr;
        delete item;
    }
    // The action must let go of the menu before the member that owns it is destroyed.
    if (m_qtMenu && !m_popupMenu)
        m_qtAction->setMenu(static_cast<QMenu*>(nullptr));
}

TMenuItem* TMenuItem::root() const
{
    const TMenuItem* item = this;
    while (item->m_parent)
        item = item->m_parent;
    return const_cast<TMenuItem*>(item);
}

TPopupMenu* TMenuItem::PopupMenu() const
{
    return root()->m_popupMenu;
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // A cycle would keep root() climbing forever. The check is an assertion, so it acts only in
    // builds with assertions enabled.
    for (const TMenuItem* ancestor = this; ancestor; ancestor = ancestor->m_parent)
        Q_ASSERT_X(ancestor != item, "TMenuItem::Insert", "an item cannot hold itself");
    // Detaching first means the index counts the list without the item. Adding A to its own parent
    // [A, B, C] asks for index 3, the list shrinks to [B, C], the clamp gives 2, and the result is
    // [B, C, A].
    item->detachFromParent();
    m_items.insert(std::clamp(index, 0, Count()), item);
    item->m_parent = this;
    rebuildMenu();
    // Joining a tree can change which image list applies to the item and everything below it.
    item->applyImages();
}

void TMenuItem::detachFromParent()
{
    TMenuItem* parent = std::exchange(m_parent, nullptr);
    if (!parent)
        return;
    parent->m_items.removeOne(this);
    parent->rebuildMenu();
}

void TMenuItem::Delete(int index)
{
    if (TMenuItem* item = Items(index))
        item->detachFromParent();
}

void TMenuItem::Remove(TMenuItem* item)
{
    if (item && item->m_parent == this)
        item->detachFromParent();
}

void TMenuItem::Clear()
{
    // Each deleted item takes itself out of m_items in its destructor, which is what ends this
    // loop.
    while (!m_items.isEmpty())
        delete m_items.last();
}

TMenuItem* TMenuItem::Find(QStringView caption) const
{
    const QString wanted = withoutAccelerators(caption.toString());
    for (TMenuItem* item : m_items) {
        if (withoutAccelerators(item->Caption()).compare(wanted, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

TMenuItem* TMenuItem::FindByName(QStringView name) const
{
    // Walks the subtree one level at a time, so a child wins over a grandchild of the same name.
    QList<TMenuItem*> level = m_items;
    while (!level.isEmpty()) {
        QList<TMenuItem*> next;
        for (TMenuItem* item : std::as_const(level)) {
            if (item->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return item;
            next += item->m_items;
        }
        level = std::move(next);
    }
    return nullptr;
}

void TMenuItem::SetDefault(bool isDefault)
{
    if (isDefault == m_default)
        return;
    if (isDefault && m_parent) {
        for (TMenuItem* sibling : std::as_const(m_parent->m_items)) {
            if (sibling != this && sibling->m_default) {
                sibling->m_default = false;
                sibling->apply();
            }
        }
    }
    m_default = isDefault;
    apply();
    // The bold font comes from apply, but the QMenu's default action is set only while the menu is
    // rebuilt.
    if (m_parent)
        m_parent->rebuildMenu();
}

void TMenuItem::Click()
{
    if (!Enabled())
        return;
    runClick(this);
}

bool TMenuItem::IsShortCut(const QKeySequence& key)
{
    // The first visible item with the key decides, searching depth first in menu order.
    std::function<TMenuItem*(const TMenuItem*)> find = [&](const TMenuItem* parent) -> TMenuItem* {
        for (TMenuItem* item : parent->m_items) {
            if (!item->Visible())
                continue;
            if (!item->ShortCut().isEmpty() && item->ShortCut() == key)
                return item;
            if (TMenuItem* inner = find(item))
                return inner;
        }
        return nullptr;
    };
    TMenuItem* item = find(this);
    if (!item)
        return false;
    // The update runs before the enabled test because it may change that state. If the match is
    // still disabled, no later item with the same key is tried.
    item->link().updateAction();
    if (!item->Enabled())
        return false;
    item->Click();
    return true;
}

void TMenuItem::UpdateActions()
{
    // Works on a copy of guarded pointers, since an update handler may delete items or alter the
    // list.
    for (const QPointer<TMenuItem>& item : QList<QPointer<TMenuItem>>(m_items.begin(), m_items.end())) {
        if (item) {
            item->link().updateAction();
            item->UpdateActions();
        }
    }
}

void TMenuItem::apply()
{
    const ActionProperties& properties = link().properties();
    m_qtAction->setSeparator(IsLine());
    // A separator with a text or an icon is a section heading to Qt, which styles draw as a
    // labelled item ("-") and never fold away at the start or the end of the menu.
    QString text = IsLine() ? QString() : properties.caption;
    // Qt menus show the text after a tab in the shortcut column. The key is not set on the QAction
    // itself; IsShortCut does the matching.
    if (!IsLine() && !properties.shortCut.isEmpty())
        text += u'\t' + properties.shortCut.toString(QKeySequence::NativeText);
    m_qtAction->setText(text);
    m_qtAction->setToolTip(properties.hint);
    m_qtAction->setStatusTip(properties.hint);
    m_qtAction->setCheckable(properties.checked);
    m_qtAction->setChecked(properties.checked);
    m_qtAction->setEnabled(properties.enabled);
    m_qtAction->setVisible(properties.visible);
    QFont font = m_qtAction->font();
    font.setBold(m_default);
    m_qtAction->setFont(font);
    applyImages();
}

void TMenuItem::applyImages()
{
    const TPopupMenu* menu = PopupMenu();
    const TImageList* images = menu ? menu->Images() : nullptr;
    m_qtAction->setIcon(images && !IsLine() ? images->Icon(ImageIndex()) : QIcon());
    for (TMenuItem* item : std::as_const(m_items))
        item->applyImages();
}

void TMenuItem::rebuildMenu()
{
    // Without children an ordinary item drops its QMenu and becomes a plain entry again. The root
    // of a popup menu keeps its menu even when empty.
    if (m_items.isEmpty() && !m_popupMenu) {
        if (m_qtMenu) {
            m_qtAction->setMenu(static_cast<QMenu*>(nullptr));
            m_qtMenu.reset();
        }
        return;
    }
    if (!m_qtMenu) {
        m_qtMenu = std::make_unique<QMenu>();
        m_qtMenu->setObjectName(objectName());
        if (!m_popupMenu)
            m_qtAction->setMenu(m_qtMenu.get());
    }
    // Clearing does not destroy the items' actions, because each belongs to its item and not to
    // the menu.
    m_qtMenu->clear();
    m_qtMenu->setDefaultAction(nullptr);
    for (TMenuItem* item : std::as_const(m_items)) {
        m_qtMenu->addAction(item->m_qtAction);
        if (item->m_default)
            m_qtMenu->setDefaultAction(item->m_qtAction);
    }
}
