#pragma once

#include "ui/TImageList.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringView>

class TAction;

// An ordered list of actions, owned by a frame or form (its Qt parent); the actions are its
// children, in creation order. The image list is shared, not owned.
class TActionList : public QObject {
    Q_OBJECT
public:
    TActionList(QObject* owner, const QString& name);

    QObject* Owner() const { return parent(); }

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images) { m_images = images; }

    QList<TAction*> Actions() const;
    int ActionCount() const { return int(Actions().size()); }
    // The action of that name (without regard to case), or none.
    TAction* FindAction(QStringView name) const;

    // Resolves a shortcut key as the platform does: the first action of the list with that
    // shortcut decides. It runs when it is enabled after its update; true when it ran, so that
    // the key goes on to the next list otherwise. Handler errors propagate.
    bool IsShortCut(const QKeySequence& key);

private:
    QPointer<TImageList> m_images;
};
