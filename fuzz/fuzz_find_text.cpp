// The find dialog's text, searched on the account-settings frame over a real SQLite service, on a
// chart whose codes and names hold Latin letters of both cases, letters whose case folds oddly,
// characters outside the BMP, wildcards and quotes. The first byte picks the tab, the scope (code
// or name) and whether F3 follows. When some account matches the text as the dialog hands it over
// (its code begins with it, or its name contains it, ignoring case), the search and F3 each land
// on one; otherwise the current account stays.
#include "FuzzCheck.h"
#include "FuzzHost.h"
#include "FuzzWidgets.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "list_frame/TqeFindDialog.h"
#include "service/AccountSets.h"
#include "service/Chart.h"
#include "service/Operators.h"
#include "service/Rights.h"
#include "ui/TPageControl.h"

#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

const QString CodeField = u"vc_code"_s;
const QString NameField = u"VC_Name"_s;

void fillChart(Database& db)
{
    addAccountSet(db, 1, u"F1"_s, u"测试基金"_s);
    const std::vector<AccountSpec> chart = {
        {u"1002"_s, u"银行存款"_s, {}},
        {u"100201"_s, u"活期存款"_s, u"1002"_s},
        {u"10020101"_s, u"Icbc工商银行"_s, u"100201"_s},
        {u"1002010101"_s, u"一分行 ICBC"_s, u"10020101"_s},
        {u"1002%1"_s, u"百分号 100%"_s, u"1002"_s},
        {u"1002*1"_s, u"星号 *"_s, u"1002"_s},
        {u"100_1"_s, u"下划线 _"_s, u"1002"_s},
        {u"1002'1"_s, u"引号 O'Brien"_s, u"1002"_s},
        {u"1002[1]"_s, u"方括号 [x]"_s, u"1002"_s},
        {u"AbC"_s, u"Straße"_s, {}},
        {u"aBc1"_s, u"STRASSE"_s, u"AbC"_s},
        {u"\u017F1"_s, u"long s \u017F"_s, u"AbC"_s},    // folds to "s"
        {u"\u212A1"_s, u"Kelvin \u212A"_s, u"AbC"_s},    // folds to "k"
        {u"\u01301"_s, u"İstanbul"_s, u"AbC"_s},         // dotted capital I
        {u"\u01C5x"_s, u"titlecase \u01C5"_s, u"AbC"_s}, // Dž
        {u"\U00010400a"_s, u"Deseret \U00010428"_s, {}}, // a capital outside the BMP
        {u"\U0001F4B01"_s, u"钱袋 \U0001F4B0"_s, {}},    // no case at all
        {u"ΣΊΣΥΦΟΣ"_s, u"Σίσυφος"_s, {}},
        {u"1021 01"_s, u"结算 备付金"_s, {}},
    };
    QE_FUZZ_CHECK(addAccounts(db, 1, chart).empty());
    addOperator(db, u"maker"_s, u"maker"_s, 1000);
    grantRights(db, u"maker"_s, 1, Rights::Change);
}

bool contextCallback(std::intptr_t, QString& text)
{
    text = uR"(<param FundID="1" iGrant="1" Verify="1"/>)"_s;
    return true;
}

struct SearchedFrame {
    FuzzDatabase database{fillChart};
    FuzzHost host{database, u"maker"_s};
    QWidget window;
    TFramZEPLO_PLUS_List* frame = nullptr;

    SearchedFrame()
    {
        window.resize(800, 500);
        frame = static_cast<TFramZEPLO_PLUS_List*>(SHOW_ZEPLO_PLUS_LIST(&window, 0, &contextCallback, 0));
        QE_FUZZ_CHECK(frame != nullptr);
        window.show();
        frame->RefreshData();
    }
};

QString currentCode(const TFramZEPLO_PLUS_List& frame, TAccountTable table)
{
    return frame.DataSetOf(table)->FieldByName(CodeField)->AsString();
}

// The codes of every account of the table, hidden ones included, that the text finds in the scope.
std::vector<QString> matchingCodes(const Recordset& accounts, const QString& field, const QString& text)
{
    const int code = accounts.requireField(CodeField);
    const int searched = accounts.requireField(field);
    std::vector<QString> codes;
    for (int position = 1; position <= accounts.recordCount(); ++position) {
        const QString value = accounts.valueAt(position, searched).toString();
        if (field == CodeField ? value.startsWith(text, Qt::CaseInsensitive)
                               : value.contains(text, Qt::CaseInsensitive))
            codes.push_back(accounts.valueAt(position, code).toString());
    }
    return codes;
}

bool contains(const std::vector<QString>& codes, const QString& code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    SearchedFrame& searched = widgetFixture<SearchedFrame>();
    TFramZEPLO_PLUS_List& frame = *searched.frame;
    const TAccountTable table = data[0] & 1 ? TAccountTable::Unverified : TAccountTable::Verified;
    const QString& field = data[0] & 2 ? NameField : CodeField;
    frame.pagecontrol1->SetActivePageIndex(table == TAccountTable::Verified ? 0 : 1);

    TqeFindDialog dialog(&frame);
    dialog.AddField(CodeField, u"科目"_s);
    dialog.AddField(NameField, u"名称"_s);
    dialog.SelectField(field);
    dialog.SetFindText(QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    const QString text = dialog.FindText();
    const Recordset& accounts = *frame.AllRows(table);
    const std::vector<QString> matches =
        text.isEmpty() ? std::vector<QString>() : matchingCodes(accounts, field, text);

    // Start from an account the text does not find, so that landing on a match proves the search.
    const int codeField = accounts.requireField(CodeField);
    for (int position = 1; position <= accounts.recordCount(); ++position) {
        const QString code = accounts.valueAt(position, codeField).toString();
        if (!contains(matches, code)) {
            QE_FUZZ_CHECK(frame.MakeAccountCurrent(table, code));
            break;
        }
    }
    const QString before = currentCode(frame, table);
    frame.FindAccount(table, &dialog);
    const QString found = currentCode(frame, table);
    QE_FUZZ_CHECK(matches.empty() ? found == before : contains(matches, found));
    // F3 goes by the last search's text, which an empty text leaves as it was.
    if (data[0] & 4 && !text.isEmpty()) {
        frame.FindNext();
        const QString next = currentCode(frame, table);
        QE_FUZZ_CHECK(matches.empty() ? next == found : contains(matches, next));
        QE_FUZZ_CHECK(matches.size() < 2 || next != found);
    }
    return 0;
}
