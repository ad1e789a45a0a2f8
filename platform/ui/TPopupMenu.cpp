/*
 * Opens a tree of menu items at a screen point, either by a direct call or from a context menu
 * event on an attached control. Attaching stores the menu in a property of the control and
 * installs an event filter; the filter finds the control, records it as the popup component and
 * calls Popup.
 */
#include "ui/TPopupMenu.h"

#include "core/HandlerErrors.h"
#include "ui/TImageList.h"
#include "ui/TMenuItem.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QMenu>

namespace {
constexpr char kPopupMenuProperty[] = "qePopupMenu";

// Scroll areas take context clicks in their viewport.
QWidget* viewportOf(QWidget* control)
{
    // The filter must therefore sit on the viewport as well as on the control.
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    return area ? area->viewport() : nullptr;
}
} // namespace

TPopupMenu::TPopupMenu(QObject* owner, const QString& name) : QObject(owner), m_items(new TMenuItem(this))
{
    setObjectName(name);
    // Must come before rebuildMenu, which gives a childless item a QMenu only when it is a popup
    // root; the line after that uses this QMenu.
    m_items->m_popupMenu = this;
    m_items->rebuildMenu();
    m_items->QtMenu()->setObjectName(name);
}

TPopupMenu::~TPopupMenu()
{
    // Controls may outlive the menu, and their property would otherwise keep a pointer to a
    // destroyed object. Controls already gone read as null.
    for (const QPointer<QWidget>& control : std::as_const(m_controls)) {
        if (control)
            control->setProperty(kPopupMenuProperty, QVariant());
    }
}

void TPopupMenu::SetImages(TImageList* images)
{
    followImageList(m_images, images, this, [this] { m_items->applyImages(); });
}

QMenu* TPopupMenu::QtMenu() const
{
    return m_items->QtMenu();
}

void TPopupMenu::Popup(int x, int y)
{
    if (OnPopup) {
        const TNotifyEvent handler = OnPopup;
        handler(this);
    }
    // Runs after OnPopup so that the actions' updates see what the handler changed.
    m_items->UpdateActions();
    QtMenu()->popup(QPoint(x, y));
}

bool TPopupMenu::IsShortCut(const QKeySequence& key)
{
    return m_items->IsShortCut(key);
}

void TPopupMenu::attach(QWidget* control)
{
    // Stored as QObject* because popupMenuOf reads back exactly that type.
    control->setProperty(kPopupMenuProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    control->installEventFilter(this);
    if (QWidget* viewport = viewportOf(control))
        viewport->installEventFilter(this);
    m_controls.append(control);
}

void TPopupMenu::detach(QWidget* control)
{
    control->setProperty(kPopupMenuProperty, QVariant());
    control->removeEventFilter(this);
    if (QWidget* viewport = viewportOf(control))
        viewport->removeEventFilter(this);
    m_controls.removeAll(control);
}

QWidget* TPopupMenu::attachedControlOf(QObject* watched) const
{
    for (const QPointer<QWidget>& control : m_controls) {
        // An event caught on a scroll area's viewport is traced back to the scroll area itself.
        if (control && (control == watched || viewportOf(control) == watched))
            return control;
    }
    return nullptr;
}

bool TPopupMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    QWidget* control = attachedControlOf(watched);
    if (!control)
        return false;
    const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    SetPopupComponent(control);
    runHandler([&] { Popup(at.x(), at.y()); });
    return true;
}

void setPopupMenu(QWidget* control, TPopupMenu* menu)
{
    TPopupMenu* previous = popupMenuOf(control);
    if (previous == menu)
        return;
    // Detaching clears the property, so it has to happen before the new menu writes its own.
    if (previous)
        previous->detach(control);
    if (menu)
        menu->attach(control);
}

TPopupMenu* popupMenuOf(const QWidget* control)
{
    return qobject_cast<TPopupMenu*>(control->property(kPopupMenuProperty).value<QObject*>());
}
