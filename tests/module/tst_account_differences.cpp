// The count of accounts that differ between the two copies, for the host's status line: accounts
// of one copy only, and accounts whose switches differ, whether the copies list their accounts in
// the same order, part somewhere, or differ in length.
#include "account_settings/AccountDifferences.h"
#include "data/Recordset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

FieldDef field(const QString& name, AdoType type)
{
    return {
        .name = name, .type = type, .definedSize = type == AdoType::VarWChar ? 20 : 1, .attributes = 0x24};
}

// "code:XZ XS" per account, the switches as 0 and 1.
RecordsetPtr copyOf(const std::vector<const char*>& accounts)
{
    RecordsetPtr rows = Recordset::create();
    rows->appendField(field(u"VC_CODE"_s, AdoType::VarWChar));
    rows->appendField(field(u"XZTMP"_s, AdoType::Boolean));
    rows->appendField(field(u"XSTMP"_s, AdoType::Boolean));
    rows->open();
    for (const char* account : accounts) {
        const QString text = QString::fromUtf8(account);
        rows->addNew();
        rows->setValues({{0, text.section(u':', 0, 0)},
                         {1, text.section(u':', 1).at(0) == u'1'},
                         {2, text.section(u':', 1).at(1) == u'1'}});
    }
    return rows;
}

TEST(AccountDifferences, CountsAccountsOfOneCopyAndSwitchesSetOtherwise)
{
    struct Case {
        const char* name;
        std::vector<const char*> verified, unverified;
        int differing;
    };
    const std::vector<Case> cases = {
        {"equal copies", {"1:10", "2:01", "3:00"}, {"1:10", "2:01", "3:00"}, 0},
        {"switches set otherwise", {"1:10", "2:01", "3:00"}, {"1:11", "2:01", "3:10"}, 2},
        {"an account added in the middle", {"1:10", "3:00"}, {"1:10", "2:00", "3:00"}, 1},
        {"an account gone at the end", {"1:10", "2:00", "3:01"}, {"1:10", "2:00"}, 1},
        {"the same accounts in another order", {"1:10", "2:00", "3:01"}, {"1:10", "3:01", "2:01"}, 1},
        {"nothing in common", {"1:00"}, {"2:00"}, 2},
        {"one copy empty", {}, {"1:00", "2:11"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countDifferingAccounts(*copyOf(c.verified), *copyOf(c.unverified)), c.differing);
    }
}

} // namespace
