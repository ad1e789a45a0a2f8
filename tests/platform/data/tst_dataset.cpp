/*
 * Runs TADODataSet over a small account chart and checks the cursor, filter, sort, Locate, edits,
 * appends, deletes and the signals a TDataSource passes on. A test acts on the dataset, then
 * compares the visible codes, the record number, the recordset underneath or the logged signals.
 * The dataset and its recordset share one cursor, so a value read from the recordset belongs to
 * the row the dataset stands on. Tables of cases mostly reuse one dataset, so a case must either
 * reset what it changed or be meant to follow the one before it. The scope guards are tried with
 * nesting, exceptions and a dataset destroyed inside them.
 */
#include "AccountChart.h"
#include "DataSourceLog.h"
#include "data/DataErrors.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "tests/platform/core/CorePrinters.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using chart::codes;
using chart::currentCode;

namespace {

// GoogleTest builds a new fixture object for each test, so a filter, sort or open edit left by one
// test can't reach the next.
class DataSetTest : public ::testing::Test {
protected:
    // The source is attached before the recordset arrives, so the signals of opening are over when
    // a test body starts, and spies or logs created there begin empty.
    DataSetTest()
    {
        // Error messages start with this object name, and LocateRefusesBadKeys compares it:
        // "FDataSet_yfh: Field 'vc_nope' not found".
        dataSet.setObjectName(u"FDataSet_yfh"_s);
        source.setObjectName(u"dsData"_s);
        source.SetDataSet(&dataSet);
        dataSet.SetRecordset(chart::accounts());
    }

    // Looks the field up on every call instead of keeping the pointer, because closing the dataset
    // drops its fields. An unknown name throws EDatabaseError.
    TField* field(QStringView name) { return dataSet.FieldByName(name); }

