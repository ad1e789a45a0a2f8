/*
 * Sets up the frame and reloads both account tables for the fund that the host's callback names. A
 * full refresh reads the context first, then reloads the tables through their own refresh
 * handlers, and only then updates what depends on both: the comparison, the changes-only filter
 * and the pending-edit state. The per-table state in m_tables is what the accessors and refresh
 * steps share.
 */
#include "account_settings/QeZEPLO_PLUS_List.h"

#include "Dllinterface.h"
#include "Qexmloperate.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "shared/BusinessCall.h"
#include "shared/ParamText.h"
#include "ui/ModalHook.h"
#include "ui/TAction.h"
#include "ui/TMenuItem.h"

#include <QScopedValueRollback>
#include <utility>

using namespace Qt::StringLiterals;

TFramZEPLO_PLUS_List::TFramZEPLO_PLUS_List(QObject* AOwner) : TBaseListFrame(AOwner, u"FramZEPLO_PLUS_List"_s)
{
    buildAccountLayout();
    CrashAccountItems_yfh->SetLookField(u"vc_code"_s);
    CrashAccountItems_wfh->SetLookField(u"vc_code"_s);
    SetOnRefresh([this](TDataSet*& dataSet) { RefreshAll(dataSet); });
    CrashAccountItems_yfh->SetOnRefresh(
        [this](TDataSet*& dataSet) { CrashAccountItems_yfhRefresh(dataSet); });
    CrashAccountItems_wfh->SetOnRefresh(
        [this](TDataSet*& dataSet) { CrashAccountItems_wfhRefresh(dataSet); });
    CheckPendingEdit();
    NacUndo->SetCaption(u"拒绝复核"_s);
    NacFind->SetVisible(false);
    NacFind->SetEnabled(false);
    buildReviewActions();
    buildAccountSearch();
}

TFramZEPLO_PLUS_List::~TFramZEPLO_PLUS_List() = default;

bool TFramZEPLO_PLUS_List::Loaded(TAccountTable table) const
{
    return stateOf(table).loaded;
}

TBaseListFrame* TFramZEPLO_PLUS_List::ItemsFrame(TAccountTable table) const
{
    return stateOf(table).items;
}

TADODataSet* TFramZEPLO_PLUS_List::DataSetOf(TAccountTable table) const
{
    return stateOf(table).dataSet;
}

// The table's state keeps ownership, so callers must not hold this pointer across a reload. It is
// null while the state has no rows.
const Recordset* TFramZEPLO_PLUS_List::AllRows(TAccountTable table) const
{
    return stateOf(table).allRows.get();
}

void TFramZEPLO_PLUS_List::RefreshAll(TDataSet*&)
{
    QString context;
    // Without a context nothing is touched: the fund, the rights and the loaded rows stay as they
    // were.
    if (FContextCallback == nullptr || !FContextCallback(FCallbackData, context))
        return;
    const QString previousFundId = FFundID;
    {
        const TXMLOperator document(context);
        FFundID = document.GetElementAttr(QString(), u"FundID"_s).toString();
        FGrant = document.GetElementAttr(QString(), u"iGrant"_s).toInt();
        FVerify = document.GetElementAttr(QString(), u"Verify"_s).toInt();
    }
    m_loadToNote = false;
    {
        // The flag tells the loads that they belong to a full refresh, and the rollback resets it
        // even if one of them throws.
        const QScopedValueRollback refreshing(m_refreshingAll, true);
        CrashAccountItems_yfh->RefreshData();
        CrashAccountItems_wfh->RefreshData();
    }
    if (std::exchange(m_loadToNote, false))
        noteLoad(); // compares the two copies once, now that both are new
    // The filter is applied again after the loads and the comparison, so that it works on the new
    // rows and their marks.
    if (m_changesOnly)
        applyChangesOnly();
    // Only another fund sends the tables back to the top; a reload of the same fund passes the
    // current account to LoadAccounts.
    if (FFundID != previousFundId)
        showFirstRows();
    CheckPendingEdit();
}

void TFramZEPLO_PLUS_List::showFirstRows()
{
    for (const TableState& table : m_tables) {
        if (table.dataSet->Active() && !table.dataSet->IsEmpty()) {
            table.dataSet->First();
            table.items->DBGridEh1->scrollToTop();
        }
    }
}

void TFramZEPLO_PLUS_List::CrashAccountItems_yfhRefresh(TDataSet*& ADataSet)
{
    refreshTable(TAccountTable::Verified, ADataSet);
}

void TFramZEPLO_PLUS_List::CrashAccountItems_wfhRefresh(TDataSet*& ADataSet)
{
    refreshTable(TAccountTable::Unverified, ADataSet);
}

void TFramZEPLO_PLUS_List::refreshTable(TAccountTable table, TDataSet*& ADataSet)
{
    // The current code has to be read before LoadAccounts replaces the rows. A table not loaded
    // yet has no current account and passes an empty string.
    const Variant currentCode = Loaded(table) ? ItemsFrame(table)->GetCurrentNodeID() : Variant(QString());
    LoadAccounts(table, currentCode);
    ADataSet = DataSetOf(table);
}

// Returns true when nothing is pending or the current user is the one who made the edit: with
// editor 7, user 7 gets true and user 9 false. FEditorID keeps its old value when no row comes
// back, so it means something only while FPendingEdit is set.
bool TFramZEPLO_PLUS_List::CheckPendingEdit()
{
    FPendingEdit = false;
    const QString params = u"<Param FundID=\"%1\"/>"_s.arg(xmlAttributeValue(FFundID));
    const RecordsetPtr answer =
        callBusinessMethod(u"qeZEPLO_PLUS_CashAccount_changed_userid"_s, params,
                           u"获取银行头寸科目未复核表的修改人"_s, MsgBoxFlags::IconStop)
            .recordset;
    if (answer && !answer->isEmpty()) {
        answer->moveFirst();
        FEditorID = Variant(answer->value(answer->requireField(u"vc_llr")).toString()).toInt();
        FPendingEdit = true;
    }
    return !FPendingEdit || CurrentUserID() == FEditorID;
}
