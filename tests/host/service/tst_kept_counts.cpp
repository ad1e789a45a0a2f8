// What the service keeps rather than computing it per call: the count of accounts whose entries
// differ between the two copies, which the database keeps for "qeZEPLO_PLUS_CashAccount_is_no_same"
// (after every kind of change, through the methods and through plain SQL, it equals the comparison
// made from scratch), and the copies of the chart and of the entries the list reads (every change
// of either, by another connection too, shows in the next list).
#include "CashAccountMethodNames.h"
#include "ServiceFixture.h"
#include "service/AccountSets.h"
#include "service/BulkInsert.h"
#include "service/Chart.h"
#include "service/ChartImport.h"
#include "service/Operators.h"
#include "service/Rights.h"
#include "service/Schema.h"
#include "service/Transaction.h"

#include <functional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using namespace cashmethods;

// The tests compare three views of set 1: the count the database keeps, the same count computed
// from the entries, and the answer the service gives. The first two must agree after each step,
// while the answer tells only whether the count is zero.
class KeptCounts : public ServiceFixture {
protected:
    // The kept count of set 1, and the same counted afresh from the entries.
    int keptCount()
    {
        return admin().scalar(u"SELECT differing_accounts FROM qe_account_set WHERE id = 1"_s).toInt();
    }
    // A number the database raises when the set's entries are written. The tests compare it before
    // and after a change and expect no particular value.
    qint64 entriesVersion()
    {
        return admin().scalar(u"SELECT entries_version FROM qe_account_set WHERE id = 1"_s).toLongLong();
    }
    int freshCount()
    {
        // Counts accounts with an entry that has no partner of the same type in the other copy; 1
        // - a.verified turns copy 0 into 1 and back. DISTINCT is needed because an account of type
        // 1 in one copy and type 2 in the other has two entries without a partner and is still one
        // account.
        return admin()
            .scalar(u"SELECT COUNT(DISTINCT a.code) FROM qe_cash_entry a WHERE a.fund_id = 1"
                    " AND NOT EXISTS (SELECT 1 FROM qe_cash_entry b WHERE b.fund_id = a.fund_id"
                    " AND b.verified = 1 - a.verified AND b.code = a.code AND b.jllx = a.jllx)"_s)
            .toInt();
    }
    QString answer()
    {
        // Asked through the service as the checker: "0" when the copies agree, "1" when they
        // differ, however many accounts do.
        return recordsetRows(call(u"checker"_s, IsNoSame, fundParams(1)).text, {u"CC"_s}).join(u',');
    }
    void sql(const QString& statement)
    {
        // Goes past the service's methods, so the count can follow these changes only through the
        // database's own triggers.
        Transaction transaction(admin(), Transaction::Kind::Write);
        admin().run(statement);
        transaction.commit();
    }
};
QE_ON_BOTH_BACKENDS(KeptCounts);

