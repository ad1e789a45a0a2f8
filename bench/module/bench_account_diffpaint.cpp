// Painting 40 visible rows of the unverified table's grid, account cells with the difference
// marking, at 100,000 accounts against 1,000: the marking's lookups should not grow with the table.
#include "AccountFrameBench.h"
#include "QeZEPLO_PLUS_List.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "ui/TPageControl.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int VisibleRows = 40;

void paintVisibleRows(benchmark::State& state, int accounts)
{
    AccountSetBench set(accounts);
    LoadedFrame loaded(set);
    TFramZEPLO_PLUS_List& frame = loaded.frame();
    frame.pagecontrol1->SetActivePageIndex(1);
    // A small set shows few rows at first; the wide account's children fill the screen.
    TADODataSet& table = *frame.FDataSet_wfh;
    if (!table.Locate(u"vc_code"_s, AccountSetBench::wideParent(), {})) {
        state.SkipWithError("the wide account is not shown");
        return;
    }
    frame.SetNodeExpanded(TAccountTable::Unverified, true);
    table.First();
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

void BM_DiffPaint1k(benchmark::State& state)
{
    paintVisibleRows(state, 1000);
}

void BM_DiffPaint100k(benchmark::State& state)
{
    paintVisibleRows(state, 100000);
}

BENCHMARK(BM_DiffPaint1k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiffPaint100k)->Unit(benchmark::kMicrosecond);

} // namespace
