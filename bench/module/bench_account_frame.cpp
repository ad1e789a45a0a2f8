// The account-settings frame's benchmarks and their targets. Here: a full RefreshAll on 100,000
// accounts, against the same business calls and XmlToRecordSet alone (the module's own work on top
// of the host's), over SQLite and over a throw-away PostgreSQL server (skipped where none is
// installed).
#include "AccountFrameBench.h"
#include "Dllinterface.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/RatioReporter.h"
#include "qefaLib/BusinessService.h"
#include "tests/host/service/PostgresTestServer.h"
#include "ui/ModalHook.h"

#include <QApplication>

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

void hostCallsAndXml(benchmark::State& state, Backend backend)
{
    if (!benchService(backend).available()) {
        state.SkipWithError("no PostgreSQL server installed");
        return;
    }
    const QString fund = u"<Param FundID=\"1\"/>"_s;
    for (auto _ : state) {
        for (const QString& flag : {u"1"_s, u"0"_s}) {
            Variant result;
            QString error;
            BussinessMethod(u"qeZEPLO_PLUS_CashAccount_List"_s,
                            u"<Param FundID=\"1\" vc_fhbz=\"%1\"/>"_s.arg(flag), result, error);
            RecordsetPtr rows;
            XmlToRecordSet(result.toString(), rows);
            BussinessMethod(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s, fund, result, error);
            XmlToRecordSet(result.toString(), rows);
            benchmark::DoNotOptimize(rows);
        }
        Variant result;
        QString error;
        BussinessMethod(u"qeZEPLO_PLUS_CashAccount_changed_userid"_s, fund, result, error);
        RecordsetPtr rows;
        XmlToRecordSet(result.toString(), rows);
    }
}

void refreshAll(benchmark::State& state, Backend backend)
{
    if (!benchService(backend).available()) {
        state.SkipWithError("no PostgreSQL server installed");
        return;
    }
    LoadedFrame loaded(benchService(backend)); // the first load has no previous state to carry over
    for (auto _ : state)
        loaded.frame().RefreshData();
}

void BM_HostCallsAndXml(benchmark::State& state)
{
    hostCallsAndXml(state, Backend::Sqlite);
}
void BM_RefreshAll(benchmark::State& state)
{
    refreshAll(state, Backend::Sqlite);
}
void BM_HostCallsAndXmlPostgres(benchmark::State& state)
{
    hostCallsAndXml(state, Backend::Postgres);
}
void BM_RefreshAllPostgres(benchmark::State& state)
{
    refreshAll(state, Backend::Postgres);
}

BENCHMARK(BM_HostCallsAndXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCallsAndXmlPostgres)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_RefreshAllPostgres)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const ScopedModalHook answerEveryBox([](QDialog&) { return 0; });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("refresh", reporter.ratio("BM_RefreshAll", "BM_HostCallsAndXml"), 2.0);
    RatioReporter::printTarget("refresh-postgres",
                               reporter.ratio("BM_RefreshAllPostgres", "BM_HostCallsAndXmlPostgres"), 2.0);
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
