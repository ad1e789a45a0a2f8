#include "account_settings/FilterLiteral.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "core/TextUtils.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "shared/BusinessCall.h"
#include "shared/ParamText.h"
#include "ui/TScreen.h"

using namespace Qt::StringLiterals;

namespace {

const QString VisibleRows = u"B_Visible=true"_s;

struct TreeColumns {
    int expand, visible, xzTmp, xsTmp;
};

FieldDef treeColumn(const QString& name)
{
    FieldDef def;
    def.name = name;
    def.type = AdoType::Boolean;
    def.definedSize = 1;
    def.attributes = FieldAttr::Updatable | FieldAttr::IsNullable;
    return def;
}

// The host's columns (same name, type, size, attributes, precision and scale) followed by the
// four Boolean columns of the tree, holding a copy of the host's rows.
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
    for (const QString& name : {u"B_Expand"_s, u"B_Visible"_s, u"XZTMP"_s, u"XSTMP"_s})
        copy->appendField(treeColumn(name));
    copy->open();
    copy->appendRowsFrom(source);
    return copy;
}

// The switches in their working form and the tree's initial state by level: levels 0 and 1
// shown and expanded, level 2 shown and collapsed, deeper levels hidden. Written before the
// recordset is attached, so no control hears of each row.
void setInitialTreeState(Recordset& accounts)
{
    const int xz = accounts.requireField(u"XZ");
    const int xs = accounts.requireField(u"XS");
    const int level = accounts.requireField(u"L_Level");
    const TreeColumns tree{accounts.requireField(u"B_Expand"), accounts.requireField(u"B_Visible"),
                           accounts.requireField(u"XZTMP"), accounts.requireField(u"XSTMP")};
    for (accounts.moveFirst(); !accounts.eof(); accounts.moveNext()) {
        const int depth = accounts.value(level).toInt();
        accounts.setValues({{tree.xzTmp, accounts.value(xz).toString() == u"1"},
                            {tree.xsTmp, accounts.value(xs).toString() == u"1"},
                            {tree.expand, depth <= 1},
                            {tree.visible, depth <= 2}});
    }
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
}

RecordsetPtr TFramZEPLO_PLUS_List::fetchAccounts(TAccountTable table, bool& fetched)
{
    const QString flag = table == TAccountTable::Verified ? u"1"_s : u"0"_s;
    const QString params =
        u"<Param FundID=\"%1\" vc_fhbz=\"%2\"/>"_s.arg(xmlAttributeValue(FFundID), xmlAttributeValue(flag));
    const BusinessAnswer answer =
        callBusinessMethod(u"qeZEPLO_PLUS_CashAccount_List"_s, params, u"获取会计科目"_s, 48);
    fetched = answer.succeeded();
    return answer.recordset ? copyWithTreeColumns(*answer.recordset) : RecordsetPtr();
}

void TFramZEPLO_PLUS_List::replaceData(TAccountTable table, RecordsetPtr accounts, const Variant& currentCode)
{
    TADODataSet* dataSet = DataSetOf(table);
    RecordsetPtr& allRows = table == TAccountTable::Verified ? m_allRows_yfh : m_allRows_wfh;
    const DisableControlsScope suspended(dataSet);
    RecordsetPtr previous;
    if (dataSet->Recordset() && !dataSet->Recordset()->isEmpty())
        previous = dataSet->Recordset()->clone(true);
    dataSet->SetFiltered(false);
    dataSet->SetFilter(QString());
    if (!accounts) {
        allRows.reset();
        dataSet->SetRecordset(nullptr);
        return;
    }
    setInitialTreeState(*accounts);
    dataSet->SetRecordset(accounts);
    dataSet->SetSort(u"vc_code"_s);
    allRows = accounts->clone(true);

    if (!currentCode.isNull()) {
        const int code = accounts->requireField(u"vc_code");
        const int row = allRows->find({code}, {currentCode.toString()}, {});
        if (row > 0 && !allRows->valueAt(row, accounts->requireField(u"B_Visible")).toBool()) {
            ExpandAncestors(table, allRows->valueAt(row, accounts->requireField(u"vc_parent")).toString());
            dataSet->SetFiltered(false);
        }
    }

    bool& loaded = loadedFlag(table);
    if (!loaded)
        loaded = true;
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
    if (!fundId)
        return;
    const RecordsetPtr expanded = previous.clone(true);
    expanded->setFilter(u"B_Expand=True and L_Level >= 1 and l_leaf=0 and l_fundid="_s +
                        QString::number(*fundId));
    const int previousCode = expanded->requireField(u"vc_code");

    const RecordsetPtr rows = accounts->clone(false);
    const int expand = rows->requireField(u"B_Expand");
    const int visible = rows->requireField(u"B_Visible");
    for (expanded->moveFirst(); !expanded->eof(); expanded->moveNext()) {
        const QString code = filterLiteral(expanded->value(previousCode).toString());
        rows->setFilter(u"vc_parent="_s + code);
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            rows->setValue(visible, true);
        rows->setFilter(u"vc_code="_s + code);
        if (!rows->isEmpty())
            rows->setValue(expand, true);
    }
}

void TFramZEPLO_PLUS_List::ExpandAncestors(TAccountTable table, const QString& ParentCode)
{
    TADODataSet* dataSet = DataSetOf(table);
    QString parent = ParentCode;
    for (;;) {
        dataSet->SetFilter(u"vc_parent="_s + filterLiteral(parent));
        dataSet->SetFiltered(true);
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            dataSet->Edit();
            dataSet->FieldByName(u"B_Visible")->SetAsBoolean(true);
            dataSet->Post();
        }
        dataSet->SetFilter(u"vc_code="_s + filterLiteral(parent));
        if (dataSet->IsEmpty())
            return;
        dataSet->Edit();
        dataSet->FieldByName(u"B_Expand")->SetAsBoolean(true);
        dataSet->Post();
        if (dataSet->FieldByName(u"B_Visible")->AsBoolean())
            return;
        parent = dataSet->FieldByName(u"vc_parent")->AsString();
    }
}

void TFramZEPLO_PLUS_List::checkDifference()
{
    const QString params = u"<Param FundID=\"%1\"/>"_s.arg(xmlAttributeValue(FFundID));
    const RecordsetPtr answer =
        callBusinessMethod(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s, params,
                           u"获取银行头寸科目已复核表和未复核表科目对应的记录类型是否完全相同"_s, 16)
            .recordset;
    if (answer && !answer->isEmpty()) {
        answer->moveFirst();
        FNoDifference = answer->value(answer->requireField(u"CC")).toString() == u"0";
    }
}
