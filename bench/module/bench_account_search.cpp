// Finding a level-4 account hidden in a collapsed branch by the beginning of its code, the way
// the operator does it: a press of the find dialog's find button on the unverified tab. On a
// loaded table of 100,000 accounts against one of 1,000, the cost should follow the branch, not
// the table. Only the press is timed; collapsing the branch again between presses is not.
#include "AccountFrameBench.h"
#include "account_settings/AccountTree.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"
#include "list_frame/TqeFindDialog.h"
#include "ui/TButton.h"
#include "ui/TForm.h"
#include "ui/TPageControl.h"

#include <benchmark/benchmark.h>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// The first level-4 account of the synthetic chart, its parent (level 3, hidden at load) and
// grandparent (level 2, shown collapsed): present at both sizes.
const QString Typed = u"10010101010"_s;
const QString Found = u"100101010101"_s;
const QString Level3 = u"1001010101"_s;
const QString Level2 = u"10010101"_s;

void findHiddenAccount(benchmark::State& state, int accounts)
{
    AccountSetBench set(accounts);
    LoadedFrame loaded(set);
    TFramZEPLO_PLUS_List& frame = loaded.frame();
    frame.pagecontrol1->SetActivePageIndex(1);
    TADODataSet& table = *frame.FDataSet_wfh;
    const QString shownRows = table.Filter();
    TqeFindDialog dialog(&frame);
    dialog.AddField(u"vc_code"_s, u"科目"_s);
    dialog.SetFindText(Typed);
    dialog.SetOnFind([&frame](QObject* sender) { frame.FindAccount(TAccountTable::Unverified, sender); });
    TButton* findButton = dialog.Window()->findChild<TButton*>(u"btnFind"_s);
    AccountTree tree(*table.Recordset());
    for (auto _ : state) {
        tree.setExpanded(Level3, false);
        tree.setExpanded(Level2, false);
        table.SetFilter(shownRows);
        const auto start = std::chrono::steady_clock::now();
        findButton->Click();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (table.FieldByName(u"vc_code"_s)->AsString() != Found || !tree.isVisible(Found))
        state.SkipWithError("the search did not show the account");
}

BENCHMARK_CAPTURE(findHiddenAccount, 1k, 1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(medianOfFive);
BENCHMARK_CAPTURE(findHiddenAccount, 100k, 100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(medianOfFive);

} // namespace
