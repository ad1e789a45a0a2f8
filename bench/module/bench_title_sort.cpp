// A click on the code column's title of a list frame over 1,000,000 accounts in no particular
// order (the sort, the grid's reset and repaint, the current node located again) against
// std::stable_sort of the same codes.
#include "bench/data/SyntheticChart.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr std::size_t RowCount = 1000000;

std::vector<SyntheticChart::Account> shuffledAccounts()
{
    std::vector<SyntheticChart::Account> accounts = SyntheticChart::accounts(RowCount);
    std::shuffle(accounts.begin(), accounts.end(), std::mt19937(20240601));
    return accounts;
}

const std::vector<SyntheticChart::Account>& accounts()
{
    static const std::vector<SyntheticChart::Account> shuffled = shuffledAccounts();
    return shuffled;
}

// A sorting list frame in a shown window, on a row in the middle of the accounts.
struct SortingFrame {
    QWidget window;
    TADODataSet dataSet;
    TBaseListFrame* frame = new TBaseListFrame(&window, u"ListFrame"_s);
    RecordsetPtr editor; // a cursor of its own on the same rows

    SortingFrame()
    {
        window.resize(640, 760);
        frame->SetAlign(alClient);
        frame->SetLookField(u"VC_CODE"_s);
        frame->SetSortEnabled(true);
        frame->SetOnRefresh([this](TDataSet*& shown) {
            dataSet.SetRecordset(SyntheticChart::hostRecordset(accounts()));
            shown = &dataSet;
        });
        frame->RefreshData();
        dataSet.SetRecNo(int(RowCount / 2));
        editor = dataSet.Recordset()->clone(false);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was never shown");
    }

    // The rows change behind the frame, as an edit does, so that the next click sorts afresh
    // instead of finding the order it built before.
    void touchRows()
    {
        editor->setAbsolutePosition(1);
        const int code = editor->requireField(u"VC_CODE");
        const Variant stored = editor->value(code);
        editor->setValue(code, u"~"_s);
        editor->setValue(code, stored);
    }

    void clickCodeTitle()
    {
        TDBGridEh* grid = frame->DBGridEh1;
        const int column = grid->Columns().FindByFieldName(u"VC_CODE")->Index() + grid->IndicatorOffset();
        const QPoint point = grid->CellRect(column, 0).center();
        QWidget* target = grid->childAt(point);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, point));
        QCoreApplication::processEvents(); // the repaint the user waits for
    }
};

// Widgets must go before the application object: main resets this.
std::unique_ptr<SortingFrame> sortingFrame;

void titleClick(benchmark::State& state)
{
    if (!sortingFrame)
        sortingFrame = std::make_unique<SortingFrame>();
    const Variant current = sortingFrame->frame->GetCurrentNodeID();
    for (auto _ : state) {
        state.PauseTiming();
        sortingFrame->touchRows();
        state.ResumeTiming();
        sortingFrame->clickCodeTitle();
    }
    if (sortingFrame->frame->GetCurrentNodeID() != current)
        state.SkipWithError("the current node did not stay current");
}

void stableSortOfCodes(benchmark::State& state)
{
    std::vector<QString> codes;
    codes.reserve(RowCount);
    for (const SyntheticChart::Account& account : accounts())
        codes.push_back(account.code);
    std::vector<QString> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        sorted = codes;
        state.ResumeTiming();
        std::stable_sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
    }
}

BENCHMARK(titleClick)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(stableSortOfCodes)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("titlesort", reporter.ratio("titleClick", "stableSortOfCodes"), 2.0);
    sortingFrame.reset();
    return 0;
}
