// Deleting rows through the dataset, as filtering the list removes the rows that fail, with the
// dataset's controls suspended: the cost of one deletion at 100,000 rows against the same at
// 1,000 rows, once at the first row (every later row behind it) and once spread over the table.
// Each iteration deletes the same number of rows from a fresh copy of the chart, sorted by code
// as the screen shows it; making the copy is not timed.
#include "SyntheticChart.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr std::size_t Large = 100000;
constexpr std::size_t Small = 1000;
constexpr int Deletions = 500; // per iteration, half of the small chart

const Recordset& chart(std::size_t count)
{
    static std::map<std::size_t, RecordsetPtr> charts;
    RecordsetPtr& chart = charts[count];
    if (!chart)
        chart = SyntheticChart::screenRecordset(SyntheticChart::accounts(count));
    return *chart;
}

RecordsetPtr copyOf(const Recordset& source)
{
    RecordsetPtr copy = Recordset::create();
    for (int field = 0; field < source.fieldCount(); ++field)
        copy->appendField(source.fieldDef(field));
    copy->open();
    copy->appendRowsFrom(source);
    copy->setSort(u"vc_code"_s);
    return copy;
}

enum class Where { First, Spread };

void deleteRows(benchmark::State& state, std::size_t count, Where where)
{
    const Recordset& source = chart(count);
    for (auto _ : state) {
        state.PauseTiming();
        TADODataSet dataSet;
        dataSet.SetRecordset(copyOf(source));
        dataSet.DisableControls();
        state.ResumeTiming();
        for (int i = 0; i < Deletions; ++i) {
            const int records = dataSet.RecordCount();
            dataSet.SetRecNo(where == Where::First ? 1
                                                   : 1 + int((std::size_t(i) * 7919) % std::size_t(records)));
            dataSet.Delete();
        }
        benchmark::DoNotOptimize(dataSet.RecordCount());
        state.PauseTiming();
        dataSet.EnableControls();
        state.ResumeTiming();
    }
}

void BM_DeleteFirstSmall(benchmark::State& state)
{
    deleteRows(state, Small, Where::First);
}
void BM_DeleteFirstLarge(benchmark::State& state)
{
    deleteRows(state, Large, Where::First);
}
void BM_DeleteSpreadSmall(benchmark::State& state)
{
    deleteRows(state, Small, Where::Spread);
}
void BM_DeleteSpreadLarge(benchmark::State& state)
{
    deleteRows(state, Large, Where::Spread);
}

BENCHMARK(BM_DeleteFirstSmall)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(BM_DeleteFirstLarge)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(BM_DeleteSpreadSmall)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(BM_DeleteSpreadLarge)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("delete_first", reporter.ratio("BM_DeleteFirstLarge", "BM_DeleteFirstSmall"),
                               1.5);
    RatioReporter::printTarget("delete_spread",
                               reporter.ratio("BM_DeleteSpreadLarge", "BM_DeleteSpreadSmall"), 1.5);
    benchmark::Shutdown();
    return 0;
}
