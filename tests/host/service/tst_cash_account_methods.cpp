// The module's business methods on both backends: the switch decision tables, verification and
// rejection, every refusal, races between desktops, hostile codes, malformed parameters, audit.
#include "CashAccountMethodNames.h"
#include "ServiceFixture.h"
#include "service/AccountSets.h"
#include "service/AuditLog.h"
#include "service/Chart.h"
#include "service/ParamText.h"
#include "service/Transaction.h"

#include <latch>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using namespace cashmethods;
// A leaf account of set 1 under 100201. Most cases change this one account, and 102101 stands in
// wherever a second account of the same set is needed.
const QString Account = u"10020101"_s;

// The helpers below query account set 1 as the checker unless told otherwise, so the state after a
// maker's edit is read through a different operator than the one who made it.
class CashAccountMethods : public ServiceFixture {
protected:
    // Uses a non-fatal expectation: a failed step prints the service's own error text, and the
    // test goes on to show what state the failure left behind.
    void expectOk(const CallOutcome& outcome) { EXPECT_EQ(outcome.code, 0) << outcome.error.toStdString(); }
    // Returns the vc_llr column of all rows joined by commas. One holder gives its operator id,
    // such as "1" for maker, two rows would show as "1,2", and an empty string means that nobody
    // holds the set.
    QString pendingEditor(const QString& asOperator = u"checker"_s)
    {
        const CallOutcome answer = call(asOperator, ChangedUser, fundParams(1));
        EXPECT_EQ(answer.code, 0) << answer.error.toStdString();
        return recordsetRows(answer.text, {u"vc_llr"_s}).join(u',');
    }
    // Returns the CC column for set 1: "1" while the verified and unverified copies differ, "0"
    // once they are equal.
    QString difference()
    {
        return recordsetRows(call(u"checker"_s, IsNoSame, fundParams(1)).text, {u"CC"_s}).join(u',');
    }
};
QE_ON_BOTH_BACKENDS(CashAccountMethods);