    TADODataSet dataSet;
    // Declared after the dataset and therefore destroyed before it, so the source goes while its
    // dataset still exists.
    TDataSource source;
};

TEST_F(DataSetTest, OpensOnTheFirstRecordAndCloses)
{
    EXPECT_TRUE(dataSet.Active());
    EXPECT_EQ(dataSet.State(), dsBrowse);
    EXPECT_EQ(dataSet.RecordCount(), 7);
    // Record numbers start at 1, and 0 means there is no current record. Field indexes start at 0,
    // so Fields(3) below is the fourth column.
    EXPECT_EQ(dataSet.RecNo(), 1);
    EXPECT_TRUE(dataSet.Bof());
    EXPECT_FALSE(dataSet.Eof());
    EXPECT_EQ(dataSet.FieldCount(), 7);
    EXPECT_EQ(dataSet.Fields(3)->FieldName(), u"L_Level"_s);

    // After Close the counters read 0 instead of throwing, while moving and editing do throw.
    dataSet.Close();
    EXPECT_EQ(dataSet.State(), dsInactive);
    EXPECT_EQ(dataSet.FieldCount(), 0);
    EXPECT_EQ(dataSet.RecordCount(), 0);
    EXPECT_EQ(dataSet.RecNo(), 0);
    EXPECT_TRUE(dataSet.IsEmpty());
    EXPECT_THROW(dataSet.Next(), EDatabaseError);
    EXPECT_THROW(dataSet.Edit(), EDatabaseError);

    // The recordset is kept over Close, so activating again needs no SetRecordset and starts on
    // the first record.
    dataSet.SetActive(true);
    EXPECT_EQ(currentCode(dataSet), u"1001"_s);
}

// Reaching the first record with Prior does not set Bof; only First, or a further Prior that can't
// move, does. A backwards loop on Bof depends on this to handle record 1 before it stops. Last, by
// contrast, sets Eof at once.
TEST_F(DataSetTest, MovesWithBofAndEofAsTheWalksExpect)
{
    struct Step {
        const char* name;
        std::function<void(TDataSet&)> move;
        int recNo;
        bool bof;
        bool eof;
    };
    // The steps form one walk, each starting where the one before ended, so their order matters:
    // 1, 2, 7, 7, 6, 2, 1, 1, 1.
    const Step steps[] = {
        {"next from the first", &TDataSet::Next, 2, false, false},
        {"last", &TDataSet::Last, 7, false, true},
        {"next past the last stays", &TDataSet::Next, 7, false, true},
        {"prior", &TDataSet::Prior, 6, false, false},
        {"record number", [](TDataSet& ds) { ds.SetRecNo(2); }, 2, false, false},
        {"prior to the first", &TDataSet::Prior, 1, false, false},
        {"prior before the first stays", &TDataSet::Prior, 1, true, false},
        {"first", &TDataSet::First, 1, true, false},
    };
    for (const Step& step : steps) {
        step.move(dataSet);
        EXPECT_EQ(dataSet.RecNo(), step.recNo) << step.name;
        EXPECT_EQ(dataSet.Bof(), step.bof) << step.name;
        EXPECT_EQ(dataSet.Eof(), step.eof) << step.name;
    }
    // The valid range is 1 to RecordCount(), here 7. A refused number leaves the cursor on record
    // 1.
    EXPECT_THROW(dataSet.SetRecNo(0), EDatabaseError);
    EXPECT_THROW(dataSet.SetRecNo(8), EDatabaseError);
    EXPECT_EQ(dataSet.RecNo(), 1);
}

// An open dataset without rows stands at both ends at once, whichever move is made, so loops on
// Bof or Eof end before their first pass.
TEST(DataSet, EmptyDataSetHasBothEndsAndNoValues)
{
    TADODataSet dataSet;
    dataSet.SetRecordset(chart::recordset({}));
    // The four methods share one signature, which lets the braced list deduce a single member
    // pointer type.
    for (auto move : {&TDataSet::First, &TDataSet::Next, &TDataSet::Prior, &TDataSet::Last}) {
        (dataSet.*move)();
        EXPECT_TRUE(dataSet.Bof());
        EXPECT_TRUE(dataSet.Eof());
        EXPECT_EQ(dataSet.RecNo(), 0);
    }
    // The fields exist even without a record: they read as NULL and convert to 0. Edit and Delete
    // need a record and throw, while Locate just reports false.
    EXPECT_TRUE(dataSet.FieldByName(u"vc_code")->IsNull());
    EXPECT_EQ(dataSet.FieldByName(u"L_Level")->AsInteger(), 0);
    EXPECT_THROW(dataSet.Edit(), EDatabaseError);
    EXPECT_THROW(dataSet.Delete(), EDatabaseError);
    EXPECT_FALSE(dataSet.Locate(u"vc_code"_s, u"1001"_s, {}));
}

// RecNo counts positions in the filtered and sorted view, not rows of the recordset. With
// L_Level=1 sorted by name, 100201 is record 1 although it is the third row of the chart.
TEST_F(DataSetTest, NumbersRecordsInTheVisibleOrder)
{
    struct Case {
        const char* name;
        QString filter;
        QString sort;
        QString visible;
    };
    const Case cases[] = {
        {"no filter, insertion order", u""_s, u""_s, chart::allCodes},
        {"tree filter", u"B_Visible=true"_s, u""_s, u"1001,1002,100201,100202,1012"_s},
        {"children of one parent", u"vc_parent='100201'"_s, u""_s, u"10020101,10020102"_s},
        {"descending codes", u""_s, u"vc_code DESC"_s, u"1012,100202,10020102,10020101,100201,1002,1001"_s},
        {"filter and sort", u"L_Level=1"_s, u"VC_NAME"_s, u"100201,100202"_s},
        {"filter matching nothing", u"L_Level=9"_s, u""_s, u""_s},
    };
    // Filter, switch and sort are all set for every case, so nothing of the case before remains in
    // force.
    for (const Case& c : cases) {
        dataSet.SetFilter(c.filter);
        dataSet.SetFiltered(!c.filter.isEmpty());
        dataSet.SetSort(c.sort);
        EXPECT_EQ(codes(dataSet), c.visible) << c.name;
        // Skipping empty parts gives an empty list when no row is expected; otherwise split would
        // return one empty code and the loop would ask for record 1 of an empty view.
        const QStringList visible = c.visible.split(u',', Qt::SkipEmptyParts);
        // Counting down leaves the cursor on record 1, which the check after the loop relies on;
        // with no rows it stays at 0.
        for (int recNo = visible.size(); recNo >= 1; --recNo) {
            dataSet.SetRecNo(recNo);
            EXPECT_EQ(currentCode(dataSet), visible[recNo - 1]) << c.name << " RecNo " << recNo;
        }
        EXPECT_EQ(dataSet.RecNo(), visible.isEmpty() ? 0 : 1) << c.name;
    }
}

// The dataset stores the filter text itself and hands it to the recordset only while Filtered is
// on. Switching off clears the recordset's filter but keeps the text, so it can be switched on
// again without setting it anew.
TEST_F(DataSetTest, FilterReachesTheRecordsetOnlyWhileFiltered)
{
    const RecordsetPtr rs = dataSet.Recordset();
    dataSet.SetFilter(u"L_Level=0"_s);
    EXPECT_EQ(rs->filter(), u""_s);
    EXPECT_EQ(dataSet.RecordCount(), 7);

    dataSet.SetFiltered(true);
    EXPECT_EQ(rs->filter(), u"L_Level=0"_s);
    EXPECT_EQ(codes(dataSet), u"1001,1002,1012"_s);

    // While Filtered is on, a new text goes straight to the recordset and the count follows: two
    // rows have level 1.
    dataSet.SetFilter(u"L_Level=1"_s);
    EXPECT_EQ(rs->filter(), u"L_Level=1"_s);
    EXPECT_EQ(dataSet.RecordCount(), 2);

    dataSet.SetFiltered(false);
    EXPECT_EQ(rs->filter(), u""_s);
    EXPECT_EQ(dataSet.Filter(), u"L_Level=1"_s);
    EXPECT_EQ(dataSet.RecordCount(), 7);
}

// A filter is checked before anything gives way to it: after a refused text the old text, the
// recordset's filter, the cursor and the row count are as they were, and no signal was sent.
TEST_F(DataSetTest, BadFilterChangesNothing)
{
    dataSet.SetFilter(u"B_Visible=true"_s);
    dataSet.SetFiltered(true);
    dataSet.SetRecNo(3);
    DataSourceLog log(source);
    // One text names an unknown field and the other is malformed; both must end in the same
    // exception type.
    for (const QString& bad : {u"vc_nope='1'"_s, u"vc_code = = '1'"_s}) {
        EXPECT_THROW(dataSet.SetFilter(bad), EFilterError) << bad.toStdString();
        EXPECT_EQ(dataSet.Filter(), u"B_Visible=true"_s);
        EXPECT_EQ(dataSet.Recordset()->filter(), u"B_Visible=true"_s);
        EXPECT_EQ(dataSet.RecNo(), 3);
        EXPECT_EQ(dataSet.RecordCount(), 5);
    }
    EXPECT_EQ(log.take(), u""_s);

    // Stored while off, refused when switched on.
    dataSet.SetFiltered(false);
    dataSet.SetFilter(u"vc_nope='1'"_s);
    EXPECT_THROW(dataSet.SetFiltered(true), EFilterError);
    // The flag goes back to false, so a caller that catches the error keeps the full, unfiltered
    // view.
    EXPECT_FALSE(dataSet.Filtered());
    EXPECT_EQ(dataSet.RecordCount(), 7);
}

// Locate searches the whole view from its first row, not onward from the cursor, and moves only on
// a match.
TEST_F(DataSetTest, LocatesInTheVisibleOrder)
{
    struct Case {
        const char* name;
        QString fields;
        // One value for one field, or an array with one value per field in the order of the names.
        // An array of one element also serves a single field.
        Variant values;
        TLocateOptions options;
        QString found; // empty: not found, the cursor stays
    };
    // Several rows can match, and the first in view order wins: the prefix 10020 fits 100201,
    // 10020101, 10020102 and 100202, so 100201 is found. With two keys both must match: parent
    // 1002 and leaf 1 pass over 100201, which is no leaf, and reach 100202.
    const Case cases[] = {
        {"one key", u"vc_code"_s, u"100202"_s, {}, u"100202"_s},
        {"names ignore case", u"VC_Code"_s, u"1012"_s, {}, u"1012"_s},
        {"exact text differs in case", u"VC_NAME"_s, u"bank of china"_s, {}, u""_s},
        {"case-insensitive", u"VC_NAME"_s, u"bank of china"_s, loCaseInsensitive, u"100201"_s},
        {"Chinese text", u"VC_NAME"_s, u"银行存款"_s, loCaseInsensitive, u"100202"_s},
        {"exact needs the whole text", u"vc_code"_s, u"10020"_s, {}, u""_s},
        {"partial key, first in order", u"vc_code"_s, u"10020"_s, loPartialKey, u"100201"_s},
        {"partial and case", u"VC_NAME"_s, u"BANK"_s, loPartialKey | loCaseInsensitive, u"1002"_s},
        {"several keys", u"vc_parent;L_Leaf"_s, Variant::array({u"1002"_s, 1}), {}, u"100202"_s},
        {"several keys, blanks",
         u"vc_parent ; L_Level"_s,
         Variant::array({u"100201"_s, 2}),
         {},
         u"10020101"_s},
        {"number given as text", u"L_Level"_s, u"2"_s, {}, u"10020101"_s},
        {"Null matches NULL", u"vc_parent"_s, Variant(), {}, u"1001"_s},
        {"Null inside several keys", u"vc_parent;L_Leaf"_s, Variant::array({Variant(), 0}), {}, u"1002"_s},
        {"one key as a one-element array", u"vc_code"_s, Variant::array({u"1012"_s}), {}, u"1012"_s},
        {"not found", u"vc_code"_s, u"9999"_s, loCaseInsensitive, u""_s},
        {"a number that is no level", u"L_Level"_s, u"x"_s, {}, u""_s},
    };
    for (const Case& c : cases) {
        // Every case starts on record 2, code 1002, so a miss shows as 1002 still being current.
        // The NULL parent case finds record 1, which lies before the start.
        dataSet.SetRecNo(2);
        const bool found = dataSet.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, !c.found.isEmpty()) << c.name;
        // Where 1002 is itself the expected row, the cursor proves nothing, and the return value
        // checked above decides.
        EXPECT_EQ(currentCode(dataSet), c.found.isEmpty() ? u"1002"_s : c.found) << c.name;
    }