TEST_P(KeptCounts, TheKeptCountFollowsEveryKindOfChange)
{
    struct Step {
        const char* name;
        std::function<void()> change;
        int differing; // accounts of set 1 that differ afterwards
    };
    // Reports a refused call with its error text; the step's count check then fails as well, under
    // the same step name.
    auto ok = [this](const char* who, const QString& method, const QString& params) {
        const CallOutcome outcome = call(QString::fromUtf8(who), method, params);
        EXPECT_EQ(outcome.code, 0) << outcome.error.toStdString();
    };
    // Each step starts from what the one before left. Adding 10020101 and 102101 gives 2; changing
    // the type of 102101 leaves 2, as it is still absent from the verified copy; deleting it gives
    // 1. Verifying makes the copies equal, 0. Changing the type of 10020101 makes it differ,
    // changing it back does not, and deleting it leaves the verified entry alone, 1. Adding
    // 10020102 makes 2, and the rejection brings the working copy back to the verified one, 0.
    const std::vector<Step> steps = {
        {"an entry added", [&] { ok("maker", Add, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s)); }, 1},
        {"a second account added", [&] { ok("maker", Add, changeParams(1, u"102101"_s, u"2"_s, u"0"_s)); },
         2},
        {"an entry's type changed", [&] { ok("maker", Edt, changeParams(1, u"102101"_s, u"1"_s, u"0"_s)); },
         2},
        {"an entry deleted", [&] { ok("maker", Del, changeParams(1, u"102101"_s, u"1"_s, u"0"_s)); }, 1},
        {"verified", [&] { ok("checker", Verify, verifyParams(1, u"1"_s)); }, 0},
        {"a verified entry's type changed",
         [&] { ok("maker", Edt, changeParams(1, u"10020101"_s, u"2"_s, u"0"_s)); }, 1},
        {"changed back to the verified type",
         [&] { ok("maker", Edt, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s)); }, 0},
        {"a verified entry deleted",
         [&] { ok("maker", Del, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s)); }, 1},
        {"another added", [&] { ok("maker", Add, changeParams(1, u"10020102"_s, u"2"_s, u"0"_s)); }, 2},
        {"rejected", [&] { ok("checker", Verify, verifyParams(1, u"0"_s)); }, 0},
        {"one statement over both copies",
         [&] { sql(u"UPDATE qe_cash_entry SET jllx = 2 WHERE fund_id = 1"_s); }, 0},
        {"one copy changed by SQL",
         [&] { sql(u"UPDATE qe_cash_entry SET jllx = 1 WHERE fund_id = 1 AND verified = 0"_s); }, 1},
        {"both copies deleted in one statement",
         [&] { sql(u"DELETE FROM qe_cash_entry WHERE fund_id = 1"_s); }, 0},
        {"one copy filled by SQL",
         [&] {
             // Both copies are empty before this, so each of the set's six accounts, parents
             // included, gets an entry in the verified copy alone and counts as differing.
             sql(u"INSERT INTO qe_cash_entry (fund_id, verified, code, jllx) SELECT fund_id, 1, code, 1"
                 " FROM qe_account WHERE fund_id = 1"_s);
         },
         6},
    };
    // With no entries in either copy nothing differs, and the first step counts from there.
    ASSERT_EQ(keptCount(), 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(keptCount(), step.differing);
        EXPECT_EQ(keptCount(), freshCount());
        // The answer does not grow with the count: 2 or 6 differing accounts give "1" just as one
        // does.
        EXPECT_EQ(answer(), step.differing == 0 ? u"0"_s : u"1"_s);
    }
}

// Entries loaded many at a time (one COPY on PostgreSQL) are counted as one statement over both
// copies; a load that fails on one row leaves none of its rows, and the connection goes on.
TEST_P(KeptCounts, ABulkLoadIsCountedWholeAndFailsWhole)
{
    // The values in addRow follow this order: set, copy, account code, type.
    const QStringList columns = {u"fund_id"_s, u"verified"_s, u"code"_s, u"jllx"_s};
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        BulkInsert entries(admin(), u"qe_cash_entry"_s, columns);
        for (const QVariantList& row :
             {QVariantList{1, 0, u"1002"_s, 1}, QVariantList{1, 1, u"1002"_s, 1},
              QVariantList{1, 0, u"100201"_s, 1}, QVariantList{1, 1, u"100201"_s, 2},
              QVariantList{1, 0, u"10020101"_s, 2}})
            entries.addRow(row);
        // Sends what is still held back, so it must come before the commit, or the load could be
        // incomplete.
        entries.finish();
        transaction.commit();
    }
    // 1002 has type 1 in both copies and does not count. 100201 has type 1 against 2, and 10020101
    // stands in the working copy alone, so two accounts differ.
    EXPECT_EQ(keptCount(), 2);
    EXPECT_EQ(freshCount(), 2);

    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        BulkInsert entries(admin(), u"qe_cash_entry"_s, columns);
        // A good row, chosen to show: it matches the working copy's entry for 10020101, so if it
        // stayed behind after the failure the count would drop from 2 to 1.
        entries.addRow({1, 1, u"10020101"_s, 2});
        // The adding and the finishing stand in one check because the two backends refuse at
        // different points. The transaction is left without a commit, which rolls back the good
        // row too.
        EXPECT_THROW(
            {
                entries.addRow(
                    {1, 0, u"没有这个科目"_s, 1}); // SQLite refuses at this row, PostgreSQL at the end
                entries.finish();
            },
            ServiceError);
    }
    // Read over the connection whose load just failed, so this also shows that the connection can
    // still be used.
    EXPECT_EQ(keptCount(), 2);
    EXPECT_EQ(freshCount(), 2);
    EXPECT_EQ(answer(), u"1"_s);
}