// Each row of the two decision tables, and the clicks a stale screen would send.
TEST_P(CashAccountMethods, SwitchChangesFollowTheDecisionTables)
{
    struct Case {
        const char* name;
        const char* startType; // entry made first in the unverified copy, "" for none
        QString method;
        const char* type;
        bool accepted;
        const char* rowAfter; // code|XZ|XS|state|modifier|verifier in the unverified copy
    };
    // Type "1" sets both switches and type "2" only the second, so Add "1" then Edt "2" goes from
    // 1|1 to 0|1. The state stays 2 after that change because the verified copy still has no
    // entry, which keeps it an addition. Del has to name the type the entry has now; after a
    // matching Del the row is back at state 1 with no modifier.
    const Case cases[] = {
        {"available on from nothing", "", Add, "1", true, "10020101|1|1|2|maker|-"},
        {"shown on from nothing", "", Add, "2", true, "10020101|0|1|2|maker|-"},
        {"available off keeps shown", "1", Edt, "2", true, "10020101|0|1|2|maker|-"},
        {"available on while shown", "2", Edt, "1", true, "10020101|1|1|2|maker|-"},
        {"shown off", "2", Del, "2", true, "10020101|0|0|1|-|-"},
        {"available entry deleted", "1", Del, "1", true, "10020101|0|0|1|-|-"},
        {"add over an entry", "2", Add, "1", false, "10020101|0|1|2|maker|-"},
        {"delete of the other type", "1", Del, "2", false, "10020101|1|1|2|maker|-"},
        {"change without an entry", "", Edt, "1", false, "10020101|0|0|1|-|-"},
        {"change to the same type", "1", Edt, "1", false, "10020101|1|1|2|maker|-"},
        {"change with an empty type", "1", Edt, "", false, "10020101|1|1|2|maker|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tests the first character, so "" skips the preparing Add and the case starts from an
        // empty copy.
        if (*c.startType)
            expectOk(call(u"maker"_s, Add, changeParams(1, Account, QString::fromUtf8(c.startType), u"0"_s)));
        // Taken after the preparing entry, so a refused call has to leave that entry in place and
        // not merely an empty copy.
        const QString before = snapshot();
        const CallOutcome outcome =
            call(u"maker"_s, c.method, changeParams(1, Account, QString::fromUtf8(c.type), u"0"_s));
        EXPECT_EQ(outcome.code == 0, c.accepted) << outcome.error.toStdString();
        if (!c.accepted) {
            EXPECT_FALSE(outcome.error.isEmpty());
            EXPECT_EQ(snapshot(), before);
        }
        // The last argument of row picks the copy: false reads the unverified one, true the
        // verified one. This check also runs for refused calls, where rowAfter describes the
        // starting entry.
        EXPECT_EQ(row(u"maker"_s, Account, false), QString::fromUtf8(c.rowAfter));
        EXPECT_EQ(row(u"maker"_s, Account, true), u"10020101|0|0|1|-|-"_s); // the verified copy is untouched

        // Back to an empty unverified copy for the next case.
        Transaction reset(admin(), Transaction::Kind::Write);
        admin().run(u"DELETE FROM qe_cash_entry"_s);
        // The rows were deleted directly and not through Del, so the holder of the set has to be
        // cleared by hand, or it would remain named with no pending edit behind it.
        admin().run(u"UPDATE qe_account_set SET pending_editor = NULL"_s);
        reset.commit();
    }
}

// The clicks of the screen as it sends them: from each state an account can be listed in, the call
// that the decision table of the clicked column gives. The unverified copy is changed under
// verification; the verified copy while verification is off, each click followed by the
// re-synchronising Verify "0", after which both copies are equal.
TEST_P(CashAccountMethods, ClicksAsTheScreenSendsThem)
{
    struct Case {
        const char* name;
        const char* startType; // the account's entry before the click, "" for none
        QString method;
        const char* type;
        const char* switchesAfter; // XZ|XS as listed after the click
        bool pendingAfter;         // in the unverified copy: the maker holds the account set
    };
    const Case cases[] = {
        {"available on, nothing on", "", Add, "1", "1|1", true},
        {"available off, both on", "1", Edt, "2", "0|1", true},
        {"available on, shown on", "2", Edt, "1", "1|1", true},
        {"shown on, nothing on", "", Add, "2", "0|1", true},
        {"shown off, shown on", "2", Del, "2", "0|0", false},
    };
    // Each click runs against both copies, because the calls are the same and differ only in the
    // copy flag and in the re-synchronisation that follows.
    for (const bool verified : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(verified ? "verified: " : "unverified: ") + c.name);
            // SetUp and TearDown are called by hand around each case to give it a fresh start.
            // Googletest also calls them around the whole test, so both have to tolerate repeated
            // calls on the same object.
            SetUp();
            // "3" turns verification off, which is what allows changes to the verified copy; with
            // "2" in force those are refused. The flag on the next line then names the copy the
            // click is for.
            setVerificationParameter(verified ? u"3"_s : u"2"_s);
            const QString flag = verified ? u"1"_s : u"0"_s;
            if (*c.startType) {
                expectOk(
                    call(u"maker"_s, Add, changeParams(1, Account, QString::fromUtf8(c.startType), flag)));
                // The preparing Add also went to the verified copy, so the copies must be brought
                // level before the click under test, just as the screen would have done.
                if (verified)
                    expectOk(call(u"maker"_s, Verify, verifyParams(1, u"0"_s)));
            }
            expectOk(call(u"maker"_s, c.method, changeParams(1, Account, QString::fromUtf8(c.type), flag)));
            if (verified)
                expectOk(call(u"maker"_s, Verify, verifyParams(1, u"0"_s)));
            // Fields 1 to 2 of code|XZ|XS|state|modifier|verifier are the two switches:
            // "10020101|0|1|2|maker|-" gives "0|1". State and names are left out because they
            // differ between the two modes.
            EXPECT_EQ(row(u"maker"_s, Account, verified).section(u'|', 1, 2),
                      QString::fromUtf8(c.switchesAfter));
            if (verified) {
                EXPECT_EQ(row(u"maker"_s, Account, false).section(u'|', 1, 2),
                          QString::fromUtf8(c.switchesAfter));
                EXPECT_EQ(difference(), u"0"_s);
                EXPECT_EQ(pendingEditor(), u""_s);
            } else {
                // The last case expects no holder: Add "2" followed by Del "2" brings the
                // unverified copy back to what the verified one holds, so nothing is pending any
                // more.
                EXPECT_EQ(pendingEditor(), c.pendingAfter ? u"1"_s : u""_s);
            }
            TearDown();
        }
    }
}

// A pair of switch values that no account has makes the screen send a change with no record
// type: refused with a text that names the account, nothing changed.
TEST_P(CashAccountMethods, AChangeWithoutARecordTypeIsRefusedClearly)
{
    // An entry has to exist first, so that the refusal below can only be about the empty type and
    // not about a change without an entry.
    expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"0"_s)));
    const QString before = snapshot();
    const CallOutcome outcome = call(u"maker"_s, Edt, changeParams(1, Account, u""_s, u"0"_s));
    EXPECT_LT(outcome.code, 0);
    // Compares the whole text and not just a part, since it must name the account, the parameter
    // and both valid values for the user to act on it.
    EXPECT_EQ(outcome.error,
              u"科目 10020101 的记录类型（jllx）为空，应为 1（可用头寸）或 2（显示），请刷新后重试"_s);
    EXPECT_EQ(snapshot(), before);
}