    // In descending order 100202 comes before 100201, so the same partial key now finds a
    // different row.
    dataSet.SetSort(u"vc_code DESC"_s);
    EXPECT_TRUE(dataSet.Locate(u"vc_code"_s, u"10020"_s, loPartialKey));
    EXPECT_EQ(currentCode(dataSet), u"100202"_s) << "first in the sorted order, not 100201";

    dataSet.SetFilter(u"B_Visible=true"_s);
    dataSet.SetFiltered(true);
    EXPECT_FALSE(dataSet.Locate(u"vc_code"_s, u"10020101"_s, {})) << "hidden by the filter";
}

// Keys are checked before the search: an unknown name or a wrong number of values throws and
// leaves the cursor alone, while a value that is merely absent makes Locate return false.
TEST_F(DataSetTest, LocateRefusesBadKeys)
{
    struct Case {
        const char* name;
        QString fields;
        Variant values;
        // Only a part of the message, since it is compared with contains().
        QString message;
    };
    const Case cases[] = {
        {"unknown field", u"vc_code;vc_nope"_s, Variant::array({1, 2}),
         u"FDataSet_yfh: Field 'vc_nope' not found"_s},
        {"too few values", u"vc_code;L_Level"_s, u"1001"_s, u"needs 2 key values, not 1"_s},
        {"too many values", u"vc_code"_s, Variant::array({1, 2}), u"needs 1 key values, not 2"_s},
    };
    for (const Case& c : cases) {
        // A plain try block instead of EXPECT_THROW, because the message has to be read too.
        // ADD_FAILURE runs only if Locate returns.
        try {
            dataSet.Locate(c.fields, c.values, {});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EDatabaseError& error) {
            EXPECT_TRUE(error.message().contains(c.message)) << c.name << ": " << error.what();
        }
        EXPECT_EQ(dataSet.RecNo(), 1) << c.name;
    }
}