TEST_P(KeptCounts, AnEntryCannotMoveToAnotherCopyOrAccount)
{
    // Puts one entry in the working copy and leaves the verified copy empty, so the moves tried
    // below would run into no entry already there.
    ASSERT_EQ(call(u"maker"_s, Add, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s)).code, 0);
    // Account 10020102 exists in the chart and both target places are free, so neither a missing
    // account nor a duplicate key can be the cause of the refusal: it is the move itself.
    for (const QString& change : {u"verified = 1"_s, u"code = '10020102'"_s}) {
        SCOPED_TRACE(change.toStdString());
        // Begun afresh for each change: on PostgreSQL a failed statement spoils the rest of its
        // transaction, and leaving the block without a commit rolls it back.
        Transaction transaction(admin(), Transaction::Kind::Write);
        EXPECT_THROW(admin().run(u"UPDATE qe_cash_entry SET "_s + change + u" WHERE fund_id = 1"_s),
                     ServiceError);
    }
    EXPECT_EQ(keptCount(), 1);
    EXPECT_EQ(freshCount(), 1);
}

// A database of the version before the kept counts gets them on its next open, counted from the
// entries it holds, and keeps them from then on.
TEST_P(KeptCounts, AnOlderDatabaseIsUpgradedWithItsCountsMadeFromItsEntries)
{
    const bool sqlite = GetParam() == TestBackend::Sqlite;
    // PostgreSQL wants the table named when a trigger is dropped, and it keeps the triggers' code
    // in functions, which can be dropped only after the triggers that use them. SQLite has no such
    // functions.
    const QStringList backToVersion1 =
        sqlite ? QStringList{u"DROP TRIGGER qe_cash_entry_keys_fixed"_s,
                             u"DROP TRIGGER qe_cash_entry_inserted"_s,
                             u"DROP TRIGGER qe_cash_entry_deleted"_s,
                             u"DROP TRIGGER qe_cash_entry_updated"_s,
                             u"DROP TRIGGER qe_account_added"_s,
                             u"DROP TRIGGER qe_account_changed"_s,
                             u"DROP TRIGGER qe_account_removed"_s}
               : QStringList{u"DROP TRIGGER qe_cash_entry_keys_fixed ON qe_cash_entry"_s,
                             u"DROP TRIGGER qe_cash_entry_inserted ON qe_cash_entry"_s,
                             u"DROP TRIGGER qe_cash_entry_deleted ON qe_cash_entry"_s,
                             u"DROP TRIGGER qe_cash_entry_updated ON qe_cash_entry"_s,
                             u"DROP TRIGGER qe_account_added ON qe_account"_s,
                             u"DROP TRIGGER qe_account_changed ON qe_account"_s,
                             u"DROP TRIGGER qe_account_removed ON qe_account"_s,
                             u"DROP FUNCTION qe_refuse_entry_move()"_s,
                             u"DROP FUNCTION qe_count_differing_accounts()"_s,
                             u"DROP FUNCTION qe_count_chart_changes()"_s};
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        // The order matters. The triggers go first, since they use the columns dropped next, and
        // the entries come last, when nothing is left to count them. The upgrade must therefore
        // work the count out from the rows it finds.
        for (const QString& statement :
             backToVersion1 +
                 QStringList{u"DROP INDEX qe_account_listing"_s, u"DROP INDEX qe_cash_entry_listing"_s,
                             u"ALTER TABLE qe_account_set DROP COLUMN differing_accounts"_s,
                             u"ALTER TABLE qe_account_set DROP COLUMN chart_version"_s,
                             u"ALTER TABLE qe_account_set DROP COLUMN entries_version"_s,
                             u"UPDATE qe_schema SET version = 1"_s,
                             u"INSERT INTO qe_cash_entry (fund_id, verified, code, jllx) VALUES"
                             " (1, 1, '10020101', 1), (1, 0, '10020101', 2), (1, 0, '102101', 1),"
                             " (1, 0, '1002', 1), (1, 1, '1002', 1)"_s})
            admin().run(statement);
        transaction.commit();
    }
    // Opening is what upgrades. The fixture's connection was opened earlier and sees the result in
    // the same database.
    Database upgraded(m_database->location());
    EXPECT_EQ(upgraded.scalar(u"SELECT version FROM qe_schema"_s).toInt(), SchemaVersion);
    // 10020101 has type 1 against 2 and 102101 is in the working copy alone, while 1002 is the
    // same in both: two accounts differ.
    EXPECT_EQ(keptCount(), 2);
    EXPECT_EQ(freshCount(), 2);
    // Taken after the upgrade as a starting point, so the test does not depend on the value the
    // upgrade gives the version.
    const qint64 entriesBefore = entriesVersion();
    // Gives 102101 the verified entry it lacked, with the same type, so the count goes from 2 to
    // 1. This shows that the upgrade also put the triggers back.
    sql(u"INSERT INTO qe_cash_entry (fund_id, verified, code, jllx) VALUES (1, 1, '102101', 1)"_s);
    EXPECT_EQ(keptCount(), 1);
    EXPECT_EQ(answer(), u"1"_s);
    EXPECT_GT(entriesVersion(), entriesBefore);
}

