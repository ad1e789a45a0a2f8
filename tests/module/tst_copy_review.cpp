// The review of the two copies on a small chart: the walk from one difference to the next on
// either tab, the marks of the changes-only view, and the count the status tells.
#include "account_settings/CopyReview.h"
#include "tests/platform/core/CorePrinters.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The two switches become the columns XZTMP and XSTMP; where the tables below leave them out, they
// are false.
struct Account {
    QString code;
    QString parent; // empty at the top: NULL
    bool available = false;
    bool shown = false;
};

//   1001
//   1002
//     100201
//       10020101    changed: "可用头寸" on in the unverified copy
//       10020102
//     100202        removed: only the verified copy holds it
//   2001
//     200101
//     200102        added: only the unverified copy holds it
const std::vector<Account> Verified = {
    {u"1001"_s, {}},
    {u"1002"_s, {}},
    {u"100201"_s, u"1002"_s},
    {u"10020101"_s, u"100201"_s},
    {u"10020102"_s, u"100201"_s},
    {u"100202"_s, u"1002"_s},
    {u"2001"_s, {}},
    {u"200101"_s, u"2001"_s},
};
// Differs from Verified at 10020101, 100202 and 200102. Codes are ordered as text, not as numbers:
// 10020101 comes before 100202, since its sixth character is 1 against 2.
const std::vector<Account> Unverified = {
    {u"1001"_s, {}},
    {u"1002"_s, {}},
    {u"100201"_s, u"1002"_s},
    {u"10020101"_s, u"100201"_s, true, true},
    {u"10020102"_s, u"100201"_s},
    {u"2001"_s, {}},
    {u"200101"_s, u"2001"_s},
    {u"200102"_s, u"2001"_s},
};

FieldDef field(const QString& name, AdoType type)
{
    return nullableField(name, type, type == AdoType::VarWChar ? 20 : 1);
}

// A copy as a load leaves it: the host's columns, the working switches and B_DiffView.
RecordsetPtr copyOf(const std::vector<Account>& accounts)
{
    // The order of the appended fields matters: the rows are filled by index 0 to 4, and a test
    // sets B_DiffView as index 5. B_DiffView gets no value here, so no row starts out marked.
    RecordsetPtr rows = Recordset::create();
    rows->appendField(field(u"VC_CODE"_s, AdoType::VarWChar));
    rows->appendField(field(u"VC_Name"_s, AdoType::VarWChar));
    rows->appendField(field(u"vc_parent"_s, AdoType::VarWChar));
    rows->appendField(field(u"XZTMP"_s, AdoType::Boolean));
    rows->appendField(field(u"XSTMP"_s, AdoType::Boolean));
    rows->appendField(field(u"B_DiffView"_s, AdoType::Boolean));
    rows->open();
    for (const Account& a : accounts) {
        rows->addNew();
        rows->setValues({{0, Variant(a.code)},
                         {1, Variant(u"科目"_s + a.code)},
                         {2, a.parent.isEmpty() ? Variant() : Variant(a.parent)},
                         {3, Variant(a.available)},
                         {4, Variant(a.shown)}});
    }
    return rows;
}

QStringList marked(const Recordset& rows)
{
    // Filtering and moving happen on a clone, so the filter and the current row of the copy under
    // test are left alone. The codes come back in the order of the rows.
    const RecordsetPtr view = rows.clone(true);
    view->setFilter(u"B_DiffView=true"_s);
    QStringList codes;
    for (view->moveFirst(); !view->eof(); view->moveNext())
        codes << view->value(view->requireField(u"vc_code")).toString();
    return codes;
}

class CopyReviewTest : public testing::Test {
protected:
    RecordsetPtr verified = copyOf(Verified);
    RecordsetPtr unverified = copyOf(Unverified);
    // Holds plain pointers to the two copies, so it must stay declared after them: members are
    // initialised in this order and destroyed in reverse.
    CopyReview review{verified.get(), unverified.get()};
};

