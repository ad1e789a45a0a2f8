#include "account_settings/AccountView.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "account_settings/ReportPreviewDialog.h"
#include "account_settings/ReviewChangesDialog.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "ui/TActionList.h"
#include "ui/TMenuItem.h"
#include "ui/TPageControl.h"
#include "ui/TPopupMenu.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString CodeField = u"vc_code"_s;

// Indexes of the review's and the preview's pictures in the action images.
constexpr int ReviewImage = 21;
constexpr int PreviewImage = 22;

// Clears a dataset's filter for its lifetime, so that every account can be reached; at its end
// puts the filter back and makes the target account current among the rows shown, or, when the
// view lacks it (or an error came first), the account current before. finish() does it early,
// lets its own errors through and answers whether the target became current.
class CurrentAccountScope {
public:
    explicit CurrentAccountScope(TDataSet& dataSet)
        : m_dataSet(dataSet), m_filter(dataSet.Filter()),
          m_previous(dataSet.FieldByName(CodeField)->AsString())
    {
        m_dataSet.SetFilter(QString());
    }
    ~CurrentAccountScope()
    {
        if (m_pending) {
            try {
                finish();
            } catch (...) { // the error that ends the scope is the one to report
            }
        }
    }
    CurrentAccountScope(const CurrentAccountScope&) = delete;
    CurrentAccountScope& operator=(const CurrentAccountScope&) = delete;

    void setTarget(const QString& code) { m_target = code; }

    bool finish()
    {
        m_pending = false;
        m_dataSet.SetFilter(m_filter);
        if (!m_target.isNull() && m_dataSet.Locate(CodeField, m_target, {}))
            return true;
        m_dataSet.Locate(CodeField, m_previous, {});
        return false;
    }

private:
    TDataSet& m_dataSet;
    QString m_filter;
    QString m_previous;
    QString m_target;
    bool m_pending = true;
};

} // namespace

void TFramZEPLO_PLUS_List::buildReviewActions()
{
    struct ActionLayout {
        TAction* TFramZEPLO_PLUS_List::*member;
        QString name;
        QString caption;
        QKeySequence shortCut;
        TNotifyEvent execute;
    };
    const ActionLayout actions[] = {
        {&TFramZEPLO_PLUS_List::acReviewChanges,
         u"acReviewChanges"_s,
         u"查看变更"_s,
         {},
         [this](QObject*) { ReviewChanges(); }},
        {&TFramZEPLO_PLUS_List::acReportPreview,
         u"acReportPreview"_s,
         u"报表预览"_s,
         {},
         [this](QObject*) { PreviewReport(); }},
        {&TFramZEPLO_PLUS_List::acChangesOnly,
         u"acChangesOnly"_s,
         u"只看差异"_s,
         {},
         [this](QObject*) { SetChangesOnly(!m_changesOnly); }},
        {&TFramZEPLO_PLUS_List::acNextDifference, u"acNextDifference"_s, u"下一处差异"_s,
         QKeySequence(Qt::Key_F8), [this](QObject*) { GoToDifference(true); }},
        {&TFramZEPLO_PLUS_List::acPriorDifference, u"acPriorDifference"_s, u"上一处差异"_s,
         QKeySequence(Qt::SHIFT | Qt::Key_F8), [this](QObject*) { GoToDifference(false); }},
    };
    for (const ActionLayout& layout : actions) {
        auto* action = new TAction(ActionList1, layout.name);
        action->SetCaption(layout.caption);
        action->SetHintFollowsCaption(true);
        action->SetShortCut(layout.shortCut);
        action->OnExecute = layout.execute;
        this->*layout.member = action;
    }
    acReviewChanges->SetImageIndex(ReviewImage);
    acReportPreview->SetImageIndex(PreviewImage);

    // The same items under a separator in the popup menu of each tab's grid.
    for (const TableState& table : m_tables) {
        TBaseListFrame* items = table.items;
        auto* separator = new TMenuItem(items, u"Nac_SepReview"_s);
        separator->SetCaption(u"-"_s);
        items->PopupMenu1->Items()->Add(separator);
        for (const ActionLayout& layout : actions) {
            auto* item = new TMenuItem(items, u"N"_s + layout.name);
            item->SetAction(this->*layout.member);
            items->PopupMenu1->Items()->Add(item);
        }
    }
}

void TFramZEPLO_PLUS_List::ReviewChanges()
{
    TFrmReviewChanges dialog(this, *this);
    dialog.ShowModal();
}

void TFramZEPLO_PLUS_List::PreviewReport()
{
    TFrmReportPreview dialog(this, *this);
    dialog.ShowModal();
}

TAccountTable TFramZEPLO_PLUS_List::ActiveTable() const
{
    return pagecontrol1->ActivePage() == stateOf(TAccountTable::Verified).sheet ? TAccountTable::Verified
                                                                                : TAccountTable::Unverified;
}

bool TFramZEPLO_PLUS_List::MakeAccountCurrent(TAccountTable table, const QString& code)
{
    TADODataSet* dataSet = DataSetOf(table);
    if (!hasRows(dataSet))
        return false;
    pagecontrol1->SetActivePage(stateOf(table).sheet);
    const DisableControlsScope suspended(dataSet);
    CurrentAccountScope view(*dataSet);
    if (dataSet->Locate(CodeField, code, {})) {
        view.setTarget(dataSet->FieldByName(CodeField)->AsString());
        // The changes-only view shows every differing account already; the tree's own expansion
        // stays as it was for when the view is switched off.
        if (!m_changesOnly && !dataSet->FieldByName(u"B_Visible")->AsBoolean())
            ExpandAncestors(table, dataSet->FieldByName(u"vc_parent")->AsString());
    }
    return view.finish();
}

void TFramZEPLO_PLUS_List::GoToDifference(bool forward)
{
    const TAccountTable table = ActiveTable();
    const TADODataSet* dataSet = DataSetOf(table);
    if (!hasRows(dataSet))
        return;
    const std::optional<QString> target =
        m_review.nextDifference(table, dataSet->FieldByName(CodeField)->AsString(), forward);
    if (target)
        MakeAccountCurrent(table, *target);
}