// The list keeps the entries it read while the set's entries version stays the same: every kind
// of write to the entries, by any connection, counts it up, so that a list after it, by a service
// that listed the set before, gives what a service that never listed it gives.
TEST_P(KeptCounts, TheListShowsEveryChangeOfTheEntries)
{
    // Joins the list's text for both flag values, so a difference in either shows up in one
    // comparison.
    auto lists = [&](SqlBusinessService& service) {
        QString texts;
        for (const QString& flag : {u"0"_s, u"1"_s}) {
            Variant result;
            QString error;
            EXPECT_EQ(service.call(List, listParams(1, flag), result, error), 0) << error.toStdString();
            texts += result.toString();
        }
        return texts;
    };
    // A new service on a new connection has kept nothing from earlier lists, so its answer is the
    // measure for the long-lived one.
    auto uncachedLists = [&] {
        SqlBusinessService fresh(std::make_unique<Database>(m_database->location()));
        QString error;
        EXPECT_TRUE(fresh.login(u"viewer"_s, u"viewer-pw"_s, error)) << error.toStdString();
        return lists(fresh);
    };
    auto ok = [this](const char* who, const QString& method, const QString& params) {
        const CallOutcome outcome = call(QString::fromUtf8(who), method, params);
        EXPECT_EQ(outcome.code, 0) << outcome.error.toStdString();
    };
    // Used as the new modifier in a step below. That change alters neither type nor account, so
    // the differing count stays put, but the list still has to show it.
    const QString chief = u"(SELECT id FROM qe_operator WHERE name = 'chief')"_s;
    struct Step {
        const char* name;
        std::function<void()> change;
        // True when the change must raise set 1's version and alter its list; false when both must
        // stay as they were.
        bool counted = true;
    };
    const std::vector<Step> steps = {
        {"an entry added", [&] { ok("maker", Add, changeParams(1, u"10020101"_s, u"1"_s, u"0"_s)); }},
        {"an entry's type changed",
         [&] { ok("maker", Edt, changeParams(1, u"10020101"_s, u"2"_s, u"0"_s)); }},
        {"verified", [&] { ok("checker", Verify, verifyParams(1, u"1"_s)); }},
        {"only the modifier changed", [&] { sql(u"UPDATE qe_cash_entry SET modifier_id = "_s + chief); }},
        {"only the verifier changed", [&] { sql(u"UPDATE qe_cash_entry SET verifier_id = NULL"_s); }},
        {"an entry deleted", [&] { ok("maker", Del, changeParams(1, u"10020101"_s, u"2"_s, u"0"_s)); }},
        {"rejected", [&] { ok("checker", Verify, verifyParams(1, u"0"_s)); }},
        {"loaded many at a time",
         [&] {
             // One entry goes into each copy, and the rows arrive through the bulk path instead of
             // single statements, which must raise the version all the same.
             Transaction transaction(admin(), Transaction::Kind::Write);
             BulkInsert entries(admin(), u"qe_cash_entry"_s,
                                {u"fund_id"_s, u"verified"_s, u"code"_s, u"jllx"_s});
             entries.addRow({1, 0, u"1002"_s, 1});
             entries.addRow({1, 1, u"102101"_s, 2});
             entries.finish();
             transaction.commit();
         }},
        {"a change rolled back",
         [&] {
             // No commit follows, so the change is undone when the step returns, and the version
             // goes back with it because it is stored in the same database.
             Transaction transaction(admin(), Transaction::Kind::Write);
             admin().run(u"UPDATE qe_cash_entry SET jllx = 1 WHERE fund_id = 1"_s);
         },
         false},
        {"another set's entries changed",
         [&] { ok("maker", Add, changeParams(2, u"1002"_s, u"1"_s, u"0"_s)); }, false},
        {"all deleted by SQL", [&] { sql(u"DELETE FROM qe_cash_entry WHERE fund_id = 1"_s); }},
    };
    // The same service serves the whole test, and the list taken here fills what it keeps. The
    // steps then change the data over other connections, which it can notice only through the
    // version.
    SqlBusinessService& viewer = as(u"viewer"_s);
    QString listed = lists(viewer);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const qint64 before = entriesVersion();
        step.change();
        // Greater is enough: a step may raise the version more than once, and the list needs only
        // to see that it moved.
        if (step.counted)
            EXPECT_GT(entriesVersion(), before);
        else
            EXPECT_EQ(entriesVersion(), before);
        const QString now = lists(viewer);
        EXPECT_EQ(now, uncachedLists());
        // The text must change exactly when the version has to move. This also catches a step that
        // alters nothing visible and so would prove nothing about the kept entries.
        EXPECT_EQ(now == listed, !step.counted);
        // The next step is measured against this list, since the changes add up.
        listed = now;
    }
}

