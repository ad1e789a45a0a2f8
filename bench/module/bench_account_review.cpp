// The checker's review at 100,000 accounts with 1,000 pending differences, on a real SQLite
// service: reading the review list (the comparison of the copies, the pending edits' holder and
// the dialog's lines) against one pass over the two tables' switch columns; switching the
// changes-only view on against expanding one account with 100 children.
#include "AccountFrameBench.h"
#include "Dllinterface.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "account_settings/ReviewChangesDialog.h"
#include "bench/support/RatioReporter.h"
#include "data/TADODataSet.h"
#include "qefaLib/BusinessService.h"
#include "ui/ModalHook.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int Accounts = 100000;
constexpr int Differences = 1000;

// The bench set loaded once, with 1,000 accounts of the unverified copy given both switches by
// the host's own change call, spread over the whole table.
struct ReviewedSet {
    ReviewedSet() : loaded(set)
    {
        TFramZEPLO_PLUS_List& frame = loaded.frame();
        const RecordsetPtr rows = frame.FDataSet_wfh->Recordset()->clone(true);
        const int code = rows->requireField(u"vc_code");
        const int xz = rows->requireField(u"XZ");
        const int xs = rows->requireField(u"XS");
        const int step = rows->recordCount() / Differences;
        for (int i = 0; i < Differences; ++i) {
            // The call a click on "可用头寸" makes for the account's switches.
            const int position = 1 + i * step;
            const bool available = rows->valueAt(position, xz).toString() == u"1";
            const bool shown = rows->valueAt(position, xs).toString() == u"1";
            const QString method = available == shown && !available ? u"qeZEPLO_PLUS_CashAccount_Add"_s
                                   : available && !shown            ? u"qeZEPLO_PLUS_CashAccount_Del"_s
                                                                    : u"qeZEPLO_PLUS_CashAccount_Edt"_s;
            Variant result;
            QString error;
            BussinessMethod(
                method,
                uR"(<Param FundID="%1" code="%2" jllx="%3" vc_fhbz="0"/>)"_s.arg(AccountSetBench::FundId)
                    .arg(rows->valueAt(position, code).toString(), available && shown ? u"2"_s : u"1"_s),
                result, error);
        }
        frame.RefreshData();
    }
    AccountSetBench set{Accounts};
    LoadedFrame loaded;
};

// Made on first use and let go before the application.
std::unique_ptr<ReviewedSet>& reviewedSetHolder()
{
    static std::unique_ptr<ReviewedSet> set;
    return set;
}

ReviewedSet& reviewedSet()
{
    std::unique_ptr<ReviewedSet>& set = reviewedSetHolder();
    if (!set)
        set = std::make_unique<ReviewedSet>();
    return *set;
}

void BM_ReviewList(benchmark::State& state)
{
    TFramZEPLO_PLUS_List& frame = reviewedSet().loaded.frame();
    TFrmReviewChanges dialog(nullptr, frame);
    for (auto _ : state)
        dialog.ReadChanges();
    if (dialog.Caption() != u"查看变更（%1 项）"_s.arg(Differences))
        state.SkipWithError("the review does not list the 1,000 differences");
}

void BM_SwitchColumnsPass(benchmark::State& state)
{
    TFramZEPLO_PLUS_List& frame = reviewedSet().loaded.frame();
    const RecordsetPtr tables[] = {frame.FDataSet_yfh->Recordset()->clone(true),
                                   frame.FDataSet_wfh->Recordset()->clone(true)};
    for (auto _ : state) {
        int on = 0;
        for (const RecordsetPtr& rows : tables) {
            const int xz = rows->requireField(u"XZTMP");
            const int xs = rows->requireField(u"XSTMP");
            for (int position = 1; position <= rows->recordCount(); ++position)
                on += int(rows->valueAt(position, xz).toBool()) + int(rows->valueAt(position, xs).toBool());
        }
        benchmark::DoNotOptimize(on);
    }
}

// Switching the view on after working in the tree: between two switches both trees are opened
// down to the third level again, so that no view of the rows from before is still good.
void BM_ChangesOnlyOn(benchmark::State& state)
{
    TFramZEPLO_PLUS_List& frame = reviewedSet().loaded.frame();
    for (auto _ : state) {
        frame.SetChangesOnly(true);
        state.PauseTiming();
        frame.SetChangesOnly(false);
        frame.expandToLevel(TAccountTable::Verified, 3);
        frame.expandToLevel(TAccountTable::Unverified, 3);
        state.ResumeTiming();
    }
    frame.SetChangesOnly(true);
    if (frame.FDataSet_wfh->RecordCount() < Differences)
        state.SkipWithError("the view does not show the differences");
    frame.SetChangesOnly(false);
}

void BM_ExpandOneAccount(benchmark::State& state)
{
    LoadedFrame& loaded = reviewedSet().loaded;
    if (!loaded.moveToWideParent()) {
        state.SkipWithError("the wide account is not shown");
        return;
    }
    for (auto _ : state) {
        loaded.frame().SetNodeExpanded(TAccountTable::Unverified, true);
        state.PauseTiming();
        loaded.frame().SetNodeExpanded(TAccountTable::Unverified, false);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReviewList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchColumnsPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesOnlyOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandOneAccount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const ScopedModalHook answerEveryBox([](QDialog&) { return 0; });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("review", reporter.ratio("BM_ReviewList", "BM_SwitchColumnsPass"), 3.0);
    RatioReporter::printTarget("changesonly", reporter.ratio("BM_ChangesOnlyOn", "BM_ExpandOneAccount"),
                               20.0);
    reviewedSetHolder().reset();
    registerBusinessService(nullptr);
    return 0;
}
