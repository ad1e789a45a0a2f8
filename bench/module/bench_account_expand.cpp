// Expanding and collapsing an account with 100 children through the frame's SetNodeExpanded, on a
// loaded table of 100,000 accounts against one of 1,000: the cost should follow the children,
// not the table.
#include "AccountFrameBench.h"
#include "QeZEPLO_PLUS_List.h"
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
    if (!table.Locate(u"vc_code"_s, AccountSetBench::wideParent(), {})) {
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

void BM_Expand1k(benchmark::State& state)
{
    expandAndCollapse(state, 1000);
}

void BM_Expand100k(benchmark::State& state)
{
    expandAndCollapse(state, 100000);
}

BENCHMARK(BM_Expand1k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Expand100k)->Unit(benchmark::kMicrosecond);

} // namespace