// Rows are tested against the filter when it is set, not at each Post, so an edit can't pull a row
// out from under a running walk.
TEST_F(DataSetTest, EditsUnderAFilterStayUntilItIsApplied)
{
    // How the account frame shows the children of 100201: the filter selects them, each is
    // edited and posted while the walk goes on over the same selection.
    dataSet.SetFilter(u"vc_parent='100201'"_s);
    dataSet.SetFiltered(true);
    // The loop has no First() before it: switching the filter on has already put the cursor on the
    // first match.
    while (!dataSet.Eof()) {
        dataSet.Edit();
        field(u"B_Visible")->SetAsBoolean(true);
        dataSet.Post();
        dataSet.Next();
    }
    EXPECT_EQ(dataSet.RecordCount(), 2);

    // The new text tests every row again. The two children made visible above now pass, so all
    // seven codes show.
    dataSet.SetFilter(u"B_Visible=true"_s);
    EXPECT_EQ(codes(dataSet), chart::allCodes);

    // Hiding a row keeps it in the view until the filter is set again, the same text too.
    ASSERT_TRUE(dataSet.Locate(u"vc_code"_s, u"10020101"_s, {}));
    dataSet.Edit();
    field(u"B_Visible")->SetAsBoolean(false);
    dataSet.Post();
    EXPECT_EQ(dataSet.RecordCount(), 7);
    EXPECT_EQ(currentCode(dataSet), u"10020101"_s);
    EXPECT_FALSE(field(u"B_Visible")->AsBoolean());
    // An early return for equal text would leave the hidden 10020101 in the view; setting the text
    // again is how a caller refreshes it.
    dataSet.SetFilter(dataSet.Filter());
    EXPECT_EQ(codes(dataSet), u"1001,1002,100201,10020102,100202,1012"_s);
}

// Fields read and write a buffer between Edit and Post, while the recordset keeps the old value
// until Post. Writing outside an edit throws.
TEST_F(DataSetTest, EditBuffersUntilPostAndCancelDropsIt)
{
    const RecordsetPtr rs = dataSet.Recordset();
    dataSet.SetRecNo(2);
    EXPECT_THROW(field(u"VC_NAME")->SetAsString(u"x"_s), EDatabaseError) << "not in edit mode";

    dataSet.Edit();
    EXPECT_EQ(dataSet.State(), dsEdit);
    field(u"VC_NAME")->SetAsString(u"Deposits"_s);
    // The text is converted to the column's type as it is written, so it reads back as the integer
    // 1 before Post.
    field(u"L_Leaf")->SetAsString(u"1"_s);
    EXPECT_EQ(field(u"VC_NAME")->AsString(), u"Deposits"_s);
    EXPECT_EQ(field(u"L_Leaf")->AsInteger(), 1);
    // Column 1 of the recordset's current row. SetRecNo moved the shared cursor, so this is the
    // second account.
    EXPECT_EQ(rs->value(1), Variant(u"Bank deposits"_s)) << "nothing written before Post";
    dataSet.Cancel();
    EXPECT_EQ(dataSet.State(), dsBrowse);
    EXPECT_EQ(field(u"VC_NAME")->AsString(), u"Bank deposits"_s);

    dataSet.Edit();
    field(u"VC_NAME")->SetAsString(u"Deposits"_s);
    dataSet.Post();
    EXPECT_EQ(rs->value(1), Variant(u"Deposits"_s));

    // A value that does not convert is refused at once.
    dataSet.Edit();
    EXPECT_THROW(field(u"L_Level")->SetAsString(u"abc"_s), EVariantError);
    // The refused write leaves the buffered value as it was and the edit open, hence the Cancel
    // below.
    EXPECT_EQ(field(u"L_Level")->AsInteger(), 0);
    dataSet.Cancel();
}

// A Post that fails on one column writes none of them. The valid name is set first, so a column by
// column write would leave "Changed" in the recordset, and the check of column 1 would catch it.
TEST_F(DataSetTest, PostIsAllOrNothing)
{
    const RecordsetPtr rs = dataSet.Recordset();
    dataSet.Edit();
    field(u"VC_NAME")->SetAsString(u"Changed"_s);
    // 2 to the power of 40 is 1099511627776, beyond 32 bits. The field takes it into the buffer,
    // and the error comes only from Post.
    field(u"L_Level")->SetValue(Variant(std::int64_t{1} << 40)); // does not fit the column
    EXPECT_ANY_THROW(dataSet.Post());
    EXPECT_EQ(dataSet.State(), dsEdit) << "the edit stays open";
    EXPECT_EQ(field(u"VC_NAME")->AsString(), u"Changed"_s);
    EXPECT_EQ(rs->value(1), Variant(u"Cash on hand"_s));
    EXPECT_EQ(rs->value(3), Variant(0));

    // The same edit goes on: only the bad value is replaced, and the name still waiting in the
    // buffer is posted with it.
    field(u"L_Level")->SetAsInteger(4);
    dataSet.Post();
    EXPECT_EQ(rs->value(1), Variant(u"Changed"_s));
    EXPECT_EQ(rs->value(3), Variant(4));
}

