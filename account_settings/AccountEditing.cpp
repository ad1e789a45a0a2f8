// The switch columns of a cell click: which change a click sends, under which gate, and what
// follows it.
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "shared/BusinessCall.h"
#include "shared/ParamText.h"
#include "ui/ModalHook.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int32_t ChangeRight = 1;
const QString AvailableTitle = u"可用头寸"_s;
const QString ShownTitle = u"显示"_s;

struct EntryCall {
    QString method;
    QString failureCaption;
};
const EntryCall AddEntry{u"qeZEPLO_PLUS_CashAccount_Add"_s, u"增加银行头寸表科目条目"_s};
const EntryCall DeleteEntry{u"qeZEPLO_PLUS_CashAccount_Del"_s, u"删除银行头寸表科目条目"_s};
const EntryCall ChangeEntry{u"qeZEPLO_PLUS_CashAccount_Edt"_s, u"修改银行头寸表科目条目"_s};

// The account's entry changes by record type: 1 counts in the available position (and is shown),
// 2 is shown only.
struct SwitchChange {
    const EntryCall* call;
    QString recordType;
};

// A click on "可用头寸". Switching it off on an account that is shown keeps "显示" on (type 2).
// A pair of values no account has goes out with no record type, for the host to refuse.
SwitchChange availableChange(int xz, int xs)
{
    if (xz == 0 && xs == 0)
        return {&AddEntry, u"1"_s};
    if (xz == 1 && xs == 0)
        return {&DeleteEntry, u"1"_s};
    if (xz == 1 && xs == 1)
        return {&ChangeEntry, u"2"_s};
    if (xz == 0 && xs == 1)
        return {&ChangeEntry, u"1"_s};
    return {&ChangeEntry, QString()};
}

// A click on "显示": none while "可用头寸" is on, which needs the account shown.
std::optional<SwitchChange> shownChange(int xz, int xs)
{
    if (xz != 0)
        return std::nullopt;
    if (xs == 0)
        return SwitchChange{&AddEntry, u"2"_s};
    if (xs == 1)
        return SwitchChange{&DeleteEntry, u"2"_s};
    return std::nullopt;
}

std::optional<SwitchChange> switchChange(const QString& title, int xz, int xs)
{
    return title == AvailableTitle ? std::optional(availableChange(xz, xs)) : shownChange(xz, xs);
}

QString changeParams(const QString& fundId, const QString& code, const QString& recordType,
                     const QString& flag)
{
    return u"<Param FundID=\"%1\" code=\"%2\" jllx=\"%3\" vc_fhbz = \"%4\"/>"_s.arg(
        xmlAttributeValue(fundId), xmlAttributeValue(code), xmlAttributeValue(recordType),
        xmlAttributeValue(flag));
}

} // namespace

void TFramZEPLO_PLUS_List::clickSwitches(TAccountTable table, const ClickedCell& clicked)
{
    if ((FGrant & ChangeRight) == 0)
        return;
    const bool verified = table == TAccountTable::Verified;
    const bool onDataCell = clicked.cell.X > 0 && clicked.cell.Y > 0;
    // The gate is asked anew for each column's rule: another desktop may have taken the table
    // since the last refresh.
    for (const QString& title : {AvailableTitle, ShownTitle}) {
        if (!mayChange(table) || !onDataCell || clicked.title != title)
            continue;
        const TADODataSet& dataSet = *DataSetOf(table);
        const QString code = dataSet.FieldByName(u"VC_CODE")->AsString();
        const int xz = dataSet.FieldByName(u"XZ")->AsInteger();
        const int xs = dataSet.FieldByName(u"XS")->AsInteger();
        const std::optional<SwitchChange> change = switchChange(title, xz, xs);
        if (change && runBusinessMethod(change->call->method,
                                        changeParams(FFundID, code, change->recordType, stateOf(table).flag),
                                        change->call->failureCaption, MsgBoxFlags::IconStop))
            ItemsFrame(table)->RefreshData();
        // A direct change of the verified table is copied to the unverified one at once.
        if (verified)
            callVerification(u"0"_s);
    }
    // Tells the creator who holds the unverified table now.
    if (!verified)
        CheckPendingEdit();
}

bool TFramZEPLO_PLUS_List::mayChange(TAccountTable table)
{
    return table == TAccountTable::Verified ? FVerify == 0 : CheckPendingEdit();
}