TEST_P(KeptCounts, TheListShowsEveryChangeOfTheChart)
{
    // One row per account with its code, name, parent and leaf mark, in the order listed. The
    // viewer's service is used each time, so what it kept from the last call is put to the test.
    auto accounts = [&] {
        return recordsetRows(call(u"viewer"_s, List, listParams(1, u"0"_s)).text,
                             {u"VC_CODE"_s, u"VC_Name"_s, u"vc_parent"_s, u"L_Leaf"_s})
            .join(u',');
    };
    // Stops just before the leaf mark of 102101, the one mark the steps change: the expected texts
    // go on with 1 while the account has nothing under it and with 0 once 10210101 is there.
    const QString before = u"1002|银行存款||0,100201|活期存款|1002|0,10020101|中国工商银行|100201|1,"
                           u"10020102|中国建设银行|100201|1,1021|结算备付金||0,102101|上海证券交易所|1021|"_s;
    struct Step {
        const char* name;
        std::function<void()> change;
        QString expected;
    };
    // The steps build on one another. Importing 10210101 turns its parent 102101 from leaf to
    // non-leaf. The two accounts are later deleted by plain SQL, and 102101 still shows 0
    // afterwards: removing the rows does not turn the mark back. The new name of 102101 stays in
    // all the later texts.
    const std::vector<Step> steps = {
        {"an account imported",
         [&] {
             Transaction transaction(admin(), Transaction::Kind::Write);
             addAccounts(admin(), 1, {{u"10210101"_s, u"新科目"_s, u"102101"_s}});
             transaction.commit();
         },
         before + u"0,10210101|新科目|102101|1"_s},
        {"a parent whose code does not begin the account's",
         [&] {
             Transaction transaction(admin(), Transaction::Kind::Write);
             // The parent 1021 is given outright and cannot be read off the code 3001. The account
             // is listed last, by its code, and not next to its parent.
             addAccounts(admin(), 1, {{u"3001"_s, u"别处科目"_s, u"1021"_s}});
             transaction.commit();
         },
         before + u"0,10210101|新科目|102101|1,3001|别处科目|1021|1"_s},
        {"an account renamed", [&] { sql(u"UPDATE qe_account SET name = '改名' WHERE code = '102101'"_s); },
         QString(before).replace(u"上海证券交易所"_s, u"改名"_s) +
             u"0,10210101|新科目|102101|1,3001|别处科目|1021|1"_s},
        {"accounts removed", [&] { sql(u"DELETE FROM qe_account WHERE code IN ('10210101', '3001')"_s); },
         QString(before).replace(u"上海证券交易所"_s, u"改名"_s) + u"0"_s},
        {"a change rolled back",
         [&] {
             // Left without a commit, so the new name of 1021 must not appear and the expected
             // text is that of the step before.
             Transaction transaction(admin(), Transaction::Kind::Write);
             admin().run(u"UPDATE qe_account SET name = '不算' WHERE code = '1021'"_s);
         },
         QString(before).replace(u"上海证券交易所"_s, u"改名"_s) + u"0"_s},
    };
    ASSERT_EQ(accounts(), before + u"1"_s);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(accounts(), step.expected);
    }
    // Another set's list, and back: each is the chart of its own set.
    EXPECT_EQ(recordsetRows(call(u"maker"_s, List, listParams(2, u"0"_s)).text, {u"VC_CODE"_s}).join(u','),
              u"1002"_s);
    // The part before the first comma is the first row, enough to tell that set 1's own chart is
    // back.
    EXPECT_EQ(accounts().section(u',', 0, 0), u"1002|银行存款||0"_s);
}

