/*
 * Turns mouse clicks into changes of the marked node ids. A click either edits the marks at once
 * or, with Shift and an anchor set, clears them and answers a range, whose ids the caller then
 * feeds to appendIfAllowed; titleClick asks for all rows in the same way through its result. The
 * marks and the anchor carry over from one click to the next.
 */
#include "list_frame/ListSelection.h"

#include <algorithm>

namespace {

constexpr Qt::KeyboardModifiers KeysThatCount =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

ListSelection::ListSelection(CanSelect canSelect) : m_canSelect(std::move(canSelect)) {}

void ListSelection::startWith(const Variant& current)
{
    m_nodes.Clear();
    if (!current.isNull())
        m_nodes.Add(current);
}

std::optional<ListSelection::Range> ListSelection::click(const Click& click, bool toggleOnPlainClick,
                                                         const std::function<Variant()>& currentNode)
{
    // Drops modifiers such as the keypad flag, which would make the comparison with Ctrl alone
    // fail.
    const Qt::KeyboardModifiers keys = click.keys & KeysThatCount;
    const bool leftButton = click.button == Qt::LeftButton;
    if (click.onSelectColumn || (leftButton && keys == Qt::ControlModifier)) {
        if (!click.onSelectColumn)
            m_anchor = click.recNo;
        toggle(currentNode());
    } else if (leftButton && keys.testFlag(Qt::ShiftModifier)) {
        if (m_anchor < 0) {
            m_anchor = click.recNo;
            return std::nullopt;
        }
        m_nodes.Clear();
        // With the anchor at 7, a click on record 3 gives 3 to 7, and a later one on 9 gives 7 to
        // 9.
        return Range{std::min(click.recNo, m_anchor), std::max(click.recNo, m_anchor)};
    } else if (!leftButton) {
        m_anchor = -1;
    } else {
        m_anchor = click.recNo;
        const Variant current = currentNode();
        if (toggleOnPlainClick) {
            toggle(current);
        } else if (canSelect(current)) {
            // Cleared only once the row is allowed, so a refused click leaves the earlier marks
            // standing.
            m_nodes.Clear();
            m_nodes.Add(current);
        }
    }
    return std::nullopt;
}

bool ListSelection::titleClick()
{
    m_anchor = -1;
    if (isEmpty())
        return true;
    m_nodes.Clear();
    return false;
}

void ListSelection::appendIfAllowed(const Variant& nodeID)
{
    // Rows sharing a key would otherwise list it twice, and a toggle would leave it selected.
    if (canSelect(nodeID) && !m_nodes.contains(nodeID))
        m_nodes.Add(nodeID);
}

void ListSelection::toggle(const Variant& nodeID)
{
    if (!canSelect(nodeID))
        return;
    const int index = m_nodes.IndexOf(nodeID);
    if (index >= 0)
        m_nodes.Delete(index);
    else
        m_nodes.Add(nodeID);
}

void ListSelection::prune(const std::function<bool(const Variant& nodeID)>& located)
{
    m_nodes.removeIf(
        [this, &located](const Variant& nodeID) { return !located(nodeID) || !canSelect(nodeID); });
}

// Null is no row (there is no key to read), so it is never selected.
bool ListSelection::canSelect(const Variant& nodeID) const
{
    // Null is tested first, so the owner's check is never asked about it; without a check any
    // other id passes.
    return !nodeID.isNull() && (!m_canSelect || m_canSelect(nodeID));
}
