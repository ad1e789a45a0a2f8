// "qeZEPLO_PLUS_CashAccount_List" for an account set of 100,000 accounts whose entries another
// program has just changed, from the call to the recordset text, against the floor of any list: one
// bare select of the set's chart rows (code, name, parent, level, leaf) read into memory
// (bench/support/ListFloor.h); the entries of both copies, the states and the text come on top of
// it. On SQLite, and on a throw-away PostgreSQL server (skipped where none is installed), where the
// call goes through the server's functions as the operator's role and the floor is the same select
// run by the tables' owner: an operator's role may read no table, and granting it one for the floor
// would change the database being measured.
#include "bench/support/InterleavedRepetitions.h"
#include "bench/support/ListFloor.h"
#include "bench/support/RatioReporter.h"
#include "service/AccountSets.h"
#include "service/Operators.h"
#include "service/SqlBusinessService.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"
#include "tests/host/service/PostgresTestServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;
constexpr int FundId = 1;

struct BenchDatabase {
    QTemporaryDir folder;
    DatabaseLocation location;

    explicit BenchDatabase(Backend backend)
    {
        if (backend == Backend::Sqlite) {
            location = DatabaseLocation::sqliteFile(folder.filePath(u"bench.sqlite"_s));
        } else {
            PostgresTestServer* server = PostgresTestServer::instance();
            if (!server)
                return;
            location = DatabaseLocation::postgresUrl(server->createDatabase());
        }
        Database db(location);
        generateSyntheticAccountSet(db, FundId, AccountCount);
        Transaction transaction(db, Transaction::Kind::Write);
        addOperator(db, u"bench"_s, u"bench-pw"_s, 1000);
        grantRights(db, u"bench"_s, FundId, 1);
        transaction.commit();
    }
};

BenchDatabase& benchDatabase(Backend backend)
{
    static BenchDatabase sqlite(Backend::Sqlite);
    static BenchDatabase postgres(Backend::Postgres);
    return backend == Backend::Sqlite ? sqlite : postgres;
}

// The database of the backend, or none when the backend cannot be had here.
const DatabaseLocation* benchLocation(benchmark::State& state, Backend backend)
{
    const BenchDatabase& database = benchDatabase(backend);
    if (database.location.target.isEmpty()) {
        state.SkipWithError(PostgresTestServer::skipReason().toStdString().c_str());
        return nullptr;
    }
    return &database.location;
}

void serviceList(benchmark::State& state, Backend backend)
{
    const DatabaseLocation* location = benchLocation(state, backend);
    if (!location)
        return;
    SqlBusinessService service(std::make_unique<Database>(*location));
    QString error;
    if (!service.login(u"bench"_s, u"bench-pw"_s, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    Database owner(*location);
    const QString params = u"<Param FundID=\"%1\" vc_fhbz=\"0\"/>"_s.arg(FundId);
    for (auto _ : state) {
        // A list with the entries unchanged since the last would take them from the service's cache.
        state.PauseTiming();
        markEntriesChanged(owner, FundId);
        state.ResumeTiming();
        Variant result;
        if (service.call(u"qeZEPLO_PLUS_CashAccount_List"_s, params, result, error) < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

void bareChartSelect(benchmark::State& state, Backend backend)
{
    const DatabaseLocation* location = benchLocation(state, backend);
    if (!location)
        return;
    Database db(*location);
    for (auto _ : state)
        benchmark::DoNotOptimize(selectChartRows(db, FundId));
}

void BM_ServiceList(benchmark::State& state)
{
    serviceList(state, Backend::Sqlite);
}
void BM_BareChartSelect(benchmark::State& state)
{
    bareChartSelect(state, Backend::Sqlite);
}
void BM_ServiceListPostgres(benchmark::State& state)
{
    serviceList(state, Backend::Postgres);
}
void BM_BareChartSelectPostgres(benchmark::State& state)
{
    bareChartSelect(state, Backend::Postgres);
}

BENCHMARK(BM_ServiceList)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareChartSelect)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ServiceListPostgres)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareChartSelectPostgres)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initializeInterleaved(argc, argv);
    benchDatabase(Backend::Sqlite);
    benchDatabase(Backend::Postgres);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("list", reporter.ratio("BM_ServiceList", "BM_BareChartSelect"), 1.5);
    if (PostgresTestServer::instance())
        RatioReporter::printTarget(
            "list-postgres", reporter.ratio("BM_ServiceListPostgres", "BM_BareChartSelectPostgres"), 1.5);
    else
        std::printf("target list-postgres skipped: %s\n", qPrintable(PostgresTestServer::skipReason()));
    PostgresTestServer::shutdown();
    benchmark::Shutdown();
    return 0;
}
