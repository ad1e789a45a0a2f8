#pragma once

#include "ui/ActionLink.h"
#include "ui/TControl.h"

#include <QShowEvent>

// A control of ours that can be bound to an action (a button, a tool button). Its caption, hint,
// enabled and visible state go through the ActionClient setters, so that they agree with a bound
// action; the action is updated whenever the control is about to be shown.
template <class QtBase> class TActionControlOf : public TControlOf<QtBase>, public ActionClient {
public:
    // `apply` brings the widget in step with the properties of the link.
    TActionControlOf(QWidget* parent, const QString& name, std::function<void()> apply)
        : TControlOf<QtBase>(parent, name),
          ActionClient(this, std::move(apply), [this] { return this->isVisible(); })
    {
    }

    using ActionClient::Enabled;
    using ActionClient::Hint;
    using ActionClient::SetEnabled;
    using ActionClient::SetHint;
    using ActionClient::SetVisible;
    using ActionClient::Visible;

protected:
    void showEvent(QShowEvent* event) override
    {
        link().updateAction();
        QtBase::showEvent(event);
    }
};