// After direct changes of the verified copy while verification is off there is nothing to verify
// or reject: verifying is refused, rejecting has nothing to do; both leave the copies as they are.
TEST_P(CashAccountMethods, VerifyAndRejectAfterDirectChanges)
{
    setVerificationParameter(u"3"_s);
    expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"1"_s)));
    expectOk(call(u"maker"_s, Verify, verifyParams(1, u"0"_s)));
    expectOk(call(u"maker"_s, Edt, changeParams(1, Account, u"2"_s, u"1"_s)));
    expectOk(call(u"maker"_s, Verify, verifyParams(1, u"0"_s)));
    const QString settled = snapshot();
    // Snapshot entries read copy:code=type, with 0 for the unverified and 1 for the verified copy.
    // Both hold type 2 here, and the empty value after "pending=" means no holder.
    EXPECT_EQ(settled, u"0:10020101=2 1:10020101=2 pending="_s);

    // The last argument of verifyParams selects the action: "1" verifies and "0" rejects, or
    // re-synchronises while verification is off.
    const CallOutcome verify = call(u"checker"_s, Verify, verifyParams(1, u"1"_s));
    EXPECT_LT(verify.code, 0);
    EXPECT_TRUE(verify.error.contains(u"未启用复核"_s)) << verify.error.toStdString();
    expectOk(call(u"checker"_s, Verify, verifyParams(1, u"0"_s)));
    EXPECT_EQ(snapshot(), settled);

    // With verification in force again the copies are equal: nothing is pending to verify.
    setVerificationParameter(u"2"_s);
    // Switching the parameter back creates no pending edit by itself. The call is still refused,
    // but now because the copies are the same and no longer because verification is off.
    const CallOutcome later = call(u"checker"_s, Verify, verifyParams(1, u"1"_s));
    EXPECT_LT(later.code, 0);
    EXPECT_TRUE(later.error.contains(u"相同"_s)) << later.error.toStdString();
    EXPECT_EQ(snapshot(), settled);
}

// The order is that of text, not of numbers: 100201 and its children come before 1021, although
// 1021 is the smaller number. This keeps each parent directly ahead of its own subtree.
TEST_P(CashAccountMethods, ListReturnsEveryAccountOfTheSetInCodeOrder)
{
    // Read by the viewer, who has no right to change the set, so listing must not depend on that
    // right.
    const CallOutcome list = call(u"viewer"_s, List, listParams(1, u"0"_s));
    ASSERT_EQ(list.code, 0) << list.error.toStdString();
    EXPECT_EQ(recordsetRows(list.text, {u"VC_CODE"_s, u"VC_Name"_s, u"vc_parent"_s, u"L_Level"_s, u"L_Leaf"_s,
                                        u"l_fundid"_s}),
              (QStringList{u"1002|银行存款||0|0|1"_s, u"100201|活期存款|1002|1|0|1"_s,
                           u"10020101|中国工商银行|100201|2|1|1"_s, u"10020102|中国建设银行|100201|2|1|1"_s,
                           u"1021|结算备付金||0|0|1"_s, u"102101|上海证券交易所|1021|1|1|1"_s}));
}

// The pending editor is who made the pending edits, and nobody once the copies are equal again.
TEST_P(CashAccountMethods, PendingEditorFollowsTheCopies)
{
    EXPECT_EQ(pendingEditor(), u""_s);
    EXPECT_EQ(difference(), u"0"_s);
    expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"0"_s)));
    EXPECT_EQ(pendingEditor(), u"1"_s);
    EXPECT_EQ(difference(), u"1"_s);
    // Deleting the only pending entry makes the copies equal again. That must release the set,
    // otherwise the Add by maker2 further down would be refused as a second editor.
    expectOk(call(u"maker"_s, Del, changeParams(1, Account, u"1"_s, u"0"_s)));
    EXPECT_EQ(pendingEditor(), u""_s);
    EXPECT_EQ(difference(), u"0"_s);
    // With the copies equal again, another maker may take the set.
    expectOk(call(u"maker2"_s, Add, changeParams(1, Account, u"2"_s, u"0"_s)));
    EXPECT_EQ(pendingEditor(), u"2"_s);
}

