// The host's own methods and the system parameter, on both backends.
#include "ServiceFixture.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

class HostMethods : public ServiceFixture {};
QE_ON_BOTH_BACKENDS(HostMethods);

// Each case is one call by one operator, and the answer is compared row by row with the expected
// list. An answer without rows is still a success with code 0, as for the operator without grants.
TEST_P(HostMethods, AnswerWithTheRowsOfTheLoggedInOperator)
{
    struct Case {
        const char* name;
        const char* operatorName;
        QString method;
        QString params;
        // The columns to pick from the answer. Their values are joined with a bar, in this order,
        // to make one string per row.
        QStringList fields;
        // The order of the rows counts too: set 2 is expected before set 1, so an answer sorted by
        // id would fail.
        QStringList rows;
    };
    // The last column depends on who asks: for set 1 the maker gets 1 and the checker 12.
    const QStringList book = {u"L_FUNDID"_s, u"VC_CODE"_s, u"VC_NAME"_s, u"L_GRANT"_s};
    const QStringList dictionary = {u"VC_KEY"_s, u"VC_TEXT"_s};
    // The Default sent along is not echoed back: the stored parameter answers 2 although 3 was
    // sent, and the unset one gives no row instead of "x".
    const QString sysParam = u"Get_Account_SysParam"_s;
    const Case cases[] = {
        {"account sets of a maker",
         "maker",
         u"qeHost_BookList"_s,
         u"<Param BookType=\"基金账套\"/>"_s,
         book,
         {u"2|A2|第二基金|1"_s, u"1|F1|测试基金|1"_s}},
        {"account sets of a checker",
         "checker",
         u"qeHost_BookList"_s,
         u"<Param BookType=\"基金账套\"/>"_s,
         book,
         {u"1|F1|测试基金|12"_s}},
        {"account sets of an operator without grants",
         "stranger",
         u"qeHost_BookList"_s,
         u"<Param/>"_s,
         book,
         {}},
        {"operator list",
         "viewer",
         u"qeHost_Dictionary"_s,
         u"<Param Name=\"用户列表\"/>"_s,
         dictionary,
         {u"1|maker"_s, u"2|maker2"_s, u"3|checker"_s, u"4|verifier"_s, u"5|rejecter"_s, u"6|chief"_s,
          u"7|viewer"_s, u"8|stranger"_s}},
        {"all fund account sets",
         "viewer",
         u"qeHost_Dictionary"_s,
         u"<Param Name=\"基金账套\"/>"_s,
         dictionary,
         {u"2|第二基金"_s, u"1|测试基金"_s}},
        {"the operator's account sets",
         "viewer",
         u"qeHost_Dictionary"_s,
         u"<Param Name=\"用户账套\"/>"_s,
         dictionary,
         {u"1|测试基金"_s}},
        {"managed sets need a right",
         "viewer",
         u"qeHost_Dictionary"_s,
         u"<Param Name=\"管理账套\"/>"_s,
         dictionary,
         {}},
        {"managed sets of a maker",
         "maker",
         u"qeHost_Dictionary"_s,
         u"<Param Name=\"管理账套\"/>"_s,
         dictionary,
         {u"2|第二基金"_s, u"1|测试基金"_s}},
        {"verification switch",
         "viewer",
         sysParam,
         u"<Param FundID=\"0\" Param=\"JCSZ_YHTCBKMSZSFFH\" Default=\"3\" Desc=\"\"/>"_s,
         {u"VC_VALUE"_s},
         {u"2"_s}},
        {"unset parameter",
         "viewer",
         sysParam,
         u"<Param FundID=\"1\" Param=\"NO_SUCH_PARAM\" Default=\"x\" Desc=\"\"/>"_s,
         {u"VC_VALUE"_s},
         {}},
        {"copies of a new set are equal",
         "viewer",
         u"qeZEPLO_PLUS_CashAccount_is_no_same"_s,
         fundParams(1),
         {u"CC"_s},
         {u"0"_s}},
        {"pending editor before an account set is known",
         "viewer",
         u"qeZEPLO_PLUS_CashAccount_changed_userid"_s,
         u"<Param FundID=\"\"/>"_s,
         {u"vc_llr"_s},
         {}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, since all cases share the same two checks.
        SCOPED_TRACE(c.name);
        const CallOutcome outcome = call(QString::fromUtf8(c.operatorName), c.method, c.params);
        // A refused call ends the test, as there would be no answer to compare; a mere difference
        // in the rows lets the other cases run.
        ASSERT_EQ(outcome.code, 0) << outcome.error.toStdString();
        EXPECT_EQ(recordsetRows(outcome.text, c.fields), c.rows);
    }
}

TEST_P(HostMethods, DatabaseDateIsTheDatabaseClock)
{
    const CallOutcome outcome = call(u"viewer"_s, u"qeHost_DatabaseDate"_s, u"<Param/>"_s);
    ASSERT_EQ(outcome.code, 0) << outcome.error.toStdString();
    const QStringList rows = recordsetRows(outcome.text, {u"D_NOW"_s});
    // Must hold before front() is used, which needs a list that is not empty.
    ASSERT_EQ(rows.size(), 1);
    const std::optional<TDateTime> now = TDateTime::parseIso(rows.front());
    ASSERT_TRUE(now.has_value()) << rows.front().toStdString();
    // Up to a minute either way is allowed for the call and for differing clocks. The value is
    // compared as local time, so one given in UTC would fail wherever the offset is not zero.
    EXPECT_LT(std::abs(now->toDateTime().secsTo(QDateTime::currentDateTime())), 60);
}

// Follows set 1 from no holder, through the maker's first change, to the verification that frees
// it. The question is put by the viewer each time, so the answer has to come from shared state and
// not from the maker's own service.
TEST_P(HostMethods, PendingEditNamesItsHolderAndSinceWhenUntilVerified)
{
    const QString method = u"qeHost_PendingEdit"_s;
    const QStringList fields = {u"L_OPERATOR"_s, u"VC_OPERATOR"_s};
    // Uses EXPECT because ASSERT returns without a value, which a lambda returning a list does not
    // allow.
    auto holder = [&] {
        const CallOutcome outcome = call(u"viewer"_s, method, fundParams(1));
        EXPECT_EQ(outcome.code, 0) << outcome.error.toStdString();
        return recordsetRows(outcome.text, fields);
    };
    EXPECT_EQ(holder(), QStringList());

    // One second of slack in case the stored time has no fractions: a change at 12:00:05.3 kept as
    // 12:00:05 would otherwise lie before a start taken at 12:00:05.2.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString change = u"<Param FundID=\"1\" code=\"10020101\" jllx=\"1\" vc_fhbz=\"0\"/>"_s;
    ASSERT_EQ(call(u"maker"_s, u"qeZEPLO_PLUS_CashAccount_Add"_s, change).code, 0);
    EXPECT_EQ(holder(), QStringList{u"1|maker"_s});
    // Asked separately because the time differs from run to run and cannot be part of the fixed
    // text compared above.
    const QStringList since = recordsetRows(call(u"viewer"_s, method, fundParams(1)).text, {u"D_SINCE"_s});
    ASSERT_EQ(since.size(), 1);
    const std::optional<TDateTime> sinceValue = TDateTime::parseIso(since.front());
    ASSERT_TRUE(sinceValue.has_value()) << since.front().toStdString();
    EXPECT_GE(sinceValue->toDateTime(), before);

    // The flag "1" accepts the change, whereas "0" would reject it; accepting must clear the
    // holder.
    ASSERT_EQ(call(u"checker"_s, u"qeZEPLO_PLUS_CashAccount_Verify"_s, verifyParams(1, u"1"_s)).code, 0);
    EXPECT_EQ(holder(), QStringList());
    // An operator without grants gets an error and not an empty answer, which would look like a
    // set nobody is editing.
    EXPECT_LT(call(u"stranger"_s, method, fundParams(1)).code, 0) << "a set the operator may not see";
}

} // namespace
