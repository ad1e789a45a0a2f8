// "qeZEPLO_PLUS_CashAccount_List" for an account set of 100,000 accounts on SQLite, from the call
// to the recordset text, against the service's own query of the same rows read into memory.
#include "bench/support/RatioReporter.h"
#include "service/AccountRows.h"
#include "service/AccountSets.h"
#include "service/Operators.h"
#include "service/SqlBusinessService.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;
constexpr int FundId = 1;

struct BenchDatabase {
    QTemporaryDir folder;
    DatabaseLocation location = DatabaseLocation::sqliteFile(folder.filePath(u"bench.sqlite"_s));

    BenchDatabase()
    {
        Database db(location);
        generateSyntheticAccountSet(db, FundId, AccountCount);
        Transaction transaction(db, Transaction::Kind::Write);
        addOperator(db, u"bench"_s, u"bench-pw"_s, 1000);
        grantRights(db, u"bench"_s, FundId, 1);
        transaction.commit();
    }
};

BenchDatabase& benchDatabase()
{
    static BenchDatabase database;
    return database;
}

void BM_ServiceList(benchmark::State& state)
{
    SqlBusinessService service(std::make_unique<Database>(benchDatabase().location));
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

void BM_BareQuery(benchmark::State& state)
{
    Database db(benchDatabase().location);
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

BENCHMARK(BM_ServiceList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchDatabase();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("list", reporter.ratio("BM_ServiceList", "BM_BareQuery"), 3.0);
    benchmark::Shutdown();
    return 0;
}
