// The account-settings frame's benchmarks and their targets. Here: a full RefreshAll on 100,000
// accounts, against the same business calls and XmlToRecordSet alone (the module's own work on top
// of the host's).
#include "AccountFrameBench.h"
#include "Dllinterface.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/RatioReporter.h"
#include "qefaLib/BusinessService.h"
#include "ui/ModalHook.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;

AccountSetBench& benchService()
{
    static AccountSetBench set(AccountCount);
    set.use();
    return set;
}

void BM_HostCallsAndXml(benchmark::State& state)
{
    benchService();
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

void BM_RefreshAll(benchmark::State& state)
{
    benchService();
    LoadedFrame loaded(benchService()); // the first load has no previous state to carry over
    for (auto _ : state)
        loaded.frame().RefreshData();
}

BENCHMARK(BM_HostCallsAndXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const ScopedModalHook answerEveryBox([](QDialog&) { return 0; });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("refresh", reporter.ratio("BM_RefreshAll", "BM_HostCallsAndXml"), 2.0);
    RatioReporter::printTarget("expand", reporter.ratio("expandAndCollapse/100k", "expandAndCollapse/1k"),
                               2.0);
    RatioReporter::printTarget("diffpaint", reporter.ratio("paintVisibleRows/100k", "paintVisibleRows/1k"),
                               1.5);
    RatioReporter::printTarget("click", reporter.ratio("BM_ClickAvailable", "BM_ChangeListAndXml"), 1.5);
    RatioReporter::printTarget("search", reporter.ratio("findHiddenAccount/100k", "findHiddenAccount/1k"),
                               3.0);
    registerBusinessService(nullptr);
    return 0;
}
