// The recordset operations the account screen repeats, on the synthetic chart of accounts, each
// against a baseline measured in the same run: re-applying "B_Visible=true" against a plain loop
// over the same flags, a parent's children and a case-insensitive Locate of codes drawn at
// random at 1,000,000 rows against 10,000 rows (the median of five repetitions), a sort by code
// against std::stable_sort of the same codes, the sort of rows already in code order against a
// linear is-sorted check of their codes, and what the process holds for the rows against the
// bytes of their values.
#include "SyntheticChart.h"
#include "bench/support/InterleavedRepetitions.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/RatioReporter.h"
#include "core/LargeAllocations.h"
#include "data/TADODataSet.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr std::size_t Large = 1000000;
constexpr std::size_t Small = 10000;
constexpr int CodeField = 0;
constexpr int VisibleField = 9;
constexpr std::size_t LookedUpCodes = std::size_t{1} << 16;

struct Chart {
    std::vector<SyntheticChart::Account> accounts;
    RecordsetPtr rows;
    std::vector<QString> parents; // accounts with exactly 10 children, spread over the chart
    // Lower-cased codes drawn at random from the chart, one after another in one buffer: a caller
    // holds the code it looks for, so the key's own text should not cost a cache miss of its own.
    std::u16string lookedUp;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lookedUpAt; // offset and length in lookedUp

    explicit Chart(std::size_t count)
        : accounts(SyntheticChart::accounts(count)), rows(SyntheticChart::screenRecordset(accounts))
    {
        rows->setSort(u"vc_code"_s); // as the screen shows them
        std::map<QString, int> children;
        for (const SyntheticChart::Account& a : accounts)
            ++children[a.parent];
        std::vector<QString> full;
        for (const auto& [parent, count] : children) {
            if (count == 10 && !parent.isEmpty())
                full.push_back(parent);
        }
        for (std::size_t i = 0; i < 64; ++i)
            parents.push_back(full[i * full.size() / 64]);
        // Accounts looked up one after another anywhere in the chart, more of them than any cache
        // keeps, so that a lookup pays for finding its account as it would in a chart of that size.
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> anyAccount(0, accounts.size() - 1);
        for (std::size_t i = 0; i < LookedUpCodes; ++i) {
            const QString code = accounts[anyAccount(random)].code.toLower();
            lookedUpAt.emplace_back(std::uint32_t(lookedUp.size()), std::uint32_t(code.size()));
            lookedUp.append(reinterpret_cast<const char16_t*>(code.utf16()), std::size_t(code.size()));
        }
    }
};

Chart& chart(std::size_t count)
{
    static std::map<std::size_t, std::unique_ptr<Chart>> charts;
    std::unique_ptr<Chart>& c = charts[count];
    if (!c)
        c = std::make_unique<Chart>(count);
    return *c;
}

void BM_VisibleFilter(benchmark::State& state)
{
    Chart& c = chart(Large);
    RecordsetPtr editor = c.rows->clone(false);
    editor->setAbsolutePosition(int(Large / 2));
    bool flag = false;
    for (auto _ : state) {
        state.PauseTiming();
        flag = !flag;
        editor->setValue(VisibleField, flag); // a change, so the filter is evaluated again
        state.ResumeTiming();
        c.rows->setFilter(u"B_Visible=true"_s);
        benchmark::DoNotOptimize(c.rows->recordCount());
    }
}

void BM_VisibleLoop(benchmark::State& state)
{
    Chart& c = chart(Large);
    std::vector<char> flags;
    for (const SyntheticChart::Account& a : c.accounts)
        flags.push_back(a.level <= 2 ? 1 : 0);
    for (auto _ : state) {
        std::vector<std::uint32_t> positions;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            if (flags[i])
                positions.push_back(std::uint32_t(i));
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
}

void children(benchmark::State& state, std::size_t count)
{
    Chart& c = chart(count);
    std::size_t i = 0;
    for (auto _ : state) {
        c.rows->setFilter(u"vc_parent='"_s + c.parents[i++ % c.parents.size()] + u'\'');
        if (c.rows->recordCount() != 10)
            state.SkipWithError("a parent without 10 children");
    }
    c.rows->setFilter(QString());
}

void BM_ChildrenLarge(benchmark::State& state)
{
    children(state, Large);
}

void BM_ChildrenSmall(benchmark::State& state)
{
    children(state, Small);
}

// Through the dataset, as the list frame locates a node: its key field names, the id, the
// case-insensitive option, and the move of the cursor to the row found.
void locate(benchmark::State& state, std::size_t count)
{
    Chart& c = chart(count);
    c.rows->setFilter(QString());
    TADODataSet dataSet;
    dataSet.SetRecordset(c.rows);
    const QString keyFields = u"vc_code"_s;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto [offset, length] = c.lookedUpAt[i++ % c.lookedUpAt.size()];
        const Variant id = QString(reinterpret_cast<const QChar*>(c.lookedUp.data() + offset), length);
        if (!dataSet.Locate(keyFields, id, loCaseInsensitive))
            state.SkipWithError("a code not found");
    }
}

void BM_LocateLarge(benchmark::State& state)
{
    locate(state, Large);
}

void BM_LocateSmall(benchmark::State& state)
{
    locate(state, Small);
}

