/*
 * Walks the objects below an owner level by level and looks components up by name on top of that
 * walk.
 */
#include "ui/TComponent.h"

#include "ui/TForm.h"
#include "ui/TFrame.h"

bool isComponentOwner(const QObject* object)
{
    return qobject_cast<const TFrame*>(object) || qobject_cast<const TForm*>(object);
}

namespace detail {
// Breadth-first, so a component placed directly on the owner is met before one inside a panel.
void collectOwnedComponents(const QObject* owner, const std::function<void(QObject*)>& visit)
{
    if (!owner)
        return;
    QObjectList level = owner->children();
    while (!level.isEmpty()) {
        QObjectList next;
        for (QObject* object : std::as_const(level)) {
            visit(object);
            // A nested frame or form is visited itself, but its children are not queued. The
            // starting owner is expanded whatever its type.
            if (!isComponentOwner(object))
                next += object->children();
        }
        level = std::move(next);
    }
}
} // namespace detail

QObject* findComponent(const QObject* owner, QStringView name)
{
    if (name.isEmpty())
        return nullptr;
    QObject* found = nullptr;
    detail::collectOwnedComponents(owner, [&](QObject* object) {
        // The walk cannot be stopped early, so this test keeps the first match and passes over
        // later duplicates.
        if (!found && object->objectName().compare(name, Qt::CaseInsensitive) == 0)
            found = object;
    });
    return found;
}