// What the list keeps is the chart and the entries of one set: two sets imported alike stand at
// the same versions, and one operator going from one to the other and back sees each set's own.
TEST_P(KeptCounts, TwoSetsAtTheSameVersionsEachListTheirOwnAccounts)
{
    {
        Transaction transaction(admin(), Transaction::Kind::Write);
        addAccountSet(admin(), 3, u"C3"_s, u"第三基金"_s);
        addAccountSet(admin(), 4, u"D4"_s, u"第四基金"_s);
        // The maker needs rights to both sets, because the test depends on one operator, and so
        // one service, listing them in turn.
        grantRights(admin(), u"maker"_s, 3, Rights::Change);
        grantRights(admin(), u"maker"_s, 4, Rights::Change);
        transaction.commit();
    }
    // Both charts have the same shape, a parent and one account under it, imported in one go each.
    // That brings the two sets to equal chart versions with different contents.
    ASSERT_EQ(importChartCsv(admin(), 3, "3001,现金,\n300101,库存现金,3001\n").imported, 2);
    ASSERT_EQ(importChartCsv(admin(), 4, "4001,存放同业,\n400101,活期存放,4001\n").imported, 2);
    // One added entry per set keeps the entries versions equal too, while account and type differ:
    // type 1 on the lower account of set 3, type 2 on the upper one of set 4.
    for (const auto& [fundId, code, type] :
         {std::tuple{3, u"300101"_s, u"1"_s}, std::tuple{4, u"4001"_s, u"2"_s}}) {
        const CallOutcome outcome = call(u"maker"_s, Add, changeParams(fundId, code, type, u"0"_s));
        ASSERT_EQ(outcome.code, 0) << outcome.error.toStdString();
    }
    const QString versions = u"SELECT chart_version, entries_version FROM qe_account_set WHERE id = ?"_s;
    auto versionsOf = [&](int fundId) {
        QSqlQuery query = admin().run(versions, {fundId});
        EXPECT_TRUE(query.next());
        return std::pair(query.value(0).toLongLong(), query.value(1).toLongLong());
    };
    // Stops the test if the versions differ, since a list kept by version alone, without regard to
    // the set, would then pass the checks below unnoticed.
    ASSERT_EQ(versionsOf(3), versionsOf(4)) << "the case this test is about";

    // In each set the account with the entry shows maker and the other shows dashes, so a mix-up
    // of charts or of entries would change the text.
    const QStringList set3 = {u"3001|0|0|1|-|-"_s, u"300101|1|1|2|maker|-"_s};
    const QStringList set4 = {u"4001|0|1|2|maker|-"_s, u"400101|0|0|1|-|-"_s};
    EXPECT_EQ(listRows(u"maker"_s, 3, false), set3);
    EXPECT_EQ(listRows(u"maker"_s, 4, false), set4);
    // Going back matters as well: the list of set 4 was the last one read, and it must not be
    // given out for set 3.
    EXPECT_EQ(listRows(u"maker"_s, 3, false), set3);
}

} // namespace
