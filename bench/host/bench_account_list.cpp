// "qeZEPLO_PLUS_CashAccount_List" for an account set of 100,000 accounts on SQLite, from the call
// to the recordset text, against the bare SQL query of the same rows read into memory.
#include "bench/support/RatioReporter.h"
#include "service/AccountSets.h"
#include "service/Operators.h"
#include "service/SqlBusinessService.h"
#include "service/SyntheticChart.h"
#include "service/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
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
        QSqlQuery query = db.run(
            u"SELECT a.code, a.name, a.parent_code, a.level, a.leaf, u.jllx, v.jllx, u.modifier_id, "
            u"v.modifier_id,"
            " v.verifier_id FROM qe_account a"
            " LEFT JOIN qe_cash_entry u ON u.fund_id = a.fund_id AND u.verified = 0 AND u.code = a.code"
            " LEFT JOIN qe_cash_entry v ON v.fund_id = a.fund_id AND v.verified = 1 AND v.code = a.code"
            " WHERE a.fund_id = ? ORDER BY a.code"_s,
            {FundId});
        while (query.next()) {
            rows.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                            query.value(3).toInt(), query.value(4).toInt(), query.value(5).toInt(),
                            query.value(6).toInt(), query.value(7).toInt(), query.value(8).toInt(),
                            query.value(9).toInt()});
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
