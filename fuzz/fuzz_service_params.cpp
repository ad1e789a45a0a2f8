// The business methods' parameter texts, on a temporary SQLite database with one account set and
// a maker and a checker. The first byte picks the method and the operator, the rest is the text.
// A call answers 0, or -1 with an error text; an internal error (anything but the service's own
// refusals) is a finding.
#include "FuzzCheck.h"
#include "FuzzDatabase.h"
#include "service/AccountSets.h"
#include "service/Chart.h"
#include "service/Operators.h"
#include "service/Rights.h"

#include <QCoreApplication>
#include <array>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// The index comes from the input's first byte, so inserting or reordering entries changes which
// method a saved input calls.
const std::array methods = {
    u"qeZEPLO_PLUS_CashAccount_List"_s,
    u"qeZEPLO_PLUS_CashAccount_is_no_same"_s,
    u"qeZEPLO_PLUS_CashAccount_changed_userid"_s,
    u"qeZEPLO_PLUS_CashAccount_Add"_s,
    u"qeZEPLO_PLUS_CashAccount_Del"_s,
    u"qeZEPLO_PLUS_CashAccount_Edt"_s,
    u"qeZEPLO_PLUS_CashAccount_Verify"_s,
    u"Get_Account_SysParam"_s,
    u"qeHost_BookList"_s,
    u"qeHost_Dictionary"_s,
    u"qeHost_DatabaseDate"_s,
};

struct Services {
    FuzzDatabase database{[](Database& admin) {
        addAccountSet(admin, 1, u"F1"_s, u"测试基金"_s);
        addAccounts(admin, 1,
                    {{u"1002"_s, u"银行存款"_s, {}, 0},
                     {u"100201"_s, u"活期存款"_s, u"1002"_s, 0},
                     {u"10020101"_s, u"中国工商银行"_s, u"100201"_s, 0}});
        for (const auto& [name, rights] : {std::pair{u"maker"_s, Rights::Change},
                                           std::pair{u"checker"_s, Rights::Verify | Rights::Reject}}) {
            addOperator(admin, name, name, 1000);
            grantRights(admin, name, 1, rights);
        }
    }};
    std::array<std::unique_ptr<SqlBusinessService>, 2> operators{database.login(u"maker"_s),
                                                                 database.login(u"checker"_s)};
};

} // namespace

// libFuzzer calls this once, before the first input; the static object then lasts for all of them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no byte to pick the method, and size - 1 would wrap around.
    if (size == 0)
        return 0;
    // The database is not reset between inputs, so a call's result may depend on the calls before
    // it.
    static Services services;
    const QString& method = methods[data[0] % methods.size()];
    // With 11 methods, byte 14 picks method 14 % 11 = 3 (Add) and operator 14 / 11 % 2 = 1, the
    // checker; byte 3 picks the same method for the maker.
    SqlBusinessService& service = *services.operators[data[0] / methods.size() % 2];
    const QString params = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Variant result;
    QString error;
    const int code = service.call(method, params, result, error);
    QE_FUZZ_CHECK(code == 0 || (code == -1 && !error.isEmpty()));
    // An internal error also comes back as -1 with a text, so only the start of the text tells it
    // from a refusal.
    QE_FUZZ_CHECK(!error.startsWith(u"业务服务内部错误"_s));
    return 0;
}