// The comparison's answer carries the set's chart and entries versions beside CC, read with it:
// every change of either copy moves the entries version, a read or a refusal moves nothing.
TEST_P(CashAccountMethods, TheComparisonTellsTheVersionsOfTheSet)
{
    auto versions = [this] {
        return recordsetRows(call(u"viewer"_s, IsNoSame, fundParams(1)).text,
                             {u"CC"_s, u"L_CHART_VERSION"_s, u"L_ENTRIES_VERSION"_s})
            .join(u',');
    };
    const QString first = versions();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(versions(), first);
    expectOk(call(u"viewer"_s, List, listParams(1, u"1"_s)));
    EXPECT_EQ(versions(), first) << "a list moves nothing";

    expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"0"_s)));
    const QStringList changed = versions().split(u'|');
    const QStringList before = first.split(u'|');
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[0], u"1"_s);
    EXPECT_EQ(changed[1], before[1]) << "the chart stays";
    EXPECT_GT(changed[2].toLongLong(), before[2].toLongLong());

    EXPECT_LT(call(u"checker"_s, Add, changeParams(1, Account, u"2"_s, u"0"_s)).code, 0)
        << "another's edits pend";
    EXPECT_EQ(versions(), changed.join(u'|'));
    expectOk(call(u"checker"_s, Verify, verifyParams(1, u"1"_s)));
    EXPECT_GT(versions().split(u'|').value(2).toLongLong(), changed[2].toLongLong());
}

// Builds the same mixture of a new and a changed entry twice, then settles it once by verifying
// and once by rejecting. Either way the copies must end up equal with no holder.
TEST_P(CashAccountMethods, VerifyAndRejectSettleThePendingEdits)
{
    struct Case {
        const char* name;
        const char* flag;
        QStringList verifiedAfter;   // 10020101 and 102101 in the verified copy
        QStringList unverifiedAfter; // the same in the unverified copy
    };
    // Verifying carries the pending rows over: 102101 goes from 1|1 to 0|1, and both accounts name
    // the checker. Rejecting takes the verified rows back: 10020101 loses its new entry, and
    // 102101 returns to 1|1 with the maker and checker of the earlier verification still named.
    const Case cases[] = {
        {"verify",
         "1",
         {u"10020101|1|1|1|maker|checker"_s, u"102101|0|1|1|maker|checker"_s},
         {u"10020101|1|1|1|maker|checker"_s, u"102101|0|1|1|maker|checker"_s}},
        {"reject",
         "0",
         {u"10020101|0|0|1|-|-"_s, u"102101|1|1|1|maker|checker"_s},
         {u"10020101|0|0|1|-|-"_s, u"102101|1|1|1|maker|checker"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Verified before: 102101 available. Pending: 10020101 available, 102101 shown only.
        expectOk(call(u"maker"_s, Add, changeParams(1, u"102101"_s, u"1"_s, u"0"_s)));
        // Gives 102101 a verified entry, without which the later Edt would count as an addition,
        // and rejecting would have nothing to restore for it.
        expectOk(call(u"checker"_s, Verify, verifyParams(1, u"1"_s)));
        expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"0"_s)));
        expectOk(call(u"maker"_s, Edt, changeParams(1, u"102101"_s, u"2"_s, u"0"_s)));
        // State 3 marks a change to an entry that the verified copy also has, in contrast to state
        // 2 for an addition. The verifier is "-" again because nobody has verified the new value
        // yet.
        EXPECT_EQ(row(u"maker"_s, u"102101"_s, false), u"102101|0|1|3|maker|-"_s);
        EXPECT_EQ(pendingEditor(), u"1"_s);

        expectOk(call(u"checker"_s, Verify, verifyParams(1, QString::fromUtf8(c.flag))));
        EXPECT_EQ((QStringList{row(u"maker"_s, Account, true), row(u"maker"_s, u"102101"_s, true)}),
                  c.verifiedAfter);
        EXPECT_EQ((QStringList{row(u"maker"_s, Account, false), row(u"maker"_s, u"102101"_s, false)}),
                  c.unverifiedAfter);
        EXPECT_EQ(pendingEditor(), u""_s);
        EXPECT_EQ(difference(), u"0"_s);
        TearDown();
    }
}

// A deleted entry that was verified stays traceable as state 4 with both switches off. The
// modifier is maker2, who deleted it, and not maker, who created it; the verified copy keeps the
// old row until the deletion is settled.
TEST_P(CashAccountMethods, PendingDeletionNamesItsMaker)
{
    expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"0"_s)));
    expectOk(call(u"checker"_s, Verify, verifyParams(1, u"1"_s)));
    // maker2 can take the set here only because the verification before it released the hold of
    // maker.
    expectOk(call(u"maker2"_s, Del, changeParams(1, Account, u"1"_s, u"0"_s)));
    EXPECT_EQ(row(u"maker"_s, Account, false), u"10020101|0|0|4|maker2|-"_s);
    EXPECT_EQ(row(u"maker"_s, Account, true), u"10020101|1|1|1|maker|checker"_s);
}

