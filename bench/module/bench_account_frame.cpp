// The account-settings frame's benchmarks and their targets. Here: a full RefreshAll on 100,000
// accounts after another program changed the entries, against the floor of any refresh, one bare
// select of the set's chart rows into memory (bench/support/ListFloor.h) and one XML parse of each
// table's text, over SQLite and over a throw-away PostgreSQL server
// (skipped where none is installed); and the peak memory of full refreshes against the bytes of
// the two tables' values.
#include "AccountFrameBench.h"
#include "Dllinterface.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/RatioReporter.h"
#include "core/LargeAllocations.h"
#include "data/TADODataSet.h"
#include "qefaLib/BusinessService.h"
#include "tests/host/service/PostgresTestServer.h"
#include "ui/ModalHook.h"

#include <QApplication>
#include <pugixml.hpp>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;

AccountSetBench& benchService(Backend backend)
{
    if (backend == Backend::Postgres) {
        static AccountSetBench postgres(AccountCount, Backend::Postgres);
        postgres.use();
        return postgres;
    }
    static AccountSetBench sqlite(AccountCount);
    sqlite.use();
    return sqlite;
}

// Each table's list text as the host returns it, in UTF-8 for the parser.
std::vector<QByteArray> tableTexts(Backend backend)
{
    benchService(backend);
    std::vector<QByteArray> lists;
    for (const QString& flag : {u"1"_s, u"0"_s}) {
        Variant result;
        QString error;
        BussinessMethod(u"qeZEPLO_PLUS_CashAccount_List"_s,
                        u"<Param FundID=\"%1\" vc_fhbz=\"%2\"/>"_s.arg(AccountSetBench::FundId).arg(flag),
                        result, error);
        lists.push_back(result.toString().toUtf8());
    }
    return lists;
}

void refreshFloor(benchmark::State& state, Backend backend)
{
    if (!benchService(backend).available()) {
        state.SkipWithError("no PostgreSQL server installed");
        return;
    }
    const std::vector<QByteArray> texts = tableTexts(backend);
    for (auto _ : state) {
        benchmark::DoNotOptimize(benchService(backend).chartRows());
        for (const QByteArray& text : texts) {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document
                                         .load_buffer(text.constData(), std::size_t(text.size()),
                                                      pugi::parse_default, pugi::encoding_utf8)
                                         .status);
        }
    }
}

void refreshAll(benchmark::State& state, Backend backend)
{
    if (!benchService(backend).available()) {
        state.SkipWithError("no PostgreSQL server installed");
        return;
    }
    LoadedFrame loaded(benchService(backend)); // the first load has no previous state to carry over
    for (auto _ : state) {
        // A refresh with the entries unchanged since the last would read them from the service's cache.
        state.PauseTiming();
        benchService(backend).markEntriesChanged();
        state.ResumeTiming();
        loaded.frame().RefreshData();
    }
}

void BM_RefreshFloor(benchmark::State& state)
{
    refreshFloor(state, Backend::Sqlite);
}
void BM_RefreshAll(benchmark::State& state)
{
    refreshAll(state, Backend::Sqlite);
}
void BM_RefreshFloorPostgres(benchmark::State& state)
{
    refreshFloor(state, Backend::Postgres);
}
void BM_RefreshAllPostgres(benchmark::State& state)
{
    refreshAll(state, Backend::Postgres);
}

BENCHMARK(BM_RefreshAll)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshFloor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshAllPostgres)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RefreshFloorPostgres)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The most the process holds above what it held with the frame still empty, during a first full
// refresh and a second one (which holds both tables' previous rows while it loads), against the
// bytes of the two tables' values.
double peakRatio()
{
    AccountSetBench& set = benchService(Backend::Sqlite);
    LoadedFrame frame(set, false);
    ProcessMemory::releaseFreeMemory();
    const std::size_t before = ProcessMemory::resident();
    ProcessMemory::resetPeak();
    frame.frame().RefreshData();
    frame.frame().RefreshData();
    const std::size_t peak = ProcessMemory::peakResident();
    const std::size_t after = ProcessMemory::resident();
    const std::size_t values = frame.frame().FDataSet_yfh->Recordset()->valueBytes() +
                               frame.frame().FDataSet_wfh->Recordset()->valueBytes();
    std::printf("peak: %.1f MiB above the empty frame at most, %.1f MiB after, for %.1f MiB of values in the "
                "two tables\n",
                double(peak - before) / 1048576.0, double(after - before) / 1048576.0,
                double(values) / 1048576.0);
    return before == 0 || peak < before ? -1 : double(peak - before) / double(values);
}

} // namespace

int main(int argc, char** argv)
{
    releaseLargeBlocksWhenFreed(); // as qe-host runs
    QApplication app(argc, argv);
    const ScopedModalHook answerEveryBox([](QDialog&) { return 0; });
    benchmark::Initialize(&argc, argv);
    const double peak = peakRatio(); // first, while nothing else has grown the process
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("refresh", reporter.ratio("BM_RefreshAll", "BM_RefreshFloor"), 2.0);
    if (PostgresTestServer::instance())
        RatioReporter::printTarget("refresh-postgres",
                                   reporter.ratio("BM_RefreshAllPostgres", "BM_RefreshFloorPostgres"), 2.0);
    else
        std::printf("target refresh-postgres skipped: %s\n", qPrintable(PostgresTestServer::skipReason()));
    RatioReporter::printTarget("peak", peak, 4.0);
    RatioReporter::printTarget("expand", reporter.ratio("expandAndCollapse/100k", "expandAndCollapse/1k"),
                               2.0);
    RatioReporter::printTarget("expandall", reporter.ratio("expandAllAndBack/100k", "expandAndCollapse/100k"),
                               20.0);
    RatioReporter::printTarget("diffpaint", reporter.ratio("paintVisibleRows/100k", "paintVisibleRows/1k"),
                               1.5);
    RatioReporter::printTarget("click", reporter.ratio("BM_ClickAvailable", "BM_ChangeListAndXml"), 1.5);
    RatioReporter::printTarget("search", reporter.ratio("findHiddenAccount/100k", "findHiddenAccount/1k"),
                               3.0);
    registerBusinessService(nullptr);
    PostgresTestServer::shutdown();
    return 0;
}