// The chart in a shuffled order, so that sorting has work to do.
struct ShuffledChart {
    std::vector<SyntheticChart::Account> accounts = SyntheticChart::accounts(Large);
    RecordsetPtr rows;
    ShuffledChart()
    {
        std::shuffle(accounts.begin(), accounts.end(), std::mt19937(42));
        rows = SyntheticChart::hostRecordset(accounts);
    }
};

ShuffledChart& shuffled()
{
    static ShuffledChart s;
    return s;
}

void BM_SortByCode(benchmark::State& state)
{
    ShuffledChart& s = shuffled();
    RecordsetPtr editor = s.rows->clone(false);
    const Variant code = editor->value(CodeField);
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        changed = !changed;
        editor->setValue(CodeField,
                         changed ? Variant(code.toString() + u'x') : code); // the sort must be redone
        state.ResumeTiming();
        s.rows->setSort(u"vc_code"_s);
    }
}

void BM_StableSortOfCodes(benchmark::State& state)
{
    ShuffledChart& s = shuffled();
    // Fresh copies, allocated in the shuffled order as the recordset's texts are stored.
    std::vector<QString> codes;
    for (const SyntheticChart::Account& a : s.accounts)
        codes.push_back(QString(a.code.constData(), a.code.size()));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> sorted = codes;
        state.ResumeTiming();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QString& a, const QString& b) { return QStringView(a).compare(b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

// The chart in code order, as the host delivers it: setting the sort again after a change of a
// code that keeps the order.
void BM_SortSorted(benchmark::State& state)
{
    Chart& c = chart(Large);
    c.rows->setFilter(QString()); // every row, whatever ran before
    RecordsetPtr editor = c.rows->clone(false);
    editor->moveLast();
    const QString last = editor->value(CodeField).toString();
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        changed = !changed;
        editor->setValue(CodeField, changed ? last + u'~' : last); // still the last, but the sort is redone
        state.ResumeTiming();
        c.rows->setSort(u"vc_code"_s);
    }
    editor->setValue(CodeField, last);
    c.rows->setSort(u"vc_code"_s);
}

void BM_IsSortedCheck(benchmark::State& state)
{
    Chart& c = chart(Large);
    std::vector<QString> codes;
    for (const SyntheticChart::Account& a : c.accounts)
        codes.push_back(QString(a.code.constData(), a.code.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::is_sorted(codes.begin(), codes.end(),
                           [](const QString& a, const QString& b) { return QStringView(a).compare(b) < 0; }));
    }
}

// What the process holds for the large chart as the screen keeps it (sorted, filtered, with the
// indexes of its lookups), from the kernel's count of resident memory, per row.
double heldPerRow(std::size_t& valueBytes)
{
    const std::vector<SyntheticChart::Account>& accounts = chart(Large).accounts;
    ProcessMemory::releaseFreeMemory();
    const std::size_t before = ProcessMemory::resident();
    RecordsetPtr rows = SyntheticChart::screenRecordset(accounts);
    rows->setSort(u"vc_code"_s);
    for (int lookup = 0; lookup < 2; ++lookup) // the second builds the code index
        rows->find({CodeField}, {accounts[Large / 2].code}, {true, false});
    rows->setFilter(u"vc_parent='"_s + chart(Large).parents.front() + u'\'');
    rows->setFilter(u"B_Visible=true"_s);
    ProcessMemory::releaseFreeMemory();
    const std::size_t after = ProcessMemory::resident();
    valueBytes = rows->valueBytes();
    std::printf(
        "memory: %.1f bytes held per row by the process, %.1f by the recordset's count, %.1f bytes of "
        "values per row\n",
        double(after - before) / double(Large), double(rows->bytesHeld()) / double(Large),
        double(valueBytes) / double(Large));
    return after > before ? double(after - before) / double(Large) : -1;
}

BENCHMARK(BM_VisibleFilter)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_VisibleLoop)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_ChildrenLarge)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_ChildrenSmall)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_LocateLarge)->Unit(benchmark::kNanosecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_LocateSmall)->Unit(benchmark::kNanosecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_SortByCode)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Apply(medianOfFive);
BENCHMARK(BM_StableSortOfCodes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Apply(medianOfFive);
BENCHMARK(BM_SortSorted)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Apply(medianOfFive);
BENCHMARK(BM_IsSortedCheck)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Apply(medianOfFive);

} // namespace

int main(int argc, char** argv)
{
    releaseLargeBlocksWhenFreed(); // as qe-host runs
    initializeInterleaved(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::size_t valueBytes = 0;
    const double held = heldPerRow(valueBytes);

    RatioReporter::printTarget("visible", reporter.ratio("BM_VisibleFilter", "BM_VisibleLoop"), 3.0);
    RatioReporter::printTarget("children", reporter.ratio("BM_ChildrenLarge", "BM_ChildrenSmall"), 3.0);
    RatioReporter::printTarget("locate", reporter.ratio("BM_LocateLarge", "BM_LocateSmall"), 2.0);
    RatioReporter::printTarget("sort", reporter.ratio("BM_SortByCode", "BM_StableSortOfCodes"), 2.0);
    RatioReporter::printTarget("sorted", reporter.ratio("BM_SortSorted", "BM_IsSortedCheck"), 3.0);
    RatioReporter::printTarget("memory", held < 0 ? -1 : held / (double(valueBytes) / double(Large)), 2.0);
    benchmark::Shutdown();
    return 0;
}
