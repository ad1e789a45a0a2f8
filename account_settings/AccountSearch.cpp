#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "list_frame/TqeFindDialog.h"
#include "ui/TPageControl.h"

#include <QTabBar>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString CodeField = u"vc_code"_s;
const QString NameField = u"VC_Name"_s;

bool hasRows(const TDataSet* dataSet)
{
    return dataSet->Active() && !dataSet->IsEmpty();
}

} // namespace

void TFramZEPLO_PLUS_List::buildAccountSearch()
{
    // The frame's own find action stays off; its key goes to the account search. A grid with the
    // focus takes Ctrl+F first for its own filter (its popup menu's item), so the search answers
    // the key everywhere else in the frame, the tabs included: a click on a tab gives it the focus.
    acFind->SetShortCut(QKeySequence());
    acFindAccount = new TAction(ActionList1, u"acFindAccount"_s);
    acFindAccount->SetCaption(u"查找"_s);
    acFindAccount->SetHintFollowsCaption(true);
    acFindAccount->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_F));
    acFindAccount->OnExecute = [this](QObject* sender) { NacFindClick(sender); };
    acFindNext = new TAction(ActionList1, u"acFindNext"_s);
    acFindNext->SetCaption(u"查找下一个"_s);
    acFindNext->SetHintFollowsCaption(true);
    acFindNext->SetShortCut(QKeySequence(Qt::Key_F3));
    acFindNext->OnExecute = [this](QObject*) { FindNext(); };
    pagecontrol1->tabBar()->setFocusPolicy(Qt::StrongFocus);
}

void TFramZEPLO_PLUS_List::NacFindClick(QObject*)
{
    const TAccountTable table = ActiveTable();
    if (!hasRows(DataSetOf(table)))
        return;
    const auto dialog = std::make_unique<TqeFindDialog>(this);
    dialog->AddField(CodeField, u"科目"_s);
    dialog->AddField(NameField, u"名称"_s);
    dialog->SetFindText(QString());
    dialog->SelectField(CodeField);
    dialog->SetOnFind([this, table](QObject* sender) { FindAccount(table, sender); });
    dialog->Execute();
}

void TFramZEPLO_PLUS_List::FindAccount(TAccountTable table, QObject* Sender)
{
    const auto* dialog = qobject_cast<const TqeFindDialog*>(Sender);
    TADODataSet* dataSet = DataSetOf(table);
    if (dialog == nullptr || !hasRows(dataSet))
        return;
    const QString text = dialog->FindText();
    if (text.isEmpty())
        return;
    m_findText = text;
    m_findField = dialog->FieldName();
    if (m_findField != NameField) {
        // The code's index answers the most common search at once. The mend of a like condition:
        // "%", "*", "_", "[" and quotes in the text find codes that hold them, and nothing else.
        const RecordsetPtr accounts = dataSet->Recordset()->clone(true);
        const int code = accounts->requireField(CodeField);
        if (const int match = accounts->findPrefix(code, text))
            MakeAccountCurrent(table, accounts->valueAt(match, code).toString());
        return;
    }
    const std::vector<QString> codes = foundCodes(*dataSet);
    if (!codes.empty())
        MakeAccountCurrent(table, codes.front());
}

void TFramZEPLO_PLUS_List::FindNext()
{
    const TAccountTable table = ActiveTable();
    const TADODataSet* dataSet = DataSetOf(table);
    if (m_findText.isEmpty() || !hasRows(dataSet))
        return;
    const std::vector<QString> codes = foundCodes(*dataSet);
    if (codes.empty())
        return;
    // From the first one after the current account on, wrapping, to the first the view shows.
    const QString current = dataSet->FieldByName(CodeField)->AsString();
    const auto next = std::upper_bound(codes.begin(), codes.end(), current);
    std::vector<QString> order(next, codes.end());
    order.insert(order.end(), codes.begin(), next);
    for (const QString& code : order) {
        if (MakeAccountCurrent(table, code))
            return;
    }
}

std::vector<QString> TFramZEPLO_PLUS_List::foundCodes(const TADODataSet& dataSet) const
{
    const RecordsetPtr accounts = dataSet.Recordset()->clone(true);
    const int code = accounts->requireField(CodeField);
    const bool byName = m_findField == NameField;
    const int searched = byName ? accounts->requireField(NameField) : code;
    std::vector<QString> codes;
    for (int position = 1; position <= accounts->recordCount(); ++position) {
        const QString value = accounts->valueAt(position, searched).toString();
        if (byName ? value.contains(m_findText, Qt::CaseInsensitive)
                   : value.startsWith(m_findText, Qt::CaseInsensitive))
            codes.push_back(accounts->valueAt(position, code).toString());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}