TEST_F(CopyReviewTest, EachTabWalksTheDifferencesItHoldsInCodeOrderWrappingAtTheEnds)
{
    struct Case {
        const char* name;
        TAccountTable table;
        // This need not be an account that differs, nor one that exists: "9" and "0" merely give a
        // place in the text order.
        QString current;
        bool forward;
        QString expected;
    };
    // The verified tab holds the differences 10020101 and 100202, the unverified one 10020101 and
    // 200102. As text, 2001 sorts after 10020101 and before 200102, so a step back from it lands
    // on 10020101.
    const Case cases[] = {
        {"forward from an account that does not differ", TAccountTable::Verified, u"1001"_s, true,
         u"10020101"_s},
        {"forward from a difference", TAccountTable::Verified, u"10020101"_s, true, u"100202"_s},
        {"forward past the last wraps", TAccountTable::Verified, u"100202"_s, true, u"10020101"_s},
        {"back from a difference", TAccountTable::Verified, u"100202"_s, false, u"10020101"_s},
        {"back past the first wraps", TAccountTable::Verified, u"10020101"_s, false, u"100202"_s},
        {"the unverified tab goes to the added account", TAccountTable::Unverified, u"10020101"_s, true,
         u"200102"_s},
        {"and never to the removed one", TAccountTable::Unverified, u"200102"_s, false, u"10020101"_s},
        {"back from between two", TAccountTable::Unverified, u"2001"_s, false, u"10020101"_s},
        {"forward from beyond every code", TAccountTable::Unverified, u"9"_s, true, u"10020101"_s},
        {"back from before every code", TAccountTable::Unverified, u"0"_s, false, u"200102"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(review.nextDifference(c.table, c.current, c.forward), c.expected) << c.name;

    // A copy compared with itself has no differences; the walk then gives nullopt, not the account
    // it started from.
    const CopyReview same(verified.get(), verified.get());
    for (const TAccountTable table : AccountTables) {
        EXPECT_EQ(same.nextDifference(table, u"1002"_s, true), std::nullopt);
        EXPECT_EQ(same.nextDifference(table, u"1002"_s, false), std::nullopt);
    }
}

TEST_F(CopyReviewTest, TheChangesOnlyMarksAreTheDifferencesATabHoldsAndTheirAncestors)
{
    // Marks of an earlier load go.
    for (const RecordsetPtr& rows : {verified, unverified}) {
        // Marks 1001, which neither differs nor has a differing descendant, so markChanges has to
        // clear old marks and not just add new ones.
        rows->moveFirst();
        rows->setValues({{5, Variant(true)}});
        ASSERT_EQ(marked(*rows), QStringList{u"1001"_s});
    }
    review.markChanges(*verified, TAccountTable::Verified);
    review.markChanges(*unverified, TAccountTable::Unverified);
    // Ancestors come in by walking up: 10020101 brings 100201 and 1002. 2001 is marked on the
    // unverified side only, because this copy does not hold 200102.
    EXPECT_EQ(marked(*verified), (QStringList{u"1002"_s, u"100201"_s, u"10020101"_s, u"100202"_s}));
    EXPECT_EQ(marked(*unverified),
              (QStringList{u"1002"_s, u"100201"_s, u"10020101"_s, u"2001"_s, u"200102"_s}));

    // A loop of parents in the data ends the walk up.
    const RecordsetPtr loop = copyOf({{u"A"_s, u"B"_s, true}, {u"B"_s, u"A"_s}, {u"C"_s, {}}});
    // Differs from the other copy only in the first switch of A. The walk goes from A to its
    // parent B, whose parent is A again, and must end there; C stays unmarked.
    const RecordsetPtr other = copyOf({{u"A"_s, u"B"_s}, {u"B"_s, u"A"_s}, {u"C"_s, {}}});
    CopyReview(other.get(), loop.get()).markChanges(*loop, TAccountTable::Unverified);
    EXPECT_EQ(marked(*loop), (QStringList{u"A"_s, u"B"_s}));
}

TEST_F(CopyReviewTest, TheCountNeedsBothCopiesTheListDoesNot)
{
    struct Case {
        const char* name;
        const Recordset* verified;
        const Recordset* unverified;
        std::size_t differences;
        int counted;
    };
    // With one copy missing, each account of the other is listed as a difference, 8 in either
    // case, yet the count stays 0: it is given only when there are two sides to compare.
    const Case cases[] = {
        {"both copies", verified.get(), unverified.get(), 3, 3},
        {"no verified copy", nullptr, unverified.get(), Unverified.size(), 0},
        {"no unverified copy", verified.get(), nullptr, Verified.size(), 0},
        {"neither", nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        const CopyReview one(c.verified, c.unverified);
        EXPECT_EQ(one.differences().size(), c.differences) << c.name;
        EXPECT_EQ(one.differingAccounts(), c.counted) << c.name;
    }
    // Without arguments it behaves like a review of two null copies.
    EXPECT_TRUE(CopyReview().differences().empty());
    EXPECT_EQ(CopyReview().differingAccounts(), 0);
}

} // namespace
