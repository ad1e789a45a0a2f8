#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "list_frame/TqeFindDialog.h"
#include "ui/TPageControl.h"

#include <QTabBar>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString CodeField = u"vc_code"_s;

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
    pagecontrol1->tabBar()->setFocusPolicy(Qt::StrongFocus);
}

void TFramZEPLO_PLUS_List::NacFindClick(QObject*)
{
    const TAccountTable table = ActiveTable();
    if (!hasRows(DataSetOf(table)))
        return;
    const auto dialog = std::make_unique<TqeFindDialog>(this);
    dialog->AddField(CodeField, u"科目"_s);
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
    // The mend of a like condition: the text is the beginning of a code, character by character,
    // so "%", "*", "_", "[" and quotes in it find codes that hold them, and nothing else.
    const RecordsetPtr accounts = dataSet->Recordset()->clone(true);
    const int code = accounts->requireField(CodeField);
    const int match = accounts->findPrefix(code, text);
    if (match == 0)
        return;

    MakeAccountCurrent(table, accounts->valueAt(match, code).toString());
}
