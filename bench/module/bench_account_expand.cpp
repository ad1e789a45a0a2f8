// Expanding and collapsing an account with 100 children through the frame's SetNodeExpanded, on a
// loaded table of 100,000 accounts against one of 1,000: the cost should follow the children,
// not the table.
#include "AccountFrameBench.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"

#include <benchmark/benchmark.h>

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

BENCHMARK_CAPTURE(expandAndCollapse, 1k, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(expandAndCollapse, 100k, 100000)->Unit(benchmark::kMicrosecond);

} // namespace
