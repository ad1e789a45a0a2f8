// Window messages from outside, posted to the module's main window (or to its frame, which takes
// none) over a real SQLite service: numbers biased to the two the window handles, parameters to
// "select an account set" and to the ids of sets the operator sees, may not see or that do not
// exist. Once they have run, the selector holds the set the last message naming a set the operator
// sees asked for (or the one before, when none did) and the frame shows that set.
#include "FuzzCheck.h"
#include "FuzzHost.h"
#include "FuzzWidgets.h"
#include "Qepubedit.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "contract/VerificationParameter.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "service/AccountSets.h"
#include "service/Chart.h"
#include "service/Operators.h"
#include "service/Rights.h"
#include "ui/WindowMessages.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using namespace Qt::StringLiterals;

namespace {

// The ids the messages aim at: three sets the operator sees (one of them without rights), one
// the operator may not see, and one that does not exist.
const std::intptr_t setIds[] = {1, 2, 102, 5, 7};
const QStringList seenSets = {u"1"_s, u"2"_s, u"102"_s};

void fillSets(Database& db)
{
    addOperator(db, u"maker"_s, u"maker"_s, 1000);
    for (const std::intptr_t id : {1, 2, 102, 5}) {
        addAccountSet(db, int(id), u"F%1"_s.arg(id), u"基金 %1"_s.arg(id));
        QE_FUZZ_CHECK(addAccounts(db, int(id),
                                  {{u"1002"_s, u"银行存款"_s, {}}, {u"100201"_s, u"活期存款"_s, u"1002"_s}})
                          .empty());
    }
    grantRights(db, u"maker"_s, 1, Rights::Change);
    grantRights(db, u"maker"_s, 2, Rights::Verify | Rights::Reject);
    grantRights(db, u"maker"_s, 102, 0);
    setSystemParameter(db, VerificationParameterFundId, VerificationParameterName,
                       QString::number(VerificationByRules));
}

struct MainWindow {
    FuzzDatabase database{fillSets};
    FuzzHost host{database, u"maker"_s};
    TFrmZEPLO_PLUS* window = nullptr;

    MainWindow()
    {
        std::int32_t status = -1;
        window = static_cast<TFrmZEPLO_PLUS*>(SHOW_ZEPLO_PLUS(u"", 0, &status));
        QE_FUZZ_CHECK(window != nullptr && status == 0);
        window->resize(900, 500);
        window->show();
        settleEvents();
    }
    ~MainWindow() { delete window; }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    TFramZEPLO_PLUS_List* frame() const { return window->findChild<TFramZEPLO_PLUS_List*>(); }
};

std::uint32_t messageNumber(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return 0x463;
    case 1:
        return input.ConsumeIntegral<std::uint32_t>();
    default:
        return AccountSetChangedMessage;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MainWindow& main = widgetFixture<MainWindow>();
    QE_FUZZ_CHECK(main.frame() != nullptr);
    FuzzedDataProvider input(data, size);
    QString expected = main.window->cbztbh->SelectedID();
    while (input.remaining_bytes() > 0) {
        const bool toFrame = input.ConsumeIntegralInRange(0, 7) == 0;
        const std::uint32_t number = messageNumber(input);
        const std::intptr_t command =
            input.ConsumeBool() ? SelectAccountSetCommand : input.ConsumeIntegral<std::intptr_t>();
        const std::intptr_t id = input.ConsumeBool() ? setIds[input.ConsumeIntegralInRange<std::size_t>(0, 4)]
                                                     : input.ConsumeIntegral<std::intptr_t>();
        PostMessage(toFrame ? static_cast<QObject*>(main.frame()) : main.window, number, command, id);
        const QString named = QString::number(id);
        if (!toFrame && number == AccountSetChangedMessage && command == SelectAccountSetCommand &&
            seenSets.contains(named))
            expected = named;
    }
    settleEvents();
    QE_FUZZ_CHECK(main.window->cbztbh->SelectedID() == expected);
    QE_FUZZ_CHECK(main.frame()->FundID() == expected);
    return 0;
}
