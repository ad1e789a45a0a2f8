// A click on "可用头寸" in the unverified table at 100,000 accounts, with the mouse on the cell:
// the gate, the change call, the reload of that table and the closing question for pending edits.
// Against the same change call plus one list call of the table and XmlToRecordSet alone: what the
// frame adds to what the host must do anyway.
#include "AccountFrameBench.h"
#include "Dllinterface.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "ui/TPageControl.h"

#include <QCoreApplication>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;

enum class Changer { Click, HostCalls };

// Each benchmark changes the entries of a set of its own, so that neither lists the entry the
// other gave an account, whichever of them ran first.
AccountSetBench& setChangedBy(Changer changer)
{
    if (changer == Changer::Click) {
        static AccountSetBench clicked(AccountCount);
        clicked.use();
        return clicked;
    }
    static AccountSetBench called(AccountCount);
    called.use();
    return called;
}

bool callHost(const QString& method, const QString& params, Variant& result)
{
    QString error;
    return BussinessMethod(method, params, result, error) >= 0;
}

QString changeParams(const QString& code, const QString& type)
{
    return uR"(<Param FundID="%1" code="%2" jllx="%3" vc_fhbz = "0"/>)"_s.arg(
        QString::number(AccountSetBench::FundId), code, type);
}

void BM_ClickAvailable(benchmark::State& state)
{
    LoadedFrame loaded(setChangedBy(Changer::Click));
    TFramZEPLO_PLUS_List& frame = loaded.frame();
    frame.pagecontrol1->SetActivePageIndex(1);
    loaded.window().show();
    QCoreApplication::processEvents();
    TDBGridEh& grid = *frame.CrashAccountItems_wfh->DBGridEh1;
    const QPoint point = grid.CellRect(2, 1).center(); // "可用头寸" of the first account
    QWidget* target = grid.childAt(point);
    if (target == nullptr) {
        state.SkipWithError("the cell is not on screen");
        return;
    }
    const QPoint at = target->mapFrom(&grid, point);
    // The first click gives the account an entry; from then on each click changes its type.
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    const QString code = frame.FDataSet_wfh->FieldByName(u"vc_code")->AsString();
    for (auto _ : state)
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    if (frame.FDataSet_wfh->FieldByName(u"vc_code")->AsString() != code || frame.FDataSet_wfh->RecNo() != 1)
        state.SkipWithError("the click did not stay on the account");
}

void BM_ChangeListAndXml(benchmark::State& state)
{
    setChangedBy(Changer::HostCalls);
    const QString code = AccountSetBench::wideParent();
    Variant result;
    // The account gets its entry once; each run of the benchmark then changes its type.
    static const bool added = callHost(u"qeZEPLO_PLUS_CashAccount_Add"_s, changeParams(code, u"1"_s), result);
    if (!added) {
        state.SkipWithError("the first change was refused");
        return;
    }
    const QString list = uR"(<Param FundID="%1" vc_fhbz="0"/>)"_s.arg(AccountSetBench::FundId);
    bool available = true;
    for (auto _ : state) {
        available = !available;
        callHost(u"qeZEPLO_PLUS_CashAccount_Edt"_s, changeParams(code, available ? u"1"_s : u"2"_s), result);
        callHost(u"qeZEPLO_PLUS_CashAccount_List"_s, list, result);
        RecordsetPtr rows;
        XmlToRecordSet(result.toString(), rows);
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_ChangeListAndXml)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Apply(medianOfFive);
BENCHMARK(BM_ClickAvailable)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Apply(medianOfFive);

} // namespace