// Every refusal leaves both copies and the pending editor as they were and gives a clear text.
TEST_P(CashAccountMethods, RefusalsChangeNothing)
{
    enum class Setup { None, MakerPending, ChiefPending };
    struct Case {
        const char* name;
        const char* parameter; // the verification switch
        Setup setup;
        const char* operatorName;
        QString method;
        QString params;
        const char* errorPart;
    };
    const QString change = changeParams(1, Account, u"1"_s, u"0"_s);
    const QString other = changeParams(1, u"102101"_s, u"1"_s, u"0"_s);
    const QString verifiedChange = changeParams(1, Account, u"1"_s, u"1"_s);
    const Case cases[] = {
        {"viewer changes", "2", Setup::None, "viewer", Add, change, "修改权限"},
        {"stranger reads", "2", Setup::None, "stranger", List, listParams(1, u"0"_s), "没有账套 1 的权限"},
        {"stranger changes", "2", Setup::None, "stranger", Add, change, "没有账套 1 的权限"},
        {"second editor", "2", Setup::MakerPending, "maker2", Add, other, "已经有操作员 maker（1）修改"},
        {"maker verifies own edits", "2", Setup::ChiefPending, "chief", Verify, verifyParams(1, u"1"_s),
         "不允许修改人复核"},
        {"maker rejects own edits", "2", Setup::ChiefPending, "chief", Verify, verifyParams(1, u"0"_s),
         "不允许修改人拒绝复核"},
        {"verify without right 4", "2", Setup::MakerPending, "rejecter", Verify, verifyParams(1, u"1"_s),
         "复核权限"},
        {"reject without right 8", "2", Setup::MakerPending, "verifier", Verify, verifyParams(1, u"0"_s),
         "拒绝复核权限"},
        {"maker verifies", "2", Setup::MakerPending, "maker", Verify, verifyParams(1, u"1"_s), "复核权限"},
        {"verify with nothing pending", "2", Setup::None, "checker", Verify, verifyParams(1, u"1"_s), "相同"},
        {"verified copy while verification is in force", "2", Setup::None, "maker", Add, verifiedChange,
         "已复核表不允许修改"},
        {"verified copy under parameter 1", "1", Setup::None, "maker", Add, verifiedChange,
         "已复核表不允许修改"},
        {"verify under parameter 1", "1", Setup::MakerPending, "checker", Verify, verifyParams(1, u"1"_s),
         "不允许复核"},
        {"reject under parameter 1", "1", Setup::MakerPending, "checker", Verify, verifyParams(1, u"0"_s),
         "不允许拒绝复核"},
        {"verify while verification is off", "3", Setup::MakerPending, "checker", Verify,
         verifyParams(1, u"1"_s), "未启用复核"},
        {"resynchronise without right", "3", Setup::MakerPending, "verifier", Verify, verifyParams(1, u"0"_s),
         "修改权限"},
        {"account outside the set", "2", Setup::None, "maker", Add,
         changeParams(1, u"9999"_s, u"1"_s, u"0"_s), "没有科目 9999"},
        {"unknown account set", "2", Setup::None, "maker", Add, changeParams(99, Account, u"1"_s, u"0"_s),
         "账套 99 不存在"},
        // Codes that look like another one on screen, in each change call.
        {"a zero-width space in the code", "2", Setup::None, "maker", Add,
         changeParams(1, Account + u"\u200B"_s, u"1"_s, u"0"_s), "科目代码含不可见的格式字符 U+200B"},
        {"a byte-order mark in the code", "2", Setup::MakerPending, "maker", Del,
         changeParams(1, u"\uFEFF"_s + Account, u"1"_s, u"0"_s), "科目代码含不可见的格式字符 U+FEFF"},
        {"a right-to-left override in the code", "2", Setup::MakerPending, "maker", Edt,
         changeParams(1, u"1002\u202E0101"_s, u"2"_s, u"0"_s), "科目代码含不可见的格式字符 U+202E"},
        {"a tag character beyond the first plane", "3", Setup::None, "maker", Add,
         changeParams(1, Account + u"\U000E0001"_s, u"1"_s, u"1"_s), "科目代码含不可见的格式字符 U+E0001"},
        {"a code longer than any", "2", Setup::None, "maker", Add,
         changeParams(1, QString(60000, u'9'), u"1"_s, u"0"_s), "科目代码超过 64 个字符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.setup != Setup::None)
            expectOk(call(c.setup == Setup::ChiefPending ? u"chief"_s : u"maker"_s, Add, change));
        setVerificationParameter(QString::fromUtf8(c.parameter));
        const QString before = snapshot();

        const CallOutcome outcome = call(QString::fromUtf8(c.operatorName), c.method, c.params);
        EXPECT_LT(outcome.code, 0);
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.errorPart))) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.text.isEmpty());
        EXPECT_EQ(snapshot(), before);
        TearDown();
    }
}

