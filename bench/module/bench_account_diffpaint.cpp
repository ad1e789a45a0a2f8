// Painting 40 visible rows of the unverified table's grid, account cells with the difference
// marking, at 100,000 accounts against 1,000: the marking's lookups should not grow with the table.
#include "AccountFrameBench.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "ui/TPageControl.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int VisibleRows = 40;

void paintVisibleRows(benchmark::State& state, int accounts)
{
    AccountSetBench set(accounts);
    LoadedFrame loaded(set);
    TFramZEPLO_PLUS_List& frame = loaded.frame();
    frame.pagecontrol1->SetActivePageIndex(1);
    // A small set shows few rows at first; the wide account's children fill the screen.
    if (!loaded.moveToWideParent()) {
        state.SkipWithError("the wide account is not shown");
        return;
    }
    frame.SetNodeExpanded(TAccountTable::Unverified, true);
    frame.FDataSet_wfh->First();
    TDBGridEh& grid = *frame.CrashAccountItems_wfh->DBGridEh1;
    loaded.window().resize(800, grid.DefaultRowHeight() * (VisibleRows + 1) + 200);
    loaded.window().show();
    QCoreApplication::processEvents(); // lets the frame lay its tabs out at the new size
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    if (grid.rowAt(grid.viewport()->height() - 1) < VisibleRows - 1) {
        state.SkipWithError("fewer than 40 rows fit the grid");
        return;
    }
    for (auto _ : state) {
        grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK_CAPTURE(paintVisibleRows, 1k, 1000)->Unit(benchmark::kMicrosecond)->Apply(medianOfFive);
BENCHMARK_CAPTURE(paintVisibleRows, 100k, 100000)->Unit(benchmark::kMicrosecond)->Apply(medianOfFive);

} // namespace
