// "qeZEPLO_PLUS_CashAccount_List" for an account set of 100,000 accounts, from the call to the
// recordset text, against the service's own query of the same rows read into memory: on SQLite,
// and on a throw-away PostgreSQL server (skipped where none is installed), where the call goes
// through the server's function as the operator's role and the floor is the owner's query.
#include "bench/support/RatioReporter.h"
#include "service/AccountRows.h"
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
    const QString params = u"<Param FundID=\"%1\" vc_fhbz=\"0\"/>"_s.arg(FundId);
    for (auto _ : state) {
        Variant result;
        if (service.call(u"qeZEPLO_PLUS_CashAccount_List"_s, params, result, error) < 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

struct AccountRow {
    QString code, name, parent;
    int level, leaf, unverifiedType, verifiedType, unverifiedModifier, verifiedModifier, verifier;
};

void bareQuery(benchmark::State& state, Backend backend)
{
    const DatabaseLocation* location = benchLocation(state, backend);
    if (!location)
        return;
    Database db(*location);
    for (auto _ : state) {
        std::vector<AccountRow> rows;
        QSqlQuery query = queryAccountRows(db, FundId);
        while (query.next()) {
            rows.push_back({query.value(AccountCode).toString(), query.value(AccountName).toString(),
                            query.value(AccountParent).toString(), query.value(AccountLevel).toInt(),
                            query.value(AccountLeaf).toInt(), query.value(UnverifiedType).toInt(),
                            query.value(VerifiedType).toInt(), query.value(UnverifiedModifier).toInt(),
                            query.value(VerifiedModifier).toInt(), query.value(VerifiedVerifier).toInt()});
        }
        benchmark::DoNotOptimize(rows);
    }
}

void BM_ServiceList(benchmark::State& state)
{
    serviceList(state, Backend::Sqlite);
}
void BM_BareQuery(benchmark::State& state)
{
    bareQuery(state, Backend::Sqlite);
}
void BM_ServiceListPostgres(benchmark::State& state)
{
    serviceList(state, Backend::Postgres);
}
void BM_BareQueryPostgres(benchmark::State& state)
{
    bareQuery(state, Backend::Postgres);
}

BENCHMARK(BM_ServiceList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ServiceListPostgres)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareQueryPostgres)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchDatabase(Backend::Sqlite);
    benchDatabase(Backend::Postgres);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("list", reporter.ratio("BM_ServiceList", "BM_BareQuery"), 3.0);
    RatioReporter::printTarget("list-postgres",
                               reporter.ratio("BM_ServiceListPostgres", "BM_BareQueryPostgres"), 3.0);
    PostgresTestServer::shutdown();
    benchmark::Shutdown();
    return 0;
}
