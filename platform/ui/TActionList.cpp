/*
 * Looks actions up among the list's direct children, by name or by shortcut, and runs the one
 * whose shortcut matches.
 */
#include "ui/TActionList.h"

#include "ui/TAction.h"
#include "ui/TImageList.h"

TActionList::TActionList(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

QList<TAction*> TActionList::Actions() const
{
    return findChildren<TAction*>(Qt::FindDirectChildrenOnly);
}

TAction* TActionList::FindAction(QStringView name) const
{
    for (TAction* action : Actions()) {
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return action;
    }
    return nullptr;
}

bool TActionList::IsShortCut(const QKeySequence& key)
{
    for (TAction* action : Actions()) {
        // Actions without a shortcut are passed over, as an empty key would otherwise equal
        // theirs.
        if (!action->ShortCut().isEmpty() && action->ShortCut() == key)
            return action->Execute();
    }
    return false;
}