TEST_P(CashAccountMethods, CallsWithoutLoginAreRefused)
{
    // A service of its own on the same database, whose only login attempt fails. The calls that
    // follow must be refused for reading as well as for changing.
    SqlBusinessService nobody(std::make_unique<Database>(m_database->location()));
    QString error;
    EXPECT_FALSE(nobody.login(u"maker"_s, u"wrong"_s, error));
    Variant result;
    EXPECT_LT(nobody.call(List, listParams(1, u"0"_s), result, error), 0);
    EXPECT_TRUE(error.contains(u"尚未登录"_s)) << error.toStdString();
    EXPECT_LT(nobody.call(Add, changeParams(1, Account, u"1"_s, u"0"_s), result, error), 0);
    // "pending=" with nothing in front is the snapshot of a set with no entries in either copy and
    // no holder.
    EXPECT_EQ(snapshot(), u"pending="_s);
}

// While verification is off the verified copy is edited directly and the unverified copy follows
// through the re-synchronising Verify "0" that the screen sends after each such edit.
TEST_P(CashAccountMethods, DirectEditsWhileVerificationIsOff)
{
    const std::optional<QString> parameters[] = {std::nullopt, u"3"_s, u"not a number"_s};
    for (const std::optional<QString>& parameter : parameters) {
        SCOPED_TRACE(parameter.value_or(u"(missing)"_s).toStdString());
        SetUp();
        setVerificationParameter(parameter);
        expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"1"_s)));
        EXPECT_EQ(difference(), u"1"_s);
        // Until the copies are brought back together the maker holds no edits: should that step
        // fail, the unverified copy stays open to the others.
        EXPECT_EQ(pendingEditor(), u""_s);
        expectOk(call(u"maker"_s, Verify, verifyParams(1, u"0"_s)));
        EXPECT_EQ(row(u"maker"_s, Account, true), u"10020101|1|1|1|maker|-"_s);
        EXPECT_EQ(row(u"maker"_s, Account, false), u"10020101|1|1|1|maker|-"_s);
        EXPECT_EQ(difference(), u"0"_s);
        // A click that changes nothing is still followed by the re-synchronisation; it must pass.
        expectOk(call(u"maker"_s, Verify, verifyParams(1, u"0"_s)));
        EXPECT_EQ(pendingEditor(), u""_s);
        TearDown();
    }
}

// The parameter restricts the verified copy and the settling of edits, but not edits of the
// unverified copy, which give the same pending row under all three values.
TEST_P(CashAccountMethods, UnverifiedCopyIsEditableUnderEveryRule)
{
    for (const char* parameter : {"1", "2", "3"}) {
        SCOPED_TRACE(parameter);
        SetUp();
        setVerificationParameter(QString::fromUtf8(parameter));
        expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"2"_s, u"0"_s)));
        EXPECT_EQ(row(u"maker"_s, Account, false), u"10020101|0|1|2|maker|-"_s);
        TearDown();
    }
}

