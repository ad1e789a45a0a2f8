// Multi-selection in the list frame over 1,000,000 accounts, each against its floor:
// - selectall: a click on the _Select title selecting every row, against a loop that reads each
//   row's key into a vector;
// - selpaint: painting 40 visible rows with 100,000 ids selected, against the same with 10;
// - prune: a reload's pruning of 100,000 selected ids, against finding them in an unordered_set.
#include "bench/data/SyntheticChart.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int RowCount = 1000000;
constexpr int VisibleRows = 40;

// The accounts' codes in row order, and the rows themselves.
struct Accounts {
    std::vector<QString> codes;
    RecordsetPtr rows;

    Accounts()
    {
        const std::vector<SyntheticChart::Account> accounts = SyntheticChart::accounts(RowCount);
        codes.reserve(accounts.size());
        for (const SyntheticChart::Account& account : accounts)
            codes.push_back(account.code);
        rows = SyntheticChart::hostRecordset(accounts);
    }
};

// A shown list frame over the accounts, keyed by code, with multi-selection on, 40 rows in view.
// A reload hands the same dataset back, so that a refresh costs what the frame itself does.
class SelectingFrame {
public:
    SelectingFrame(const Accounts& accounts, RecordsetPtr rows) : m_accounts(accounts)
    {
        m_dataSet.SetRecordset(std::move(rows));
        m_frame = new TBaseListFrame(&m_window, u"ListFrame"_s);
        m_frame->SetAlign(alClient);
        m_frame->SetLookField(u"VC_CODE"_s);
        m_frame->SetOnRefresh([this](TDataSet*& shown) { shown = &m_dataSet; });
        m_frame->RefreshData();
        m_frame->SetMultiSelect(true);
        TDBGridEh& grid = *m_frame->DBGridEh1;
        m_window.resize(640, 100);
        m_window.show();
        QCoreApplication::processEvents();
        const int rowHeight = grid.rowHeight(0) + 1; // the row line
        m_window.resize(640, 2 * grid.frameWidth() + rowHeight * (VisibleRows + 1));
        QCoreApplication::processEvents();
    }

    TBaseListFrame& frame() { return *m_frame; }
    TDBGridEh& grid() { return *m_frame->DBGridEh1; }
    TADODataSet& dataSet() { return m_dataSet; }

    void clickSelectTitle()
    {
        TColumnEh* select = grid().Columns().FindByFieldName(u"_Select");
        grid().OnTitleClick(select);
    }
    void selectNone()
    {
        if (m_frame->SelectedNodes()->Count() > 0)
            clickSelectTitle();
    }
    // Makes exactly the codes at the given row indexes the selection, through select-all with a
    // veto, and drops the veto again.
    void selectRows(const std::vector<int>& rows)
    {
        QSet<QString> wanted;
        for (const int row : rows)
            wanted.insert(m_accounts.codes[std::size_t(row)]);
        selectNone();
        m_frame->SetOnCanSelect([&wanted](const Variant& nodeID, bool& canSelect) {
            canSelect = wanted.contains(nodeID.toString());
        });
        clickSelectTitle();
        m_frame->SetOnCanSelect(nullptr);
    }

private:
    const Accounts& m_accounts;
    QWidget m_window;
    TADODataSet m_dataSet;
    TBaseListFrame* m_frame = nullptr;
};

// One frame on the rows and, for painting side by side, two alike on clones of them (each with
// its own cursor). Widgets must go before the application object: main drops them.
struct Frames {
    Accounts accounts;
    SelectingFrame main{accounts, accounts.rows};
    std::unique_ptr<SelectingFrame> fewSelected;
    std::unique_ptr<SelectingFrame> manySelected;
};
std::unique_ptr<Frames> shared;

Frames& frames()
{
    if (!shared)
        shared = std::make_unique<Frames>();
    return *shared;
}

SelectingFrame& selectingFrame()
{
    return frames().main;
}

const std::vector<QString>& accountCodes()
{
    return frames().accounts.codes;
}

// Every tenth row: 100,000 ids spread over the table.
std::vector<int> everyTenthRow()
{
    std::vector<int> rows;
    for (int row = 0; row < RowCount; row += 10)
        rows.push_back(row);
    return rows;
}

void BM_ReadEveryKey(benchmark::State& state)
{
    SelectingFrame& f = selectingFrame();
    const Recordset& rows = *f.dataSet().Recordset();
    const int code = rows.requireField(u"VC_CODE");
    for (auto _ : state) {
        std::vector<Variant> keys;
        keys.reserve(std::size_t(rows.recordCount()));
        for (int position = 1; position <= rows.recordCount(); ++position)
            keys.push_back(rows.valueAt(position, code));
        benchmark::DoNotOptimize(keys.data());
    }
}

