#pragma once

#include "ui/TAction.h"

#include <QObject>
#include <QPointer>
#include <functional>

// Ties a control (button, tool button, menu item) to a TAction. The control keeps a set of
// properties of its own; each one follows the action while it agrees with the action's value,
// so a value the control was given of its own (a menu item's own caption, a hidden item of a
// visible action) stays when the action changes. Owned by the control.
class ActionLink : public QObject {
    Q_OBJECT
public:
    // `apply` brings the control in step with properties(); `showing` tells whether the control
    // is on screen.
    ActionLink(QObject* control, std::function<void()> apply, std::function<bool()> showing);
    ~ActionLink() override;

    TAction* action() const { return m_action; }
    // Binds the control and takes every property of the action; none unbinds and keeps them.
    void setAction(TAction* action);

    const ActionProperties& properties() const { return m_own; }
    // Gives the control a value of its own and applies it.
    template <class T, class V> void set(T ActionProperties::*member, const V& value)
    {
        if (m_own.*member == value)
            return;
        m_own.*member = value;
        m_apply();
    }

    bool showing() const { return m_showing(); }
    // Runs the action's update handler; errors go to the handler error display.
    void updateAction();
    // Runs the action as a click on the control does; errors propagate. False without action.
    bool execute();

private:
    void actionChanged();
    void detach();

    QPointer<TAction> m_action;
    ActionProperties m_own;
    ActionProperties m_seen; // the action's properties when the control last followed them
    std::function<void()> m_apply;
    std::function<bool()> m_showing;
};

// The properties a control bound to an action offers (a menu item, a tool button, a button),
// kept by its ActionLink, which the control owns.
class ActionClient {
public:
    QString Caption() const { return m_link->properties().caption; }
    void SetCaption(const QString& caption) { m_link->set(&ActionProperties::caption, caption); }
    QString Hint() const { return m_link->properties().hint; }
    void SetHint(const QString& hint) { m_link->set(&ActionProperties::hint, hint); }
    int ImageIndex() const { return m_link->properties().imageIndex; }
    void SetImageIndex(int index) { m_link->set(&ActionProperties::imageIndex, index); }
    QKeySequence ShortCut() const { return m_link->properties().shortCut; }
    void SetShortCut(const QKeySequence& shortCut) { m_link->set(&ActionProperties::shortCut, shortCut); }
    bool Enabled() const { return m_link->properties().enabled; }
    void SetEnabled(bool enabled) { m_link->set(&ActionProperties::enabled, enabled); }
    bool Visible() const { return m_link->properties().visible; }
    void SetVisible(bool visible) { m_link->set(&ActionProperties::visible, visible); }
    bool Checked() const { return m_link->properties().checked; }
    void SetChecked(bool checked) { m_link->set(&ActionProperties::checked, checked); }

    TAction* Action() const { return m_link->action(); }
    void SetAction(TAction* action) { m_link->setAction(action); }

    TNotifyEvent OnClick;

protected:
    // `self` is the control object, already constructed as a QObject.
    ActionClient(QObject* self, std::function<void()> apply, std::function<bool()> showing)
        : m_link(new ActionLink(self, std::move(apply), std::move(showing)))
    {
    }
    ~ActionClient() { m_link->setAction(nullptr); }
    ActionClient(const ActionClient&) = delete;
    ActionClient& operator=(const ActionClient&) = delete;

    ActionLink& link() const { return *m_link; }
    // What a click does once the control has checked it may be clicked: the own click handler
    // when there is one, otherwise the action. Handler errors propagate.
    void runClick(QObject* sender)
    {
        if (OnClick) {
            const TNotifyEvent handler = OnClick; // a copy: the handler may replace itself
            handler(sender);
        } else {
            m_link->execute();
        }
    }

private:
    ActionLink* m_link;
};
