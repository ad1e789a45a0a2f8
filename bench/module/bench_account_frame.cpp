// A full RefreshAll of the account-settings frame on 100,000 accounts, against the same business
// calls and XmlToRecordSet alone: the module's own work on top of the host's.
#include "Dllinterface.h"
#include "Operators.h"
#include "QeZEPLO_PLUS_List.h"
#include "RatioReporter.h"
#include "SqlBusinessService.h"
#include "SyntheticChart.h"
#include "Transaction.h"
#include "qefaLib/BusinessService.h"
#include "ui/ModalHook.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;
constexpr int FundId = 1;

struct BenchService {
    QTemporaryDir folder;
    DatabaseLocation location = DatabaseLocation::sqliteFile(folder.filePath(u"bench.sqlite"_s));
    std::unique_ptr<SqlBusinessService> service;

    BenchService()
    {
        {
            Database db(location);
            generateSyntheticAccountSet(db, FundId, AccountCount);
            Transaction transaction(db, Transaction::Kind::Write);
            addOperator(db, u"bench"_s, u"bench-pw"_s, 1000);
            grantRights(db, u"bench"_s, FundId, 1);
            transaction.commit();
        }
        service = std::make_unique<SqlBusinessService>(std::make_unique<Database>(location));
        QString error;
        service->login(u"bench"_s, u"bench-pw"_s, error);
        registerBusinessService(service.get());
    }
};

BenchService& benchService()
{
    static BenchService service;
    return service;
}

bool fixedContext(std::intptr_t, QString& text)
{
    text = uR"(<param FundID="1" iGrant="1" Verify="1"/>)"_s;
    return true;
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
    QWidget host;
    QWidget* frame = SHOW_ZEPLO_PLUS_LIST(&host, 0, &fixedContext, 0);
    auto* accounts = static_cast<TFramZEPLO_PLUS_List*>(frame);
    accounts->RefreshData(); // the first load has no previous state to carry over
    for (auto _ : state)
        accounts->RefreshData();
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
    registerBusinessService(nullptr);
    return 0;
}
