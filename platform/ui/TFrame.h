#pragma once

#include "ui/TControl.h"

#include <QPointer>
#include <QWidget>

// A frame: a control that owns the components built inside it (see TComponent.h) and can be
// embedded in any parent. Its owner is kept apart from its parent, as on the platform: a frame
// owned by a form may sit on one of the form's pages. The Qt parent deletes it; an owner that is
// not a widget does not.
//
// A frame's action lists join the shortcut resolution of the window it shows in (see
// WindowShortcuts.h); SetZOrder is the overridable raise and lower.
class TFrame : public TControlOf<QWidget> {
    Q_OBJECT
public:
    // Starts with the owner (when a widget) as parent.
    explicit TFrame(QObject* owner, const QString& name = {});

    QObject* Owner() const { return m_owner; }

    // Moves the frame to another parent, keeping its alignment and its visibility (Qt hides a
    // widget it reparents).
    void SetParent(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QObject> m_owner;
};