// Two desktops race for the pending edit, repeatedly: exactly one wins each round, and no entry
// is lost or doubled.
TEST_P(CashAccountMethods, RacingDesktopsHaveExactlyOneWinner)
{
    struct Case {
        const char* name;
        const char* second;     // the other desktop's operator
        const char* secondCode; // the account it changes
        const char* loserError;
    };
    // The two cases reach different checks. Two makers collide on the hold of the set even though
    // their accounts differ. One maker on two desktops passes that check as the holder, so the
    // entry already made for the account has to stop the second Add.
    const Case cases[] = {
        {"two makers, two accounts", "maker2", "102101", "已经有操作员"},
        {"one maker on two desktops, one account", "maker", "10020101", "已被修改"},
    };
    // A single round could pass by lucky timing, so the race is repeated.
    constexpr int Rounds = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < Rounds; ++round) {
            const QString names[2] = {u"maker"_s, QString::fromUtf8(c.second)};
            const QString codes[2] = {Account, QString::fromUtf8(c.secondCode)};
            int results[2] = {0, 0};
            QString errors[2];
            // Holds both threads until each has finished connecting and logging in, so that the
            // two Add calls start as close together as possible.
            std::latch ready(2);
            std::vector<std::thread> desktops;
            for (int i = 0; i < 2; ++i) {
                // Each thread has its own service and database connection, like a real desktop.
                // The index is captured by value because the loop goes on changing it; the shared
                // arrays are captured by reference, but each thread writes only its own elements.
                desktops.emplace_back([&, i] {
                    SqlBusinessService desktop(std::make_unique<Database>(m_database->location()));
                    QString loginError;
                    // A failed login does not end the thread early: it must still arrive at the
                    // latch, or the other thread would wait forever.
                    if (!desktop.login(names[i], names[i] + u"-pw"_s, loginError))
                        errors[i] = loginError;
                    Variant result;
                    ready.arrive_and_wait();
                    results[i] =
                        desktop.call(Add, changeParams(1, codes[i], u"1"_s, u"0"_s), result, errors[i]);
                });
            }
            // The results and errors may be read only after both threads have finished writing
            // them.
            for (std::thread& desktop : desktops)
                desktop.join();

            // Fatal on purpose: with two winners or none, the winner and loser picked below would
            // mean nothing.
            ASSERT_EQ((results[0] == 0) + (results[1] == 0), 1)
                << "round " << round << ": " << errors[0].toStdString() << " / " << errors[1].toStdString();
            const int winner = results[0] == 0 ? 0 : 1;
            EXPECT_TRUE(errors[1 - winner].contains(QString::fromUtf8(c.loserError)))
                << errors[1 - winner].toStdString();
            const int winnerId = names[winner] == u"maker"_s ? 1 : 2;
            // Exactly one entry may exist, in the unverified copy, held by the winner. If maker2
            // wins with 102101, this reads "0:102101=1 pending=2".
            EXPECT_EQ(snapshot(), u"0:%1=1 pending=%2"_s.arg(codes[winner]).arg(winnerId));
            // Rejecting the winner's edit empties the unverified copy and releases the set, so the
            // next round starts from the same state.
            expectOk(call(u"checker"_s, Verify, verifyParams(1, u"0"_s)));
        }
    }
}

// Codes are data: quotes, angle brackets, wildcards and Chinese text reach SQL only as values.
TEST_P(CashAccountMethods, HostileCodesWorkLikeAnyOther)
{
    // None of the codes contains "|", because the rows are split at that character further down.
    const QStringList codes = {u"1002'"_s,
                               u"a\"b"_s,
                               u"<x>&y"_s,
                               u"10%"_s,
                               u"10_"_s,
                               u"银行存款"_s,
                               u"'; DROP TABLE qe_account; --"_s,
                               u"a]]>b"_s,
                               u"1002\\"_s};
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        std::vector<AccountSpec> accounts;
        // The code is repeated inside the name, so the special characters also have to survive in
        // a second column of the list.
        for (const QString& code : codes)
            accounts.push_back({code, u"名称 "_s + code, u"1002"_s, 0});
        ASSERT_TRUE(addAccounts(admin(), 1, accounts).empty());
        transaction.commit();
    }
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        expectOk(call(u"maker"_s, Add, changeParams(1, code, u"1"_s, u"0"_s)));
        QStringList available;
        // Collects every account that is listed as available, not just the one changed. If "10%"
        // or "10_" were taken as a pattern, other accounts would turn up here as well.
        for (const QString& line : listRows(u"maker"_s, 1, false)) {
            if (line.section(u'|', 1, 1) == u"1"_s)
                available.append(line.section(u'|', 0, 0));
        }
        EXPECT_EQ(available, QStringList{code});
        // Removes the entry again, since the next code must be the only available one in its own
        // pass.
        expectOk(call(u"maker"_s, Del, changeParams(1, code, u"1"_s, u"0"_s)));
    }
    // The 6 accounts the set starts with plus the 9 added here make 15, so no code was lost,
    // merged with another or dropped from the list.
    EXPECT_EQ(listRows(u"maker"_s, 1, false).size(), 6 + codes.size());
}

