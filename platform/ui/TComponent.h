#pragma once

#include <QList>
#include <QObject>
#include <QStringView>
#include <functional>

// Every component is a Qt object whose objectName is its component name. Frames and forms own
// the components built inside them: a lookup below an owner finds a frame it contains by name,
// but not the frame's own components, so two embedded frames may each have an "acRefresh".

// True for frames and forms, the objects that own their components.
bool isComponentOwner(const QObject* object);

// The component of that name (compared without regard to case) below the owner, nearest level
// first; none when there is no such component or the name is empty.
QObject* findComponent(const QObject* owner, QStringView name);

template <class T> T* findComponent(const QObject* owner, QStringView name)
{
    return qobject_cast<T*>(findComponent(owner, name));
}

namespace detail {
void collectOwnedComponents(const QObject* owner, const std::function<void(QObject*)>& visit);
}

// The components of type T that the owner owns, in creation order within each level.
template <class T> QList<T*> ownedComponents(const QObject* owner)
{
    QList<T*> found;
    detail::collectOwnedComponents(owner, [&found](QObject* object) {
        if (T* component = qobject_cast<T*>(object))
            found.append(component);
    });
    return found;
}
