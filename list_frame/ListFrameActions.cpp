/*
 * Runs the list's commands by passing a row's key to the event the host has set for them. Edit and
 * open accept the cursor's row when nothing is selected, while delete, verify, undo and unverify
 * insist on a selection in multi-select mode. The update handlers enable actions by the same
 * state, and a double click runs the edit or open menu item.
 */
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "list_frame/ListSelection.h"
#include "ui/TForm.h"
#include "ui/TMenuItem.h"

bool TBaseListFrame::hasOpenRows() const
{
    const TDataSet* dataSet = openDataSet();
    return dataSet && !dataSet->IsEmpty();
}

bool TBaseListFrame::selectionEmpty() const
{
    return !m_selection || m_selection->isEmpty();
}

Variant TBaseListFrame::currentRowNodeID() const
{
    // In multi-select mode the first selected node wins over the cursor's row, which serves only
    // when nothing is selected.
    if (m_MultiSelect && !selectionEmpty())
        return m_selection->nodes().Get(0);
    return GetCurrentNodeID();
}

Variant TBaseListFrame::selectedRowNodeID() const
{
    if (!m_MultiSelect)
        return GetCurrentNodeID();
    // The null result makes editNode return before it calls a handler, so in multi-select mode a
    // delete cannot fall on the cursor's row by default.
    return selectionEmpty() ? Variant() : m_selection->nodes().Get(0);
}

bool TBaseListFrame::FindEnabled() const
{
    return static_cast<bool>(acFind->OnExecute);
}

void TBaseListFrame::SetFindEnabled(bool value)
{
    if (value == FindEnabled())
        return;
    if (value)
        acFind->OnExecute = [this](QObject* sender) { acFindExecute(sender); };
    else
        acFind->OnExecute = nullptr;
}

void TBaseListFrame::editNode(const TEditNodeEvent& event, const Variant& NodeID)
{
    if (!event || NodeID.isNull())
        return;
    // A copy: the handler may replace the frame's event while it runs.
    const TEditNodeEvent handler = event;
    // The row is reloaded only when the handler returns true.
    if (handler(NodeID))
        RefreshNode(NodeID);
}

void TBaseListFrame::acAddExecute(QObject*)
{
    if (!m_OnAddNode)
        return;
    const TAddNodeEvent handler = m_OnAddNode;
    Variant node;
    if (handler(node))
        RefreshNode(node);
}

void TBaseListFrame::acOpenExecute(QObject*)
{
    const Variant node = currentRowNodeID();
    if (!m_OnOpenNode || node.isNull())
        return;
    const TEditNodeEvent handler = m_OnOpenNode;
    // The result is ignored: opening does not refresh the row.
    handler(node);
}

void TBaseListFrame::acEditExecute(QObject*)
{
    editNode(m_OnEditNode, currentRowNodeID());
}

void TBaseListFrame::acDelExecute(QObject*)
{
    editNode(m_OnDelNode, selectedRowNodeID());
}

void TBaseListFrame::acVerifyExecute(QObject*)
{
    editNode(m_OnVerifyNode, selectedRowNodeID());
}

void TBaseListFrame::acUndoExecute(QObject*)
{
    editNode(m_OnUndoNode, selectedRowNodeID());
}

void TBaseListFrame::acUnVerifyExecute(QObject*)
{
    editNode(m_OnUnVerifyNode, selectedRowNodeID());
}

void TBaseListFrame::acCloseExecute(QObject*)
{
    if (TForm* form = GetParentForm(this))
        form->Close();
}

void TBaseListFrame::acSelectUpdate(QObject* Sender)
{
    // In multi-select mode an empty selection disables the action, even with the cursor on a row.
    if (auto* action = qobject_cast<TAction*>(Sender))
        action->SetEnabled(hasOpenRows() && action->OnExecute && !(m_MultiSelect && selectionEmpty()));
}

void TBaseListFrame::acFindUpdate(QObject* Sender)
{
    if (auto* action = qobject_cast<TAction*>(Sender))
        action->SetEnabled(hasOpenRows() && action->OnExecute);
}

// Does nothing unless the item is the menu's default. The item's own action comes first, then its
// click handler, and the fallback runs only when it has neither.
void TBaseListFrame::runAsDefaultItem(TMenuItem* item, TAction* fallback)
{
    if (!item->Default())
        return;
    if (TAction* action = item->Action()) {
        action->Execute();
    } else if (item->OnClick) {
        const TNotifyEvent handler = item->OnClick;
        handler(item);
    } else {
        fallback->Execute();
    }
}

void TBaseListFrame::GridListDblClick(QObject*)
{
    const QPoint point = DBGridEh1->lastMousePos();
    const TGridCoord cell = DBGridEh1->MouseCoord(point.x(), point.y());
    // Row 0 is the title row only while titles are shown; otherwise it is data and the click
    // counts.
    if (cell.X < 0 || (DBGridEh1->TitleOffset() > 0 && cell.Y == 0))
        return;
    // Both calls are made, and the default mark decides which one acts.
    runAsDefaultItem(NacEdit, acEdit);
    runAsDefaultItem(NacOpen, acOpen);
}
