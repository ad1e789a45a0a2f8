// Opening the module's main window on 100,000 accounts through the real SQLite service: the entry
// point, showing, and the first refresh of its frame painted, against the frame's refresh alone on
// the same data (a frame just made, as the window makes one). What the window adds is the
// verification parameter, the account-set list, its own layout and painting.
#include "AccountFrameBench.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "bench/support/RatioReporter.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "qefaLib/BusinessService.h"
#include "ui/ModalHook.h"

#include <QApplication>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int AccountCount = 100000;
constexpr double MinSeconds = 5.0;

AccountSetBench& benchService()
{
    static AccountSetBench set(AccountCount);
    // As on the demo data: verification in force, so that the window's frame shows its columns.
    static const bool verificationInForce = (set.setVerificationParameter(u"2"_s), true);
    Q_UNUSED(verificationInForce)
    set.use();
    return set;
}

bool benchContext(std::intptr_t, QString& text)
{
    text = uR"(<param FundID="%1" iGrant="1" Verify="1"/>)"_s.arg(AccountSetBench::FundId);
    return true;
}

// The window's frame, once the message its showing posted has made and loaded it.
TFramZEPLO_PLUS_List* shownFrame(const TFrmZEPLO_PLUS& window)
{
    const auto* node = static_cast<TYwlbNode*>(window.tvYwlb->Selected());
    return node ? node->ListFrame.data() : nullptr;
}

void BM_FrameRefresh(benchmark::State& state)
{
    benchService();
    QWidget host;
    host.resize(1104, 400);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QWidget> frame(SHOW_ZEPLO_PLUS_LIST(&host, 1, &benchContext, 0));
        state.ResumeTiming();
        static_cast<TFramZEPLO_PLUS_List*>(frame.get())->RefreshData();
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
}

void BM_OpenMainWindow(benchmark::State& state)
{
    benchService();
    for (auto _ : state) {
        std::unique_ptr<TFrmZEPLO_PLUS> window(
            static_cast<TFrmZEPLO_PLUS*>(SHOW_ZEPLO_PLUS(u"", 0, nullptr)));
        window->show();
        while (!shownFrame(*window))
            QCoreApplication::sendPostedEvents();
        window->repaint();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FrameRefresh)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds);
BENCHMARK(BM_OpenMainWindow)->Unit(benchmark::kMillisecond)->MinTime(MinSeconds);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const ScopedModalHook answerEveryBox([](QDialog&) { return 0; });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioReporter::printTarget("open", reporter.ratio("BM_OpenMainWindow", "BM_FrameRefresh"), 1.3);
    registerBusinessService(nullptr);
    return 0;
}
