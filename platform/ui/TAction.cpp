/*
 * Holds an action's properties as one value and funnels the setters through setProperties, which
 * compares, stores, mirrors into the QAction and then signals. The action registers itself for
 * idle updates on construction and leaves that list on destruction. IsInUse tells the idle pass
 * whether running the update handler is worthwhile.
 */
#include "ui/TAction.h"

#include "ui/ActionLink.h"
#include "ui/ActionUpdates.h"
#include "ui/TActionList.h"
#include "ui/TImageList.h"

#include <QWidget>

TAction::TAction(TActionList* list, const QString& name) : QAction(list)
{
    setObjectName(name);
    setShortcutContext(Qt::WidgetShortcut);
    detail::registerAction(this);
}

TAction::~TAction()
{
    detail::unregisterAction(this);
}

TActionList* TAction::ActionList() const
{
    return qobject_cast<TActionList*>(parent());
}

void TAction::setProperties(const ActionProperties& properties)
{
    if (properties == m_properties)
        return;
    m_properties = properties;
    setText(properties.caption);
    setToolTip(properties.hint);
    setStatusTip(properties.hint);
    setShortcut(properties.shortCut);
    // A QAction that is not checkable never reads as checked, so this comes before setChecked. It
    // stays checkable once the mark is cleared.
    if (properties.checked)
        setCheckable(true);
    setChecked(properties.checked);
    setEnabled(properties.enabled);
    QAction::setVisible(properties.visible);
    // Emitted last, so receivers find the QAction already in step.
    Q_EMIT PropertiesChanged();
}

void TAction::SetCaption(const QString& value)
{
    // Caption and hint change in one copy, so receivers get one signal and never see a new caption
    // with the old hint.
    ActionProperties changed = m_properties;
    changed.caption = value;
    if (m_hintFollowsCaption)
        changed.hint = value;
    setProperties(changed);
}

void TAction::SetHint(const QString& value)
{
    m_hintFollowsCaption = false;
    change(&ActionProperties::hint, value);
}

void TAction::SetHintFollowsCaption(bool follows)
{
    m_hintFollowsCaption = follows;
    if (follows)
        change(&ActionProperties::hint, m_properties.caption);
}

bool TAction::Update()
{
    if (!OnUpdate)
        return false;
    // A copy, so a handler may replace itself while it runs.
    const TNotifyEvent handler = OnUpdate;
    handler(this);
    return true;
}

bool TAction::Execute()
{
    // The update handler may enable or disable the action, so Enabled() is read after it. If it
    // throws, the execute handler does not run.
    Update();
    if (!Enabled() || !OnExecute)
        return false;
    const TNotifyEvent handler = OnExecute;
    handler(this);
    return true;
}

bool TAction::IsInUse() const
{
    for (const ActionLink* link : m_links) {
        if (link->showing())
            return true;
    }
    // Without a showing link, the nearest widget up the parent chain decides alone; with no widget
    // there, the action counts as unused.
    for (QObject* owner = parent(); owner; owner = owner->parent()) {
        if (owner->isWidgetType())
            return static_cast<QWidget*>(owner)->isVisible();
    }
    return false;
}
