#include "account_settings/QeZEPLO_PLUS_List.h"
#include "core/TextUtils.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "shared/BusinessCall.h"
#include "shared/ParamText.h"
#include "ui/ModalHook.h"
#include "ui/TScreen.h"

using namespace Qt::StringLiterals;

namespace {

const QString VisibleRows = u"B_Visible=true"_s;

// The host's columns (same name, type, size, attributes, precision and scale) followed by the
// four Boolean columns of the tree and B_DiffView, the mark of the changes-only view, holding a
// copy of the host's rows.
RecordsetPtr copyWithTreeColumns(const Recordset& source)
{
    RecordsetPtr copy = Recordset::create();
    for (int field = 0; field < source.fieldCount(); ++field) {
        FieldDef def = source.fieldDef(field);
        if (def.type != AdoType::Numeric) {
            def.precision = 0;
            def.numericScale = 0;
        }
        copy->appendField(def);
    }
    for (const QString& name : {u"B_Expand"_s, u"B_Visible"_s, u"XZTMP"_s, u"XSTMP"_s, u"B_DiffView"_s})
        copy->appendField(nullableField(name, AdoType::Boolean, 1));
    copy->open();
    copy->appendRowsFrom(source);
    return copy;
}

// Per row whether the field, read as text, is "1": field by field for integers, the host's form
// of the switches; through each value for other types.
std::vector<std::uint8_t> readsAsOne(const Recordset& accounts, int field)
{
    std::vector<std::uint8_t> ones;
    if (storageKindOf(accounts.fieldDef(field).type) == StorageKind::Integer) {
        for (const std::optional<std::int64_t>& value : accounts.integers(field))
            ones.push_back(value == 1 ? 1 : 0);
        return ones;
    }
    for (int position = 1; position <= accounts.recordCount(); ++position)
        ones.push_back(accounts.valueAt(position, field).toString() == u"1" ? 1 : 0);
    return ones;
}

// The switches in their working form, field by field. Written before the recordset is attached,
// so no control hears of each row.
void setWorkingSwitches(Recordset& accounts)
{
    accounts.setBooleans(accounts.requireField(u"XZTMP"), readsAsOne(accounts, accounts.requireField(u"XZ")));
    accounts.setBooleans(accounts.requireField(u"XSTMP"), readsAsOne(accounts, accounts.requireField(u"XS")));
}

} // namespace

void TFramZEPLO_PLUS_List::LoadAccounts(TAccountTable table, const Variant& CurrentCode)
{
    if (FFundID.isEmpty())
        return;
    const ScopedScreenCursor hourglass(crHourGlass);
    bool fetched = false;
    RecordsetPtr accounts = fetchAccounts(table, fetched);
    if (fetched)
        replaceData(table, std::move(accounts), CurrentCode);
    checkDifference();
    if (fetched && m_refreshingAll) {
        m_loadToNote = true;
        return; // RefreshAll marks and shows the differences once both tables are in
    }
    if (fetched)
        noteLoad();
    if (m_changesOnly)
        applyChangesOnly();
}

RecordsetPtr TFramZEPLO_PLUS_List::fetchAccounts(TAccountTable table, bool& fetched)
{
    const QString params = u"<Param FundID=\"%1\" vc_fhbz=\"%2\"/>"_s.arg(
        xmlAttributeValue(FFundID), xmlAttributeValue(stateOf(table).flag));
    const BusinessAnswer answer = callBusinessMethod(u"qeZEPLO_PLUS_CashAccount_List"_s, params,
                                                     u"获取会计科目"_s, MsgBoxFlags::IconWarning);
    fetched = answer.succeeded();
    return answer.recordset ? copyWithTreeColumns(*answer.recordset) : RecordsetPtr();
}

void TFramZEPLO_PLUS_List::replaceData(TAccountTable table, RecordsetPtr accounts, const Variant& currentCode)
{
    TableState& state = stateOf(table);
    TADODataSet* dataSet = state.dataSet;
    const DisableControlsScope suspended(dataSet);
    RecordsetPtr previous;
    if (dataSet->Recordset() && !dataSet->Recordset()->isEmpty())
        previous = dataSet->Recordset()->clone(true);
    dataSet->SetFiltered(false);
    dataSet->SetFilter(QString());
    if (!accounts) {
        state.allRows.reset();
        dataSet->SetRecordset(nullptr);
        treeOf(table); // lets the tree of the previous rows go
        return;
    }
    setWorkingSwitches(*accounts);
    if (previous) // a reload mostly brings the same accounts: their code and parent indexes serve again
        accounts->carryIndexesFrom(*previous);
    dataSet->SetRecordset(accounts);
    dataSet->SetSort(u"vc_code"_s);
    state.allRows = accounts->clone(true);
    // The tree is written behind the dataset, which shows it once its filter is set at the end.
    AccountTree& tree = *treeOf(table);
    tree.setInitialState();
    if (!currentCode.isNull())
        tree.showAccount(currentCode.toString());

    if (!state.loaded)
        state.loaded = true;
    else if (previous && !accounts->isEmpty())
        restoreExpansion(*previous, accounts);

    dataSet->SetFilter(VisibleRows);
    dataSet->SetFiltered(true);
}

void TFramZEPLO_PLUS_List::restoreExpansion(const Recordset& previous, const RecordsetPtr& accounts) const
{
    // Only rows of the same account set count. An account-set id that is no integer matches no
    // l_fundid, and is never spliced into the criteria.
    const std::optional<std::int64_t> fundId = parseInt64(FFundID.trimmed());
    if (fundId)
        AccountTree(*accounts).restoreExpansion(previous, *fundId);
}

void TFramZEPLO_PLUS_List::ExpandAncestors(TAccountTable table, const QString& ParentCode)
{
    if (AccountTree* tree = treeOf(table))
        tree->showAncestors(ParentCode);
}

void TFramZEPLO_PLUS_List::checkDifference()
{
    const QString params = u"<Param FundID=\"%1\"/>"_s.arg(xmlAttributeValue(FFundID));
    const RecordsetPtr answer =
        callBusinessMethod(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s, params,
                           u"获取银行头寸科目已复核表和未复核表科目对应的记录类型是否完全相同"_s,
                           MsgBoxFlags::IconStop)
            .recordset;
    if (answer && !answer->isEmpty()) {
        answer->moveFirst();
        FNoDifference = answer->value(answer->requireField(u"CC")).toString() == u"0";
    }
}