TEST_P(CashAccountMethods, MalformedParametersGiveClearErrors)
{
    QString manyAttributes = u"<Param FundID=\"1\" vc_fhbz=\"0\""_s;
    for (int i = 0; i < 5000; ++i)
        manyAttributes += u" a%1=\"\""_s.arg(i);
    const QString repeatedLast = manyAttributes + u" a0=\"\"/>"_s;
    const QString oversized =
        u"<Param FundID=\"1\" vc_fhbz=\"0\" x=\"%1\"/>"_s.arg(QString(MaxParamTextLength, u'x'));
    struct Case {
        const char* name;
        QString method;
        QString params;
        const char* errorPart;
    };
    const Case cases[] = {
        {"not XML", List, u"FundID=1"_s, "不是有效的 XML"},
        {"unclosed element", List, u"<Param FundID=\"1\" vc_fhbz=\"0\""_s, "不是有效的 XML"},
        {"empty text", List, u""_s, "不是有效的 XML"},
        {"wrong root", List, u"<Other FundID=\"1\" vc_fhbz=\"0\"/>"_s, "Param"},
        {"two roots", List, u"<Param FundID=\"1\" vc_fhbz=\"0\"/><Param FundID=\"2\" vc_fhbz=\"0\"/>"_s,
         "Param"},
        {"missing FundID", List, u"<Param vc_fhbz=\"0\"/>"_s, "缺少参数 FundID"},
        {"non-numeric FundID", List, u"<Param FundID=\"abc\" vc_fhbz=\"0\"/>"_s, "不是整数"},
        {"FundID with SQL", IsNoSame, u"<Param FundID=\"1 OR 1=1\"/>"_s, "不是整数"},
        {"fractional FundID", IsNoSame, u"<Param FundID=\"1.5\"/>"_s, "不是整数"},
        {"duplicate attribute", List, u"<Param FundID=\"2\" FundID=\"1\" vc_fhbz=\"0\"/>"_s, "重复"},
        {"duplicate after thousands of attributes", List, repeatedLast, "参数 a0 重复"},
        {"text beyond any real call", List, oversized, "参数文本过长"},
        {"table flag 2", List, listParams(1, u"2"_s), "vc_fhbz"},
        {"record type 3", Add, changeParams(1, Account, u"3"_s, u"0"_s), "jllx"},
        {"missing code", Add, u"<Param FundID=\"1\" jllx=\"1\" vc_fhbz=\"0\"/>"_s, "缺少参数 code"},
        {"unknown method", u"qeZEPLO_PLUS_CashAccount_Drop"_s, fundParams(1), "未知的业务方法"},
        {"unknown dictionary", u"qeHost_Dictionary"_s, u"<Param Name=\"无此字典\"/>"_s, "未知的字典"},
        {"a huge dictionary name", u"qeHost_Dictionary"_s,
         u"<Param Name=\"%1\"/>"_s.arg(QString(3000, u'字')), "未知的字典“字字"},
        {"a huge FundID", List, u"<Param FundID=\"%1\" vc_fhbz=\"0\"/>"_s.arg(QString(50000, u'x')), "“xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CallOutcome outcome = call(u"maker"_s, c.method, c.params);
        EXPECT_LT(outcome.code, 0);
        EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.errorPart))) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.text.isEmpty());
        // Outside text is quoted cut short, never echoed whole.
        EXPECT_LT(outcome.error.size(), 200) << outcome.error.left(300).toStdString();
    }
    EXPECT_EQ(snapshot(), u"pending="_s);
}

TEST_P(CashAccountMethods, ChangesAndRefusalsAreAudited)
{
    expectOk(call(u"maker"_s, Add, changeParams(1, Account, u"1"_s, u"0"_s)));
    // The outcome is dropped on purpose here and on the next line; both calls are meant to be
    // refused, and the audit entries below are what proves it.
    call(u"viewer"_s, Add, changeParams(1, Account, u"2"_s, u"0"_s));
    // The element is never closed, so no account set can be read from it. The audit entry still
    // records the operator and the method, with "-" for the set.
    call(u"maker"_s, Edt, u"<Param FundID=\"1\""_s);
    expectOk(call(u"maker"_s, List, listParams(1, u"0"_s)));
    expectOk(call(u"checker"_s, Verify, verifyParams(1, u"1"_s)));

    Transaction transaction(admin(), Transaction::Kind::Read);
    QStringList lines;
    // The limit of 10 is above the 4 entries expected, so a surplus entry would show up in the
    // comparison.
    for (const AuditEntry& e : readAudit(admin(), std::nullopt, 10)) {
        EXPECT_FALSE(e.loggedAt.isEmpty());
        lines.append(
            u"%1|%2|%3|%4|%5"_s.arg(e.operatorId ? QString::number(*e.operatorId) : u"-"_s, e.method,
                                    e.fundId ? QString::number(*e.fundId) : u"-"_s, e.code,
                                    e.outcome == AuditOutcome::Accepted ? u"accepted"_s : u"refused"_s));
    }
    // Entries come newest first. The successful List call is missing because reads are not
    // recorded, and Verify has an empty code because it applies to the whole set. The viewer's
    // refused Add still names the set and the account it was aimed at.
    EXPECT_EQ(lines, (QStringList{u"3|qeZEPLO_PLUS_CashAccount_Verify|1||accepted"_s,
                                  u"1|qeZEPLO_PLUS_CashAccount_Edt|-||refused"_s,
                                  u"7|qeZEPLO_PLUS_CashAccount_Add|1|10020101|refused"_s,
                                  u"1|qeZEPLO_PLUS_CashAccount_Add|1|10020101|accepted"_s}));
}

} // namespace