// Leaving an edited record by a move, a search, or a change of filter or sort posts it, so the new
// name must still be there when the row is found again.
TEST_F(DataSetTest, MovingWhileEditingPostsFirst)
{
    struct Case {
        const char* name;
        std::function<void(TADODataSet&)> move;
    };
    const Case cases[] = {
        {"next", [](TADODataSet& ds) { ds.Next(); }},
        {"record number", [](TADODataSet& ds) { ds.SetRecNo(5); }},
        {"locate", [](TADODataSet& ds) { ds.Locate(u"vc_code"_s, u"1012"_s, {}); }},
        {"filter", [](TADODataSet& ds) { ds.SetFiltered(!ds.Filtered()); }},
        {"sort", [](TADODataSet& ds) { ds.SetSort(u"vc_name"_s); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        dataSet.SetSort({});
        ASSERT_TRUE(dataSet.Locate(u"vc_code"_s, u"1002"_s, {}));
        dataSet.Edit();
        // Each round writes a different name, "name 1", "name 2" and so on, so a value left by an
        // earlier round can't pass for this one.
        const QString name = u"name %1"_s.arg(++round);
        field(u"VC_NAME")->SetAsString(name);
        c.move(dataSet);
        EXPECT_EQ(dataSet.State(), dsBrowse) << c.name;
        ASSERT_TRUE(dataSet.Locate(u"vc_code"_s, u"1002"_s, {})) << c.name;
        EXPECT_EQ(field(u"VC_NAME")->AsString(), name) << c.name;
    }
}

// The refusal comes from Edit, Append and Delete themselves, not from a later Post, so the dataset
// never leaves browse state.
TEST(DataSet, ReadOnlyCloneRefusesChanges)
{
    TADODataSet dataSet;
    dataSet.SetRecordset(chart::accounts()->clone(true));
    EXPECT_THROW(dataSet.Edit(), EDatabaseError);
    EXPECT_THROW(dataSet.Append(), EDatabaseError);
    EXPECT_THROW(dataSet.Delete(), EDatabaseError);
    EXPECT_EQ(dataSet.State(), dsBrowse);
    EXPECT_EQ(dataSet.RecordCount(), 7);
}

// A new record has no number until it is posted, so RecNo is 0; then it joins the end of the view.
// The filter shows 1001, 1002 and 1012, which makes the new one record 4.
TEST_F(DataSetTest, AppendPostsANewLastRecord)
{
    dataSet.SetFilter(u"L_Level=0"_s);
    dataSet.SetFiltered(true);
    dataSet.SetRecNo(2);
    dataSet.Append();
    EXPECT_EQ(dataSet.State(), dsInsert);
    EXPECT_EQ(dataSet.RecNo(), 0);
    EXPECT_TRUE(field(u"vc_code")->IsNull());
    field(u"vc_code")->SetAsString(u"2001"_s);
    field(u"L_Level")->SetAsInteger(3); // fails the filter, and still joins the view
    dataSet.Post();
    EXPECT_EQ(dataSet.State(), dsBrowse);
    EXPECT_EQ(dataSet.RecordCount(), 4);
    EXPECT_EQ(dataSet.RecNo(), 4);
    EXPECT_EQ(currentCode(dataSet), u"2001"_s);
    EXPECT_TRUE(field(u"VC_NAME")->IsNull());

    // An untouched new record is dropped when the cursor moves.
    dataSet.Append();
    // Moving posts a changed record, but here no field was set and there is nothing to post.
    dataSet.First();
    EXPECT_EQ(dataSet.RecordCount(), 4);

    // A new record that does not post leaves no row behind.
    dataSet.SetRecNo(2);
    dataSet.Append();
    field(u"vc_code")->SetAsString(u"2002"_s);
    field(u"L_Level")->SetValue(Variant(std::int64_t{1} << 40));
    EXPECT_ANY_THROW(dataSet.Post());
    EXPECT_EQ(dataSet.State(), dsInsert);
    dataSet.Cancel();
    EXPECT_EQ(dataSet.RecordCount(), 4);
    // A clone doesn't take over the filter, so it counts all rows: the seven of the chart and
    // 2001. A row left by the failed Post would make nine.
    EXPECT_EQ(dataSet.Recordset()->clone()->recordCount(), 8);
    // Cancel goes back to the record that was current before Append, here record 2.
    EXPECT_EQ(currentCode(dataSet), u"1002"_s);
}

// After a delete the cursor keeps its number and so stands on the following record; when the last
// one goes, it steps back. Neither sets Bof or Eof while rows remain, so a walk that deletes can
// go on.
TEST_F(DataSetTest, DeleteLeavesTheCursorOnTheFollowingOrLastRecord)
{
    struct Case {
        const char* name;
        int recNo;
        QString current;
        QString remaining;
    };
    const Case cases[] = {
        {"middle", 3, u"10020101"_s, u"1001,1002,10020101,10020102,100202,1012"_s},
        {"first", 1, u"1002"_s, u"1002,100201,10020101,10020102,100202,1012"_s},
        {"last", 7, u"100202"_s, u"1001,1002,100201,10020101,10020102,100202"_s},
    };
    for (const Case& c : cases) {
        dataSet.SetRecordset(chart::accounts());
        dataSet.SetRecNo(c.recNo);
        dataSet.Delete();
        EXPECT_EQ(currentCode(dataSet), c.current) << c.name;
        EXPECT_EQ(codes(dataSet), c.remaining) << c.name;
        EXPECT_FALSE(dataSet.Bof() || dataSet.Eof()) << c.name;
    }

    // Deleting the only visible row empties the view, though the recordset still holds rows the
    // filter hides.
    dataSet.SetFilter(u"vc_code='1001'"_s);
    dataSet.SetFiltered(true);
    dataSet.Delete();
    EXPECT_TRUE(dataSet.IsEmpty());
    EXPECT_TRUE(dataSet.Bof() && dataSet.Eof());
}

// Deleting during a backwards walk lands on the following record, which was already tested, so the
// predicate can see one record twice and must give the same answer. For the leaves, deleting 1002
// leads to 10020101 again, and Prior then goes on to 1001.
TEST_F(DataSetTest, BackwardsDeleteWalkKeepsExactlyThePassingRecords)
{
    // The list filter's walk: from the last record back, delete the records that fail.
    struct Case {
        const char* name;
        std::function<bool(TDataSet&)> passes;
        QString remaining;
    };
    const Case cases[] = {
        {"every record passes", [](TDataSet&) { return true; }, chart::allCodes},
        {"none passes", [](TDataSet&) { return false; }, u""_s},
        {"codes under 1002", [](TDataSet& ds) { return currentCode(ds).startsWith(u"1002"); },
         u"1002,100201,10020101,10020102,100202"_s},
        {"leaves", [](TDataSet& ds) { return ds.FieldByName(u"L_Leaf")->AsInteger() == 1; },
         u"1001,10020101,10020102,100202,1012"_s},
        {"only the first", [](TDataSet& ds) { return currentCode(ds) == u"1001"_s; }, u"1001"_s},
        {"only the last", [](TDataSet& ds) { return currentCode(ds) == u"1012"_s; }, u"1012"_s},
    };
    for (const Case& c : cases) {
        dataSet.SetRecordset(chart::accounts());
        // Created after SetRecordset, so the signal for the new recordset is not counted.
        QSignalSpy changed(&source, &TDataSource::dataSetChanged);
        QSignalSpy deleted(&source, &TDataSource::recordDeleted);
        {
            // The inner block ends this scope before the checks, as the single dataset change is
            // sent only when controls are enabled again.
            DisableControlsScope disabled(&dataSet);
            dataSet.Last();
            int steps = 0;
            // Bof ends the walk, either through a Prior that can't move or because the last row
            // was deleted. With all seven passing that takes seven steps: six down to record 1 and
            // one more to set Bof. The limit turns an endless walk into a failed check.
            while (!dataSet.Bof() && ++steps < 100) {
                if (c.passes(dataSet))
                    dataSet.Prior();
                else
                    dataSet.Delete();
            }
            EXPECT_LT(steps, 100) << c.name << ": the walk does not end";
        }
        EXPECT_EQ(codes(dataSet), c.remaining) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
        // The deletes are not announced singly; the one dataset change stands for them all.
        EXPECT_EQ(deleted.count(), 0) << c.name;
        if (!c.remaining.isEmpty()) {
            dataSet.First();
            EXPECT_EQ(currentCode(dataSet), c.remaining.section(u',', 0, 0)) << c.name;
        }
    }
}

// DisableControls counts its calls: signals are held until the matching last EnableControls, and
// then each attached source hears one dataset change instead of everything that happened.
TEST_F(DataSetTest, DisabledControlsHearOneDataSetChangeAtTheEnd)
{
    TDataSource second;
    second.SetDataSet(&dataSet);
    QSignalSpy changed(&source, &TDataSource::dataSetChanged);
    QSignalSpy scrolled(&source, &TDataSource::scrolled);
    QSignalSpy record(&source, &TDataSource::recordChanged);
    QSignalSpy state(&source, &TDataSource::stateChanged);
    QSignalSpy secondChanged(&second, &TDataSource::dataSetChanged);

    dataSet.DisableControls();
    dataSet.DisableControls();
    EXPECT_TRUE(dataSet.ControlsDisabled());
    // With controls enabled, these lines would send scroll, state, record and dataset signals.
    dataSet.Next();
    dataSet.Edit();
    field(u"B_Expand")->SetAsBoolean(true);
    dataSet.Post();
    dataSet.SetFilter(u"B_Visible=true"_s);
    dataSet.SetFiltered(true);
    dataSet.SetSort(u"vc_code DESC"_s);
    dataSet.EnableControls();
    // The first EnableControls only undoes the inner call, so controls stay disabled and nothing
    // has been sent.
    EXPECT_TRUE(dataSet.ControlsDisabled());
    EXPECT_EQ(changed.count() + scrolled.count() + record.count() + state.count(), 0);

    dataSet.EnableControls();
    EXPECT_FALSE(dataSet.ControlsDisabled());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(secondChanged.count(), 1);
    // The state is compared between start and end: browse, edit and browse again counts as no
    // change.
    EXPECT_EQ(scrolled.count() + record.count() + state.count(), 0) << "the state is the same as before";

    // Closed meanwhile: the end also says so.
    DataSourceLog log(source);
    dataSet.DisableControls();
    dataSet.Edit();
    dataSet.Close();
    dataSet.EnableControls();
    // With controls enabled, Close alone sends just "inactive state"; ending the disabled phase
    // adds the dataset change.
    EXPECT_EQ(log.take(), u"inactive state dataset"_s);
}

// Both guards release their count while the exception unwinds, so controls end up enabled and the
// sources hear exactly one change.
TEST_F(DataSetTest, DisableControlsScopeBalancesOnException)
{
    QSignalSpy changed(&source, &TDataSource::dataSetChanged);
    try {
        DisableControlsScope outer(&dataSet);
        DisableControlsScope inner(&dataSet);
        // Accepted here because Filtered is off; the unknown field is noticed only on the next
        // line.
        dataSet.SetFilter(u"vc_nope=1"_s);
        dataSet.SetFiltered(true); // throws
        ADD_FAILURE() << "no error";
    } catch (const EFilterError&) {
    }
    EXPECT_FALSE(dataSet.ControlsDisabled());
    EXPECT_EQ(changed.count(), 1);

    // A null dataset is allowed and makes the scope do nothing.
    DisableControlsScope none(nullptr);
    auto doomed = std::make_unique<TADODataSet>();
    {
        DisableControlsScope scope(doomed.get());
        doomed.reset(); // must not be touched when the scope ends
    }
}

// RecNoScope remembers a record number, not the row itself, and goes back to it when the scope
// ends, also while an exception unwinds.
TEST_F(DataSetTest, RecNoScopeReturnsToTheRecordUnlessItIsGone)
{
    dataSet.SetRecNo(3);
    try {
        const RecNoScope back(dataSet);
        dataSet.Last();
        throw EDatabaseError(u"walk failed"_s);
    } catch (const EDatabaseError&) {
    }
    EXPECT_EQ(dataSet.RecNo(), 3);

    dataSet.SetRecNo(7);
    {
        const RecNoScope back(dataSet);
        dataSet.SetFilter(u"L_Level=1"_s);
        dataSet.SetFiltered(true); // fewer records than 7
    }
    // Only two rows pass the filter, so there is no record 7 to return to, and the cursor stays on
    // 1, where the filter put it.
    EXPECT_EQ(dataSet.RecNo(), 1);

    auto doomed = std::make_unique<TADODataSet>();
    doomed->SetRecordset(chart::accounts());
    {
        // The dataset is destroyed before the scope ends, so the scope must notice that and leave
        // the cursor alone.
        const RecNoScope back(*doomed);
        doomed.reset();
    }
}

// Each change must send its exact signals in this order, as a missing one leaves the display stale
// and an extra one repaints for nothing. Moves that lead nowhere are silent.
TEST_F(DataSetTest, SendsOneNotificationPerChange)
{
    struct Case {
        const char* name;
        std::function<void(TADODataSet&)> change;
        // The log's words in order of arrival; a number in brackets is the record number.
        QString heard;
    };
    const Case cases[] = {
        {"next", [](TADODataSet& ds) { ds.Next(); }, u"scrolled(2)"_s},
        {"first where it is", [](TADODataSet& ds) { ds.First(); }, u""_s},
        {"last", [](TADODataSet& ds) { ds.Last(); }, u"scrolled(7)"_s},
        {"locate", [](TADODataSet& ds) { ds.Locate(u"vc_code"_s, u"1012"_s, {}); }, u"scrolled(7)"_s},
        {"locate missing", [](TADODataSet& ds) { ds.Locate(u"vc_code"_s, u"x"_s, {}); }, u""_s},
        {"edit and post",
         [](TADODataSet& ds) {
             ds.Edit();
             ds.FieldByName(u"VC_NAME")->SetAsString(u"x"_s);
             ds.Post();
         },
         u"state state changed(1)"_s},
        {"edit and cancel unchanged",
         [](TADODataSet& ds) {
             ds.Edit();
             ds.Cancel();
         },
         u"state state"_s},
        {"append and post",
         [](TADODataSet& ds) {
             // No scroll is sent while the new record is open. Post announces the insertion as
             // record 8 and then the move to it.
             ds.Append();
             ds.FieldByName(u"vc_code")->SetAsString(u"3001"_s);
             ds.Post();
         },
         u"state state inserted(8) scrolled(8)"_s},
        {"delete", [](TADODataSet& ds) { ds.Delete(); }, u"deleted(1) scrolled(1)"_s},
        {"filter", [](TADODataSet& ds) { ds.SetFiltered(true); }, u"dataset"_s},
        {"sort", [](TADODataSet& ds) { ds.SetSort(u"vc_name"_s); }, u"dataset"_s},
        {"close", [](TADODataSet& ds) { ds.Close(); }, u"inactive state"_s},
        {"new recordset", [](TADODataSet& ds) { ds.SetRecordset(chart::accounts()); }, u"dataset"_s},
        {"no recordset", [](TADODataSet& ds) { ds.SetRecordset(nullptr); }, u"inactive state"_s},
    };
    for (const Case& c : cases) {
        // A fresh recordset also reopens the dataset after the cases that close it. The filter
        // text is set while Filtered is off, so the "filter" case only has to flip the switch.
        dataSet.SetRecordset(chart::accounts());
        dataSet.SetFilter(u"B_Visible=true"_s);
        // Created after the preparation, so it hears just the change under test.
        DataSourceLog log(source);
        c.change(dataSet);
        EXPECT_EQ(log.take(), c.heard) << c.name;
        dataSet.SetFiltered(false);
    }

    // A closed dataset that gets a recordset also reports becoming active and the new state; an
    // open one, as above, reports only the dataset change.
    TADODataSet closed;
    TDataSource watcher;
    watcher.SetDataSet(&closed);
    DataSourceLog log(watcher);
    closed.SetRecordset(chart::accounts());
    EXPECT_EQ(log.take(), u"active state dataset"_s);
}

// ActiveRecordScope redirects field reads to another row of the view, while RecNo and the cursor
// stay put. That lets a grid paint its rows without disturbing the current record.
TEST_F(DataSetTest, RecordScopeReadsAnyVisibleRowWithoutMovingOrTelling)
{
    dataSet.SetFilter(u"B_Visible=true"_s);
    dataSet.SetFiltered(true);
    dataSet.SetRecNo(2);
    DataSourceLog log(source);
    {
        ActiveRecordScope row4(dataSet, 4);
        EXPECT_EQ(currentCode(dataSet), u"100202"_s);
        EXPECT_EQ(field(u"VC_NAME")->AsString(), u"银行存款"_s);
        {
            // Scopes nest: when this one ends, reads go back to row 4, not to the cursor's row.
            ActiveRecordScope row1(dataSet, 1);
            EXPECT_EQ(currentCode(dataSet), u"1001"_s);
        }
        EXPECT_EQ(currentCode(dataSet), u"100202"_s);
        EXPECT_EQ(dataSet.RecNo(), 2);
    }
    EXPECT_EQ(currentCode(dataSet), u"1002"_s);
    // Rows are numbered within the view, which has five here, so 0 and 6 are both refused.
    EXPECT_THROW(ActiveRecordScope(dataSet, 0), EDatabaseError);
    EXPECT_THROW(ActiveRecordScope(dataSet, 6), EDatabaseError);

    // The record being edited shows its buffer; the others their stored values.
    dataSet.Edit();
    field(u"VC_NAME")->SetAsString(u"editing"_s);
    {
        ActiveRecordScope current(dataSet, 2);
        EXPECT_EQ(field(u"VC_NAME")->AsString(), u"editing"_s);
    }
    {
        ActiveRecordScope other(dataSet, 3);
        EXPECT_EQ(field(u"VC_NAME")->AsString(), u"Bank of China"_s);
    }
    dataSet.Cancel();
    // Empties the log, so the last check sees only the signals of Append and Cancel.
    log.take();

    // While appending, the painted rows are the stored ones.
    dataSet.Append();
    field(u"vc_code")->SetAsString(u"new"_s);
    {
        // The new record has no row in the view yet, so row 2 still means 1002. Outside the scope,
        // reads go to the new record again.
        ActiveRecordScope row2(dataSet, 2);
        EXPECT_EQ(currentCode(dataSet), u"1002"_s);
    }
    EXPECT_EQ(currentCode(dataSet), u"new"_s);
    dataSet.Cancel();
    EXPECT_EQ(log.take(), u"state state"_s);
}

// Across a change of recordset the filter stays with the dataset, the sort is lost, and the old
// recordset is let go.
TEST_F(DataSetTest, NewRecordsetReplacesAndReleasesThePrevious)
{
    // A weak pointer watches the old recordset without keeping it alive; a shared one would make
    // the expired() check fail.
    const std::weak_ptr<Recordset> previous = dataSet.Recordset();
    dataSet.SetFilter(u"L_Level=1"_s);
    dataSet.SetFiltered(true);
    dataSet.SetSort(u"vc_code DESC"_s);

    RecordsetPtr next = chart::recordset({
        {u"2001"_s, u"Loans"_s, {}, 0, 0, true, true},
        {u"200101"_s, u"Short loans"_s, u"2001"_s, 1, 1, true, false},
        {u"200102"_s, u"Long loans"_s, u"2001"_s, 1, 1, true, false},
    });
    dataSet.SetRecordset(next);
    EXPECT_TRUE(previous.expired()) << "the dataset held the only reference";
    EXPECT_EQ(dataSet.Recordset(), next);
    EXPECT_EQ(next->filter(), u"L_Level=1"_s) << "the filter goes on the new recordset";
    EXPECT_EQ(dataSet.Sort(), u""_s) << "the sort belongs to the recordset";
    EXPECT_EQ(codes(dataSet), u"200101,200102"_s);
    EXPECT_EQ(dataSet.RecNo(), 1);

    RecordsetPtr unopened = Recordset::create();
    EXPECT_THROW(dataSet.SetRecordset(unopened), EDatabaseError);
    // The refused recordset doesn't bring the previous one back into use: the dataset ends up
    // closed.
    EXPECT_FALSE(dataSet.Active());

    dataSet.SetRecordset(nullptr);
    EXPECT_FALSE(dataSet.Active());
    EXPECT_THROW(dataSet.Open(), EDatabaseError);
    EXPECT_THROW(dataSet.SetSort(u"vc_code"_s), EDatabaseError);
}

// Sources come and go on their own: detaching or destroying one must not stop signals to the
// others, and a destroyed dataset must not stay behind as a dangling pointer.
TEST(DataSource, FollowsItsDataSetAndForgetsADestroyedOne)
{
    auto dataSet = std::make_unique<TADODataSet>();
    dataSet->SetRecordset(chart::accounts());
    TDataSource first;
    TDataSource second;
    QSignalSpy firstChanged(&first, &TDataSource::dataSetChanged);
    first.SetDataSet(dataSet.get());
    second.SetDataSet(dataSet.get());
    EXPECT_EQ(firstChanged.count(), 1);
    first.SetDataSet(dataSet.get());
    EXPECT_EQ(firstChanged.count(), 1) << "the same dataset again is no change";

    {
        // Destroyed while still attached; the following Next would reach a dead object if the
        // dataset kept it in its list.
        TDataSource shortLived;
        shortLived.SetDataSet(dataSet.get());
    }
    QSignalSpy secondScrolled(&second, &TDataSource::scrolled);
    dataSet->Next();
    EXPECT_EQ(secondScrolled.count(), 1);

    first.SetDataSet(nullptr);
    QSignalSpy firstScrolled(&first, &TDataSource::scrolled);
    dataSet->Next();
    EXPECT_EQ(firstScrolled.count(), 0);

    QSignalSpy secondChanged(&second, &TDataSource::dataSetChanged);
    // The source drops its pointer and reports one dataset change, so controls can clear
    // themselves.
    dataSet.reset();
    EXPECT_EQ(second.DataSet(), nullptr);
    EXPECT_EQ(secondChanged.count(), 1);
}

// The listener destroys a source that is attached to the same dataset while the dataset is
// notifying, so the list of sources shrinks in the middle of the round. The second Next checks
// that later rounds still work.
TEST(DataSource, ListenerMayDetachAnotherSourceWhileNotified)
{
    TADODataSet dataSet;
    dataSet.SetRecordset(chart::accounts());
    TDataSource first;
    auto second = std::make_unique<TDataSource>();
    first.SetDataSet(&dataSet);
    second->SetDataSet(&dataSet);
    QObject::connect(&first, &TDataSource::scrolled, &first, [&second] { second.reset(); });
    dataSet.Next();
    EXPECT_EQ(second, nullptr);
    dataSet.Next();
    EXPECT_EQ(dataSet.RecNo(), 3);
}

} // namespace
