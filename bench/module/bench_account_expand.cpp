// Expanding and collapsing an account with 100 children through the frame's SetNodeExpanded, on a
// loaded table of 100,000 accounts against one of 1,000: the cost should follow the children,
// not the table. Beside it the same through the account tree alone, on the table's rows: what the
// frame adds is one refresh of the dataset's view. And expanding every account at 100,000, which
// should cost one pass over the chart, not one re-filter per account.
#include "AccountFrameBench.h"
#include "account_settings/AccountTree.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void expandAndCollapse(benchmark::State& state, int accounts)
{
    AccountSetBench set(accounts);
    LoadedFrame loaded(set);
    TFramZEPLO_PLUS_List& frame = loaded.frame();
    TADODataSet& table = *frame.FDataSet_wfh;
    if (!loaded.moveToWideParent()) {
        state.SkipWithError("the wide account is not shown");
        return;
    }
    const int shown = table.RecordCount();
    for (auto _ : state) {
        frame.SetNodeExpanded(TAccountTable::Unverified, true);
        frame.SetNodeExpanded(TAccountTable::Unverified, false);
    }
    frame.SetNodeExpanded(TAccountTable::Unverified, true);
    if (table.RecordCount() != shown + 100)
        state.SkipWithError("expanding did not show the 100 children");
}

void treeExpandAndCollapse(benchmark::State& state, int accounts)
{
    AccountSetBench set(accounts);
    LoadedFrame loaded(set);
    const RecordsetPtr rows = loaded.frame().FDataSet_wfh->Recordset();
    AccountTree tree(*rows);
    for (auto _ : state) {
        tree.setExpanded(AccountSetBench::wideParent(), true);
        tree.setExpanded(AccountSetBench::wideParent(), false);
    }
    const RecordsetPtr shown = rows->clone(true);
    shown->setFilter(u"B_Visible=true"_s);
    const int collapsed = shown->recordCount();
    tree.setExpanded(AccountSetBench::wideParent(), true);
    shown->setFilter(u"B_Visible=true"_s);
    if (shown->recordCount() != collapsed + 100)
        state.SkipWithError("expanding did not show the 100 children");
}

// Expanding every account and going back to the first load's state, through the frame on the
// same loaded table: two passes over the chart and two re-filters, against the two re-filters of
// expanding and collapsing one account above.
void expandAllAndBack(benchmark::State& state, int accounts)
{
    AccountSetBench set(accounts);
    LoadedFrame loaded(set);
    TFramZEPLO_PLUS_List& frame = loaded.frame();
    TADODataSet& table = *frame.FDataSet_wfh;
    const int shown = table.RecordCount();
    for (auto _ : state) {
        frame.expandAll(TAccountTable::Unverified);
        frame.expandToLevel(TAccountTable::Unverified, 3);
    }
    frame.expandAll(TAccountTable::Unverified);
    if (table.RecordCount() != table.Recordset()->clone(true)->recordCount() || shown >= table.RecordCount())
        state.SkipWithError("expanding all did not show every account");
}

BENCHMARK_CAPTURE(expandAndCollapse, 1k, 1000)->Unit(benchmark::kMicrosecond)->Apply(medianOfFive);
BENCHMARK_CAPTURE(expandAndCollapse, 100k, 100000)->Unit(benchmark::kMicrosecond)->Apply(medianOfFive);
BENCHMARK_CAPTURE(treeExpandAndCollapse, 1k, 1000)->Unit(benchmark::kMicrosecond)->Apply(medianOfFive);
BENCHMARK_CAPTURE(treeExpandAndCollapse, 100k, 100000)->Unit(benchmark::kMicrosecond)->Apply(medianOfFive);
BENCHMARK_CAPTURE(expandAllAndBack, 100k, 100000)->Unit(benchmark::kMicrosecond)->Apply(medianOfFive);

} // namespace