void BM_SelectAll(benchmark::State& state)
{
    SelectingFrame& f = selectingFrame();
    for (auto _ : state) {
        state.PauseTiming();
        f.selectNone();
        state.ResumeTiming();
        f.clickSelectTitle();
    }
    if (f.frame().SelectedNodes()->Count() != RowCount)
        state.SkipWithError("not every row was selected");
}

// Two frames show the same 40 rows with the same 10 of them ticked; the other's selection holds
// 99,990 more ids. Every iteration paints both three times, in turns and in alternating order,
// and counts the fastest paint of the one it times: the two figures then share whatever else
// the machine is doing, and neither pays for a moment another process took the processor.
void paintSideBySide(benchmark::State& state, bool timeTheLargeSelection)
{
    Frames& all = frames();
    std::vector<int> visible;
    for (int row = 0; row < VisibleRows; row += 4)
        visible.push_back(row);
    if (!all.fewSelected) {
        all.fewSelected = std::make_unique<SelectingFrame>(all.accounts, all.accounts.rows->clone(true));
        all.manySelected = std::make_unique<SelectingFrame>(all.accounts, all.accounts.rows->clone(true));
        all.fewSelected->selectRows(visible);
        std::vector<int> rows = everyTenthRow();
        std::erase_if(rows, [](int row) { return row < VisibleRows; });
        rows.insert(rows.end(), visible.begin(), visible.end());
        all.manySelected->selectRows(rows);
    }
    SelectingFrame* const painted[] = {all.fewSelected.get(), all.manySelected.get()};
    std::vector<QImage> images;
    for (SelectingFrame* frame : painted) {
        frame->dataSet().First();
        QCoreApplication::processEvents();
        TDBGridEh& grid = frame->grid();
        if (grid.rowAt(grid.viewport()->height() - 1) < VisibleRows - 1) {
            state.SkipWithError("fewer than 40 rows fit the grid");
            return;
        }
        images.emplace_back(grid.size(), QImage::Format_ARGB32_Premultiplied);
        grid.render(&images.back()); // fonts and glyphs are cached by the first paint
    }
    const std::size_t timed = timeTheLargeSelection ? 1 : 0;
    for (auto _ : state) {
        double fastest = std::numeric_limits<double>::max();
        for (std::size_t turn = 0; turn < 6; ++turn) {
            const std::size_t i = (turn + turn / 2) % 2; // 0 1, 1 0, 0 1
            const auto start = std::chrono::steady_clock::now();
            painted[i]->grid().render(&images[i]);
            benchmark::DoNotOptimize(images[i].constBits());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (i == timed)
                fastest = std::min(fastest, took.count());
        }
        state.SetIterationTime(fastest);
    }
    state.counters["selected"] = painted[timed]->frame().SelectedNodes()->Count();
}

void BM_PaintWithTenSelected(benchmark::State& state)
{
    paintSideBySide(state, false);
}

void BM_PaintWith100kSelected(benchmark::State& state)
{
    paintSideBySide(state, true);
}

void BM_FindInUnorderedSet(benchmark::State& state)
{
    const std::unordered_set<QString> keys(accountCodes().begin(), accountCodes().end());
    std::vector<QString> selected;
    for (const int row : everyTenthRow())
        selected.push_back(accountCodes()[std::size_t(row)]);
    for (auto _ : state) {
        std::size_t found = 0;
        for (const QString& id : selected)
            found += keys.count(id);
        benchmark::DoNotOptimize(found);
    }
}

void BM_PruneOnReload(benchmark::State& state)
{
    SelectingFrame& f = selectingFrame();
    f.selectRows(everyTenthRow());
    for (auto _ : state)
        f.frame().RefreshData();
    if (f.frame().SelectedNodes()->Count() != RowCount / 10)
        state.SkipWithError("the reload dropped selected ids");
}

BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PaintWithTenSelected)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PaintWith100kSelected)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FindInUnorderedSet)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PruneOnReload)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("selectall", reporter.ratio("BM_SelectAll", "BM_ReadEveryKey"), 3.0);
    RatioReporter::printTarget("selpaint",
                               reporter.ratio("BM_PaintWith100kSelected", "BM_PaintWithTenSelected"), 1.3);
    RatioReporter::printTarget("prune", reporter.ratio("BM_PruneOnReload", "BM_FindInUnorderedSet"), 3.0);
    shared.reset();
    return 0;
}
