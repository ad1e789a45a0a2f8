/*
 * Keeps a control's properties in step with an action by comparing three sets: the control's own,
 * the action's last seen and its present ones. Each change ends in m_apply, which updates the
 * control.
 */
#include "ui/ActionLink.h"

#include "core/HandlerErrors.h"

namespace {
// With "Open" seen and "Close" now, an own "Open" becomes "Close" while an own "Load" stays.
template <class... Members>
void followAgreeing(ActionProperties& own, const ActionProperties& seen, const ActionProperties& now,
                    Members... members)
{
    ((own.*members == seen.*members ? void(own.*members = now.*members) : void()), ...);
}
} // namespace

ActionLink::ActionLink(QObject* control, std::function<void()> apply, std::function<bool()> showing)
    : QObject(control), m_apply(std::move(apply)), m_showing(std::move(showing))
{
}

ActionLink::~ActionLink()
{
    detach();
}

void ActionLink::detach()
{
    if (!m_action)
        return;
    m_action->m_links.removeAll(this);
    disconnect(m_action, nullptr, this, nullptr);
    m_action = nullptr;
}

void ActionLink::setAction(TAction* action)
{
    // Setting the same action again keeps the control's own values.
    if (action == m_action)
        return;
    detach();
    m_action = action;
    if (!action)
        return;
    action->m_links.append(this);
    connect(action, &TAction::PropertiesChanged, this, &ActionLink::actionChanged);
    m_own = m_seen = action->Properties();
    m_apply();
}

void ActionLink::actionChanged()
{
    const ActionProperties& now = m_action->Properties();
    followAgreeing(m_own, m_seen, now, &ActionProperties::caption, &ActionProperties::hint,
                   &ActionProperties::imageIndex, &ActionProperties::shortCut, &ActionProperties::enabled,
                   &ActionProperties::visible, &ActionProperties::checked);
    // Comes after the comparison, which needs the old values. A property that differed follows
    // again once the action has reached its value.
    m_seen = now;
    m_apply();
}

void ActionLink::updateAction()
{
    if (m_action)
        runHandler([action = m_action] { action->Update(); });
}

bool ActionLink::execute()
{
    return m_action && m_action->Execute();
}
