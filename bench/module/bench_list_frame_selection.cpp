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
#include <benchmark/benchmark.h>
#include <memory>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int RowCount = 1000000;
constexpr int VisibleRows = 40;

// A shown list frame over the accounts, keyed by code, with multi-selection on. A reload hands
// the same dataset back, so that a refresh costs what the frame itself does.
class SelectingFrame {
public:
    SelectingFrame()
    {
        const std::vector<SyntheticChart::Account> accounts = SyntheticChart::accounts(RowCount);
        m_codes.reserve(accounts.size());
        for (const SyntheticChart::Account& account : accounts)
            m_codes.push_back(account.code);
        m_dataSet.SetRecordset(SyntheticChart::hostRecordset(accounts));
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
    const std::vector<QString>& codes() const { return m_codes; }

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
            wanted.insert(m_codes[std::size_t(row)]);
        selectNone();
        m_frame->SetOnCanSelect([&wanted](const Variant& nodeID, bool& canSelect) {
            canSelect = wanted.contains(nodeID.toString());
        });
        clickSelectTitle();
        m_frame->SetOnCanSelect(nullptr);
    }

private:
    QWidget m_window;
    TADODataSet m_dataSet;
    TBaseListFrame* m_frame = nullptr;
    std::vector<QString> m_codes;
};

// Widgets must go before the application object: main drops it.
std::unique_ptr<SelectingFrame> shared;

SelectingFrame& selectingFrame()
{
    if (!shared)
        shared = std::make_unique<SelectingFrame>();
    return *shared;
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

// The same 10 visible rows are ticked in both; the larger selection holds 99,990 more ids.
void paintWithSelection(benchmark::State& state, bool many)
{
    SelectingFrame& f = selectingFrame();
    std::vector<int> rows = many ? everyTenthRow() : std::vector<int>();
    if (many)
        std::erase_if(rows, [](int row) { return row < VisibleRows; });
    for (int row = 0; row < VisibleRows; row += 4)
        rows.push_back(row);
    f.selectRows(rows);
    f.dataSet().First();
    TDBGridEh& grid = f.grid();
    QCoreApplication::processEvents();
    if (grid.rowAt(grid.viewport()->height() - 1) < VisibleRows - 1) {
        state.SkipWithError("fewer than 40 rows fit the grid");
        return;
    }
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    grid.render(&image); // fonts and glyphs are cached by the first paint
    for (auto _ : state) {
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["selected"] = f.frame().SelectedNodes()->Count();
}

void BM_PaintWithTenSelected(benchmark::State& state)
{
    paintWithSelection(state, false);
}

void BM_PaintWith100kSelected(benchmark::State& state)
{
    paintWithSelection(state, true);
}

void BM_FindInUnorderedSet(benchmark::State& state)
{
    SelectingFrame& f = selectingFrame();
    const std::unordered_set<QString> keys(f.codes().begin(), f.codes().end());
    std::vector<QString> selected;
    for (const int row : everyTenthRow())
        selected.push_back(f.codes()[std::size_t(row)]);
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
BENCHMARK(BM_PaintWithTenSelected)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PaintWith100kSelected)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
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
