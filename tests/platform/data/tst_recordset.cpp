/*
 * Exercises a Recordset as shared rows seen through a view: filter and sort decide which rows
 * appear and in what order, and positions count from 1 in that view. Clones share the rows but
 * keep their own cursor, filter and sort, so several tests change data through one and read it
 * through another. Edited or added rows are not tested against the filter until it is set again,
 * whereas a deleted row leaves existing views at once. Many tests hold a fast path, such as an
 * index or a block-wise scan, to the result of a plain pass over the rows.
 */
#include "RecordsetFixture.h"
#include "data/storage/InlineKey.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;
using fixture::column;

namespace {

// Needs a cursor that stands on a row, since value() throws at bof.
Variant code(const Recordset& rs)
{
    return rs.value(fixture::Code);
}

// The eight rows have positions 1 to 8, and bof is reported as 0. One step back from the first row
// leaves no current row, and one step forward returns to 1001.
TEST(Recordset, CursorWalksTheViewBetweenBofAndEof)
{
    RecordsetPtr rs = fixture::chart();
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), 1);
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), 0);
    EXPECT_THROW(rs->value(0), EDatabaseError);
    rs->moveNext();
    EXPECT_EQ(code(*rs), Variant(u"1001"_s));
    rs->moveLast();
    EXPECT_EQ(rs->absolutePosition(), 8);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    rs->moveNext(); // stays past the end
    EXPECT_TRUE(rs->eof());
    rs->movePrevious();
    EXPECT_EQ(code(*rs), Variant(u"2001"_s));
    // The cursor is put on 3 so that the refused moves to 9 and 0 can be shown to leave it there.
    rs->setAbsolutePosition(3);
    EXPECT_EQ(code(*rs), Variant(u"100201"_s));
    EXPECT_THROW(rs->setAbsolutePosition(9), EDatabaseError);
    EXPECT_THROW(rs->setAbsolutePosition(0), EDatabaseError);
    EXPECT_EQ(rs->absolutePosition(), 3);
    // valueAt and isNullAt take a view position and do not need the cursor to be there. A position
    // past the last row throws, and so does a field index out of range.
    EXPECT_EQ(rs->valueAt(6, fixture::Code), Variant(u"100202"_s));
    EXPECT_TRUE(rs->isNullAt(1, fixture::Parent));
    EXPECT_THROW(rs->valueAt(9, 0), EDatabaseError);
    EXPECT_THROW(rs->value(42), EDatabaseError);
}

// A recordset has two phases. Before open() it takes fields but refuses rows and filters; after
// open() its fields are fixed and appendField throws. In both phases a recordset without rows
// reports bof and eof together, which is how a caller can tell that there is no current row.
TEST(Recordset, EmptyAndClosedRecordsetsHaveNoCurrentRow)
{
    RecordsetPtr closed = Recordset::create();
    closed->appendField(fixture::field(u"a"_s, AdoType::Integer));
    EXPECT_TRUE(closed->bof() && closed->eof());
    EXPECT_THROW(closed->addNew(), EDatabaseError);
    EXPECT_THROW(closed->setFilter(u"a=1"_s), EDatabaseError);
    closed->open();
    EXPECT_TRUE(closed->isEmpty());
    EXPECT_TRUE(closed->bof() && closed->eof());
    EXPECT_THROW(closed->appendField(fixture::field(u"b"_s, AdoType::Integer)), EDatabaseError);
    EXPECT_THROW(closed->deleteCurrent(), EDatabaseError);
}

// Field names are unique ignoring case, so vc_code collides with VC_CODE although its type
// differs. Variant and Chapter have no storage, and a Numeric with precision 4 and scale 6 would
// have more decimals than digits.
TEST(Recordset, SchemaRefusesDuplicateNamesAndUnstorableTypes)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(fixture::field(u"VC_CODE"_s, AdoType::VarWChar));
    EXPECT_THROW(rs->appendField(fixture::field(u"vc_code"_s, AdoType::Integer)), EDatabaseError);
    EXPECT_THROW(rs->appendField(fixture::field(u"v"_s, AdoType::Variant)), EDatabaseError);
    EXPECT_THROW(rs->appendField(fixture::field(u"c"_s, AdoType::Chapter)), EDatabaseError);
    EXPECT_THROW(rs->appendField(fixture::field(u"n"_s, AdoType::Numeric, 4, 6)), EDatabaseError);
    rs->open();
    // One field is left after four refusals, so a refused appendField adds nothing. For an unknown
    // name fieldIndex answers -1, while requireField throws.
    EXPECT_EQ(rs->fieldCount(), 1);
    EXPECT_EQ(rs->fieldIndex(u"Vc_Code"), 0);
    EXPECT_EQ(rs->fieldIndex(u"nothing"), -1);
    EXPECT_THROW(rs->requireField(u"nothing"), EDatabaseError);
}

TEST(Recordset, StorageKindsOfEveryAdoType)
{
    // Types that share a storage kind still differ in range: TinyInt and BigInt are both stored as
    // Integer, and the limits of the declared type are enforced when a value is written.
    const std::vector<std::pair<AdoType, StorageKind>> cases = {
        {AdoType::Boolean, StorageKind::Boolean},
        {AdoType::TinyInt, StorageKind::Integer},
        {AdoType::SmallInt, StorageKind::Integer},
        {AdoType::Integer, StorageKind::Integer},
        {AdoType::BigInt, StorageKind::Integer},
        {AdoType::UnsignedTinyInt, StorageKind::Integer},
        {AdoType::UnsignedSmallInt, StorageKind::Integer},
        {AdoType::UnsignedInt, StorageKind::Integer},
        {AdoType::UnsignedBigInt, StorageKind::Integer},
        {AdoType::Single, StorageKind::Double},
        {AdoType::Double, StorageKind::Double},
        {AdoType::Currency, StorageKind::Decimal},
        {AdoType::Decimal, StorageKind::Decimal},
        {AdoType::Numeric, StorageKind::Decimal},
        {AdoType::VarNumeric, StorageKind::Decimal},
        {AdoType::Date, StorageKind::DateTime},
        {AdoType::DBDate, StorageKind::DateTime},
        {AdoType::DBTime, StorageKind::DateTime},
        {AdoType::DBTimeStamp, StorageKind::DateTime},
        {AdoType::FileTime, StorageKind::DateTime},
        {AdoType::BSTR, StorageKind::Text},
        {AdoType::Char, StorageKind::Text},
        {AdoType::WChar, StorageKind::Text},
        {AdoType::VarChar, StorageKind::Text},
        {AdoType::VarWChar, StorageKind::Text},
        {AdoType::LongVarChar, StorageKind::Text},
        {AdoType::LongVarWChar, StorageKind::Text},
        {AdoType::GUID, StorageKind::Text},
        {AdoType::Binary, StorageKind::Bytes},
        {AdoType::VarBinary, StorageKind::Bytes},
        {AdoType::LongVarBinary, StorageKind::Bytes},
    };
    for (const auto& [type, kind] : cases) {
        SCOPED_TRACE(int(type));
        EXPECT_TRUE(isKnownAdoType(int(type)));
        EXPECT_EQ(storageKindOf(type), kind);
    }
    // A type can be known and still have no storage: these three pass isKnownAdoType but make
    // storageKindOf throw, so the first answer alone does not mean that values can be stored.
    for (const AdoType refused : {AdoType::Empty, AdoType::Variant, AdoType::Chapter}) {
        EXPECT_TRUE(isKnownAdoType(int(refused)));
        EXPECT_THROW(storageKindOf(refused), Exception);
    }
    EXPECT_FALSE(isKnownAdoType(1));
    EXPECT_FALSE(isKnownAdoType(9999));
}

// One value written to a table with a single field. A NULL in stored doubles as the mark of a
// refusal, so the table of cases cannot describe a NULL that is written successfully.
struct ConversionCase {
    const char* name;
    FieldDef def;
    Variant input;
    Variant stored;    // Null when the value is refused
    bool refusedAsFit; // EDatabaseError (does not fit) rather than EVariantError
};

TEST(Recordset, ValuesAreConvertedToTheirFieldsOrRefused)
{
    using fixture::field;
    // Rounding depends on source and field: the double 2.5 becomes 2 in an integer field, but the
    // text 1.005 becomes 1.01 at scale 2, where half to even would give 1.00. Precision counts the
    // padded decimals, so 1234.5 is 1234.50 with six digits and does not fit precision 5. Without
    // a precision, Numeric keeps the digits it is given.
    const std::vector<ConversionCase> cases = {
        {"text to integer", field(u"f"_s, AdoType::Integer), u"12"_s, std::int64_t(12), false},
        {"not a number", field(u"f"_s, AdoType::Integer), u"abc"_s, {}, false},
        {"double rounds half to even", field(u"f"_s, AdoType::Integer), 2.5, std::int64_t(2), false},
        {"smallint range", field(u"f"_s, AdoType::SmallInt), 40000, {}, true},
        {"smallint edge", field(u"f"_s, AdoType::SmallInt), -32768, std::int64_t(-32768), false},
        {"tinyint range", field(u"f"_s, AdoType::TinyInt), -129, {}, true},
        {"unsigned tinyint", field(u"f"_s, AdoType::UnsignedTinyInt), 255, std::int64_t(255), false},
        {"unsigned negative", field(u"f"_s, AdoType::UnsignedInt), -1, {}, true},
        {"numeric rounds to its scale", field(u"f"_s, AdoType::Numeric, 5, 2), u"1.005"_s,
         *Decimal::parse(u"1.01"), false},
        {"numeric pads to its scale", field(u"f"_s, AdoType::Numeric, 5, 2), u"123.4"_s,
         *Decimal::parse(u"123.40"), false},
        {"numeric precision", field(u"f"_s, AdoType::Numeric, 5, 2), u"1234.5"_s, {}, true},
        {"numeric without precision", field(u"f"_s, AdoType::Numeric), u"1.23456789"_s,
         *Decimal::parse(u"1.23456789"), false},
        {"currency scale", field(u"f"_s, AdoType::Currency), u"1.23456"_s, *Decimal::parse(u"1.2346"), false},
        {"currency range", field(u"f"_s, AdoType::Currency), u"1000000000000000"_s, {}, true},
        {"decimal from double", field(u"f"_s, AdoType::Decimal, 10, 3), 0.1, *Decimal::parse(u"0.100"),
         false},
        {"boolean from text", field(u"f"_s, AdoType::Boolean), u"TRUE"_s, true, false},
        {"boolean from number", field(u"f"_s, AdoType::Boolean), 0, false, false},
        {"double from text", field(u"f"_s, AdoType::Double), u"1e3"_s, 1000.0, false},
        {"single keeps float precision", field(u"f"_s, AdoType::Single), 0.1, double(0.1f), false},
        {"text from number", field(u"f"_s, AdoType::VarWChar), 12, u"12"_s, false},
        {"date only", field(u"f"_s, AdoType::DBDate), TDateTime(45000.75), TDateTime(45000.0), false},
        {"time only", field(u"f"_s, AdoType::DBTime), TDateTime(45000.75), TDateTime(0.75), false},
        {"date from text", field(u"f"_s, AdoType::Date), u"2024-01-31"_s, TDateTime::fromParts(2024, 1, 31),
         false},
        {"bytes", field(u"f"_s, AdoType::VarBinary), QByteArray("\x01\x02", 2), QByteArray("\x01\x02", 2),
         false},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table per case starts from a row of NULLs, so the check after a refusal can show
        // that the cell was not touched.
        RecordsetPtr rs = fixture::table({c.def});
        rs->addNew();
        if (c.stored.isNull()) {
            // EVariantError means that the input cannot be read as the field's kind, such as abc
            // for an integer. EDatabaseError means that it can be read but lies outside the field,
            // such as 40000 for a SmallInt, which ends at 32767.
            if (c.refusedAsFit)
                EXPECT_THROW(rs->setValue(0, c.input), EDatabaseError);
            else
                EXPECT_THROW(rs->setValue(0, c.input), EVariantError);
            EXPECT_TRUE(rs->isNull(0));
            continue;
        }
        rs->setValue(0, c.input);
        // Equality alone might hold across types or scales, so the type and the printed text are
        // compared as well: 123.40 and 123.4 have the same value but print differently.
        EXPECT_EQ(rs->value(0).type(), c.stored.type());
        EXPECT_EQ(rs->value(0), c.stored);
        EXPECT_EQ(rs->value(0).toString(), c.stored.toString());
    }
}

TEST(Recordset, SetValuesChangesAllOrNothing)
{
    RecordsetPtr rs = fixture::chart();
    const std::uint64_t before = rs->generation();
    // The name would convert, but x is no integer. The good value must then not reach its cell
    // either, although it comes first in the list, and the generation stays as it was.
    EXPECT_THROW(rs->setValues({{fixture::Name, u"renamed"_s}, {fixture::Level, u"x"_s}}), EVariantError);
    EXPECT_EQ(rs->value(fixture::Name), Variant(u"Cash on hand"_s));
    EXPECT_EQ(rs->generation(), before);
    // Row 1 already has this name and level 0, so generation() follows changes of values and not
    // calls.
    rs->setValues({{fixture::Name, u"Cash on hand"_s}, {fixture::Level, 0}});
    EXPECT_EQ(rs->generation(), before) << "writing the same values changes nothing";
    // An empty Variant writes NULL.
    rs->setValues({{fixture::Name, u"Petty cash"_s}, {fixture::Amount, Variant()}});
    EXPECT_GT(rs->generation(), before);
    EXPECT_EQ(rs->value(fixture::Name), Variant(u"Petty cash"_s));
    EXPECT_TRUE(rs->isNull(fixture::Amount));
}

TEST(Recordset, AddedRowsJoinTheEndOfTheViewAndDeletedRowsLeaveIt)
{
    RecordsetPtr rs = fixture::chart();
    rs->setFilter(u"L_Level = 0"_s);
    // The view holds 1001, 1002 and 2001, so the new row takes position 4, becomes current and
    // starts with NULL cells. Its later level of 5 fails the filter, yet it stays in view.
    rs->addNew();
    EXPECT_EQ(rs->absolutePosition(), 4);
    EXPECT_TRUE(rs->isNull(fixture::Code));
    rs->setValue(fixture::Code, u"3001"_s);
    rs->setValue(fixture::Level, 5);
    EXPECT_EQ(column(*rs), u"1001,1002,2001,3001"_s) << "an edit does not re-evaluate the filter";
    rs->setAbsolutePosition(2);
    // The cursor takes the row that moves up into the same position, here 2001 after 1002 is
    // deleted. When the deleted row was the last one, nothing moves up and the cursor falls back
    // to the new last row.
    rs->deleteCurrent();
    EXPECT_EQ(code(*rs), Variant(u"2001"_s)) << "the row that followed";
    rs->moveLast();
    rs->deleteCurrent();
    EXPECT_EQ(code(*rs), Variant(u"2001"_s)) << "the new last row";
    EXPECT_EQ(column(*rs), u"1001,2001"_s);
    // Clearing the filter brings back the rows it hid, but not the deleted 1002 and 3001.
    rs->setFilter(u""_s);
    EXPECT_EQ(column(*rs), u"1001,100201,10020101,10020102,100202,10020201,2001"_s);
    rs->setFilter(u"L_Level = 0"_s);
    // Two rows match, 1001 and 2001. The second call relies on the cursor having a row again after
    // the first.
    rs->deleteCurrent();
    rs->deleteCurrent();
    EXPECT_TRUE(rs->isEmpty());
    EXPECT_TRUE(rs->bof() && rs->eof());
}

TEST(Recordset, EditsUnderAFilterStayUntilTheFilterIsSetAgain)
{
    RecordsetPtr rs = fixture::chart();
    rs->setFilter(u"B_Visible=true"_s);
    rs->setAbsolutePosition(2);
    // Position 2 is 1002. It fails the filter from this write on but keeps its place, so code that
    // edits the filtered field while walking the view does not have rows vanish under it.
    rs->setValue(fixture::Visible, false);
    EXPECT_EQ(column(*rs), u"1001,1002,100201,100202,10020201,2001"_s);
    rs->setFilter(u""_s);
    rs->setFilter(u"B_Visible=true"_s);
    EXPECT_EQ(column(*rs), u"1001,100201,100202,10020201,2001"_s);
    // This time the filter is not cleared in between. Setting an unchanged text must not be
    // skipped as having no effect, because 1001 has just stopped matching.
    rs->setAbsolutePosition(1);
    rs->setValue(fixture::Visible, false);
    rs->setFilter(u"B_Visible=true"_s);
    EXPECT_EQ(column(*rs), u"100201,100202,10020201,2001"_s) << "setting the same text re-evaluates";
}

TEST(Recordset, ClonesShareRowsWithTheirOwnCursorFilterAndSort)
{
    RecordsetPtr rs = fixture::chart();
    rs->setFilter(u"L_Level = 2"_s);
    rs->setSort(u"vc_code desc"_s);
    // The argument false asks for a clone that can write. Neither the filter nor the sort of the
    // source is taken over, and the clone starts at position 1 with the eight rows.
    RecordsetPtr clone = rs->clone(false);
    EXPECT_EQ(clone->filter(), QString());
    EXPECT_EQ(clone->sort(), QString());
    EXPECT_EQ(clone->recordCount(), 8);
    EXPECT_EQ(clone->absolutePosition(), 1);
    clone->setFilter(u"vc_parent = '100201'"_s);
    EXPECT_EQ(column(*clone), u"10020101,10020102"_s);
    EXPECT_EQ(column(*rs), u"10020201,10020102,10020101"_s);

    // Position 2 is the row 10020102 in both views: last in the row order of the clone, and in the
    // middle of the descending order of rs.
    clone->moveLast();
    clone->setValue(fixture::Name, u"Shared"_s);
    EXPECT_EQ(rs->valueAt(2, fixture::Name), Variant(u"Shared"_s));

    // Three views exist now, and other deletes 10020102 from the rows they share. A cursor that
    // stood on it acts as it does after its own deletion: in rs it takes the next row of the
    // descending order, and in clone, where the row was last, it steps back.
    rs->setAbsolutePosition(2);
    RecordsetPtr other = rs->clone(false);
    other->setFilter(u"vc_code = '10020102'"_s);
    other->deleteCurrent();
    EXPECT_EQ(column(*clone), u"10020101"_s) << "a view built earlier loses the deleted row";
    EXPECT_EQ(clone->absolutePosition(), 1) << "the cursor was on the deleted last row";
    EXPECT_EQ(column(*rs), u"10020201,10020101"_s);
    EXPECT_EQ(code(*rs), Variant(u"10020101"_s)) << "the cursor moves to the row that followed";
}

TEST(Recordset, TheViewOfEveryRowOutlivesEditsButNotAddedOrDeletedRows)
{
    using namespace fixture;
    RecordsetPtr rs = chart();
    rs->setFilter(u"L_Level = 0"_s);
    // Clearing the filter gives the view of the whole set of rows. An edit leaves that view valid,
    // since no row joins or leaves it.
    rs->setFilter(QString());
    rs->setAbsolutePosition(2);
    rs->setValue(Name, u"Edited"_s);
    RecordsetPtr before = rs->clone(false);
    EXPECT_EQ(before->recordCount(), 8);
    before->moveLast();
    // The row is added through the view of one clone. rs keeps its eight rows, while a clone made
    // afterwards starts from the present rows and counts nine.
    before->addNew();
    before->setValue(Code, u"3001"_s);
    EXPECT_EQ(column(*before), u"1001,1002,100201,10020101,10020102,100202,10020201,2001,3001"_s);
    EXPECT_EQ(rs->recordCount(), 8) << "the row joins other views once their filter is set again";
    RecordsetPtr after = rs->clone(true);
    EXPECT_EQ(after->recordCount(), 9);
    EXPECT_EQ(after->find({Code}, {u"3001"_s}, {}), 9);
    rs->setFilter(QString());
    EXPECT_EQ(rs->recordCount(), 9);
    rs->setAbsolutePosition(1);
    rs->deleteCurrent();
    EXPECT_EQ(rs->clone(true)->recordCount(), 8);
    // 1001 has been deleted, and 3001 has no level, so the comparison with NULL leaves it out.
    rs->setFilter(u"L_Level = 0"_s);
    EXPECT_EQ(column(*rs), u"1002,2001"_s);
    rs->moveLast();
    // The new row goes to the end of the filtered view, position 3, although many rows lie between
    // it and 2001's neighbours in storage. A lookup has to translate a stored row into its
    // position in this view.
    rs->addNew();
    rs->setValue(Code, u"4001"_s);
    EXPECT_EQ(rs->find({Code}, {u"4001"_s}, {}), 3) << "found in a view that grew in row order";
    EXPECT_EQ(rs->find({Code}, {u"2001"_s}, {}), 2);
}

TEST(Recordset, ReadOnlyClonesRefuseChanges)
{
    RecordsetPtr rs = fixture::chart();
    // Without an argument clone() gives a read-only recordset.
    RecordsetPtr clone = rs->clone();
    EXPECT_TRUE(clone->isReadOnly());
    EXPECT_TRUE(clone->clone(false)->isReadOnly()) << "a clone of a read-only clone cannot write";
    // The calls are wrapped in functions so that each one can throw on its own inside
    // EXPECT_THROW. For the appender it is the constructor that refuses, before a row has been
    // started.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"setValue", [&] { clone->setValue(fixture::Name, u"x"_s); }},
        {"setValues",
         [&] {
             clone->setValues({{fixture::Name, u"x"_s}});
         }},
        {"addNew", [&] { clone->addNew(); }},
        {"deleteCurrent", [&] { clone->deleteCurrent(); }},
        {"appender", [&] { Recordset::RowAppender appender(*clone); }},
        {"appendRowsFrom", [&] { clone->appendRowsFrom(*rs); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        EXPECT_THROW(change(), EDatabaseError);
    }
    // A refused change must leave nothing behind in the shared rows, so the count of the source
    // and a cell are read once more.
    EXPECT_EQ(rs->recordCount(), 8);
    EXPECT_EQ(clone->value(fixture::Name), Variant(u"Cash on hand"_s));
    clone->setFilter(u"L_Level = 1"_s); // reading is allowed
    EXPECT_EQ(column(*clone), u"100201,100202"_s);
}

// Fields and values pair up by index. The search begins at from, that position included, and
// position is the expected answer, with 0 for no match.
struct FindCase {
    const char* name;
    std::vector<int> fields;
    std::vector<Variant> values;
    Recordset::FindOptions options;
    int from;
    int position;
};

TEST(Recordset, FindsTheFirstMatchInViewOrder)
{
    using namespace fixture;
    // The first flag ignores case; the second accepts a key that is just the beginning of the
    // cell.
    const Recordset::FindOptions exact;
    const Recordset::FindOptions noCase{true, false};
    const Recordset::FindOptions partial{false, true};
    const Recordset::FindOptions partialNoCase{true, true};
    // Unlike a filter, find lets NULL match NULL: from position 2 the first row without a parent
    // is 1002 itself. Values are matched by their meaning for the field, so the text 1 finds level
    // 1 and 12.340 finds 12.34. A value that no cell can equal, such as one or 1.5 for a level,
    // gives 0 instead of an error.
    const std::vector<FindCase> cases = {
        {"one field", {Code}, {u"100202"_s}, exact, 1, 6},
        {"not found", {Code}, {u"9999"_s}, exact, 1, 0},
        {"case matters", {Name}, {u"bank deposits"_s}, exact, 1, 0},
        {"ignoring case", {Name}, {u"bank deposits"_s}, noCase, 1, 2},
        {"several fields", {Parent, Level, Leaf}, {u"100201"_s, 2, 1}, exact, 1, 4},
        {"several fields, from", {Parent, Level, Leaf}, {u"100201"_s, 2, 1}, exact, 5, 5},
        {"several fields, none", {Parent, Visible}, {u"100201"_s, true}, exact, 1, 0},
        {"from past the match", {Code}, {u"1001"_s}, exact, 2, 0},
        {"null matches null", {Parent}, {Variant()}, exact, 2, 2},
        {"null among keys", {Expand, Level}, {Variant(), 2}, exact, 1, 5},
        {"number as text", {Level}, {u"1"_s}, exact, 1, 3},
        {"number that does not convert", {Level}, {u"one"_s}, exact, 1, 0},
        {"decimal by value", {Amount}, {u"12.340"_s}, exact, 1, 6},
        {"integer against a fraction", {Level}, {1.5}, exact, 1, 0},
        {"an array against a text", {Code}, {Variant::array({u"1001"_s})}, exact, 1, 0},
        {"partial key", {Code}, {u"10020"_s}, partial, 1, 3},
        {"partial key ignoring case", {Name}, {u"GENERAL"_s}, partialNoCase, 1, 5},
        {"partial key, case matters", {Name}, {u"GENERAL"_s}, partial, 1, 0},
        {"boolean", {Visible}, {false}, exact, 1, 4},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows never looked up are searched by a pass over them; the second lookup builds an
        // index of the key, which answers from then on.
        RecordsetPtr rs = chart();
        for (const char* lookup : {"first", "second", "third"}) {
            EXPECT_EQ(rs->find(c.fields, c.values, c.options, c.from), c.position) << lookup;
            EXPECT_EQ(rs->absolutePosition(), 1) << "find does not move the cursor";
        }
    }
    // Two fields with one value cannot be paired, which is a mistake in the call and not a search
    // without a match, so it throws.
    EXPECT_THROW(chart()->find({Code, Name}, {u"1001"_s}, exact), EDatabaseError);
}

TEST(Recordset, OnlyTheSecondLookupOfAFieldBuildsItsIndex)
{
    using namespace fixture;
    RecordsetPtr rs = chart();
    // bytesHeld() includes the indexes, so its growth shows when one is built. Lookups are counted
    // field by field: Code, then Name, then Code again, and the growth comes with the second one
    // for Code.
    const std::size_t unindexed = rs->bytesHeld();
    EXPECT_EQ(rs->find({Code}, {u"100202"_s}, {}), 6);
    EXPECT_EQ(rs->bytesHeld(), unindexed) << "one lookup passes over the rows";
    EXPECT_EQ(rs->find({Name}, {u"bank deposits"_s}, {true, false}), 2);
    EXPECT_EQ(rs->bytesHeld(), unindexed) << "the first lookup of another field too";
    EXPECT_EQ(rs->find({Code}, {u"2001"_s}, {}), 8);
    const std::size_t indexed = rs->bytesHeld();
    EXPECT_GT(indexed, unindexed);
    // A further lookup uses the index that is there and adds nothing to the memory held.
    EXPECT_EQ(rs->find({Code}, {u"1001"_s}, {}), 1);
    EXPECT_EQ(rs->bytesHeld(), indexed);
}

TEST(Recordset, FindFollowsSortFilterAndEdits)
{
    using namespace fixture;
    RecordsetPtr rs = chart();
    const Recordset::FindOptions noCase{true, false};
    // Positions are those of the sorted view. Descending order begins 2001, 10020201, 100202,
    // 10020102, so the first child of 100201 stands at 4.
    rs->setSort(u"vc_code desc"_s);
    EXPECT_EQ(rs->find({Parent}, {u"100201"_s}, {}), 4) << "10020102 comes first now";
    EXPECT_EQ(rs->find({Code}, {u"2001"_s}, noCase), 1);
    rs->setFilter(u"L_Level = 2"_s);
    // The shared rows still hold 1001, but a row outside the filter has no position to return.
    EXPECT_EQ(rs->find({Code}, {u"1001"_s}, {}), 0) << "not in the view";
    EXPECT_EQ(rs->find({Code}, {u"10020101"_s}, {}), 3);
    rs->setAbsolutePosition(3);
    // The edit has to take 10020101 out of the lookup as well as put ABC into it.
    rs->setValue(Code, u"ABC"_s);
    EXPECT_EQ(rs->find({Code}, {u"10020101"_s}, {}), 0) << "the old value is gone";
    EXPECT_EQ(rs->find({Code}, {u"abc"_s}, noCase), 3);
    EXPECT_EQ(rs->find({Code}, {u"abc"_s}, {}), 0);
    // ABC stands at 3 and abc at 4, which tells the two modes apart: an exact search for abc
    // passes over 3, while one that ignores case stops there.
    rs->addNew();
    rs->setValue(Code, u"abc"_s);
    EXPECT_EQ(rs->find({Code}, {u"abc"_s}, {}), 4);
    EXPECT_EQ(rs->find({Code}, {u"ABC"_s}, noCase), 3);
    rs->setAbsolutePosition(3);
    rs->deleteCurrent();
    EXPECT_EQ(rs->find({Code}, {u"ABC"_s}, noCase), 3) << "the added row moved up";
}

TEST(Recordset, FindPrefixTakesEveryCharacterLiterallyAndTheFirstInTextOrder)
{
    using namespace fixture;
    RecordsetPtr rs = chart();
    // Out of code order, and with the characters that criteria treat as wildcards or quotes.
    for (const QString& code : {u"10%1"_s, u"10_1"_s, u"10'1"_s, u"10*1"_s, u"10[1]"_s, u"0999"_s, u"Ab1"_s})
        addRow(*rs, {code});
    // Sorting by Rate separates the order of the view from that of the codes. The answer is still
    // the smallest code with the prefix: 10020 gives 100201, and the empty prefix gives 0999.
    rs->setSort(u"Rate"_s);
    struct Case {
        QString prefix;
        QString code; // empty: none
    };
    // An empty code stands for an answer of 0. Case is ignored, so aB finds Ab1, and a prefix
    // longer than the code it resembles, such as 10020101x, finds none.
    const std::vector<Case> cases = {
        {u"1002"_s, u"1002"_s}, {u"10020"_s, u"100201"_s}, {u"100202"_s, u"100202"_s},
        {u"10%"_s, u"10%1"_s},  {u"10_"_s, u"10_1"_s},     {u"10'"_s, u"10'1"_s},
        {u"10*"_s, u"10*1"_s},  {u"10[1]"_s, u"10[1]"_s},  {u"0"_s, u"0999"_s},
        {u""_s, u"0999"_s},     {u"aB"_s, u"Ab1"_s},       {u"3"_s, {}},
        {u"100203"_s, {}},      {u"10020101x"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString());
        const int position = rs->findPrefix(Code, c.prefix);
        EXPECT_EQ(position == 0 ? QString() : rs->valueAt(position, Code).toString(), c.code);
    }
    // Level is an integer field, so a prefix search on it is refused, even though its values could
    // be printed as text.
    EXPECT_THROW(rs->findPrefix(Level, u"1"_s), EDatabaseError);
}

TEST(Recordset, FindPrefixFollowsTheViewAndEveryChangeOfTheRows)
{
    using namespace fixture;
    RecordsetPtr rs = chart();
    // Turns the position into the code found there, or into an empty string for 0, which is kept
    // away from valueAt because positions begin at 1.
    auto found = [&rs](const QString& prefix) {
        const int position = rs->findPrefix(Code, prefix);
        return position == 0 ? QString() : rs->valueAt(position, Code).toString();
    };
    rs->setFilter(u"B_Visible=true"_s);
    EXPECT_EQ(found(u"10020"_s), u"100201"_s);
    EXPECT_EQ(found(u"1002010"_s), QString()) << "10020101 and 10020102 are not in the view";
    rs->setFilter(QString());
    // Position 3 is 100201. Once its code reads 300201, the smallest code that begins with 10020
    // is 10020101, so the edit must leave one place in the text order and enter another.
    rs->setAbsolutePosition(3);
    rs->setValue(Code, u"300201"_s);
    EXPECT_EQ(found(u"10020"_s), u"10020101"_s) << "the edited code left its place";
    EXPECT_EQ(found(u"3002"_s), u"300201"_s);
    // A row at the end of the view can come first in text order, so additions have to be sorted in
    // and not just appended.
    addRow(*rs, {u"0001"_s});
    EXPECT_EQ(found(u"00"_s), u"0001"_s);
    // Position 4 is 10020101; with that row deleted the search moves on to 10020102.
    rs->setAbsolutePosition(4);
    rs->deleteCurrent();
    EXPECT_EQ(found(u"10020"_s), u"10020102"_s);
    const RecordsetPtr clone = rs->clone(true);
    EXPECT_EQ(clone->valueAt(clone->findPrefix(Code, u"2"_s), Code).toString(), u"2001"_s);
}

TEST(Recordset, SortsStablyWithNullsFirst)
{
    // Ties keep row order in both directions: under vc_parent DESC, 10020101 still precedes
    // 10020102. DESC therefore reverses the comparison of keys and not the finished list, and
    // NULLs go from the front to the end. Later fields decide between rows that are equal in the
    // earlier ones, and an empty text restores row order.
    const std::vector<fixture::TextCase> cases = {
        {u"vc_code"_s, u"1001,1002,100201,10020101,10020102,100202,10020201,2001"_s},
        {u"VC_CODE DESC"_s, u"2001,10020201,100202,10020102,10020101,100201,1002,1001"_s},
        {u"vc_parent"_s, u"1001,1002,2001,100201,100202,10020101,10020102,10020201"_s},
        {u"vc_parent DESC"_s, u"10020201,10020101,10020102,100201,100202,1001,1002,2001"_s},
        {u"L_Level desc, vc_code desc"_s, u"10020201,10020102,10020101,100202,100201,2001,1002,1001"_s},
        {u"[l_fundid] asc,L_Leaf"_s, u"1002,100201,100202,1001,10020101,10020102,10020201,2001"_s},
        {u"Amount"_s, u"100201,2001,10020102,1002,10020101,10020201,100202,1001"_s},
        {u"B_Expand, Rate desc"_s, u"10020102,100202,10020101,10020201,1002,1001,100201,2001"_s},
        {u""_s, u"1001,1002,100201,10020101,10020102,100202,10020201,2001"_s},
    };
    RecordsetPtr rs = fixture::chart();
    fixture::expectViews(*rs, cases, [&](const QString& sort) {
        rs->setSort(sort);
        // sort() returns the text as it was set, with its own case and brackets, and not a
        // normalized form.
        EXPECT_EQ(rs->sort(), sort);
    });
}

// Rows that come in the order asked for are found so in one pass; rows that do not are sorted. The
// view is the same stable order either way, NULLs first ascending and last descending.
TEST(Recordset, SortsRowsInOrderAlreadyAsAStableSortWould)
{
    using namespace fixture;
    // The codes are appended in this order and n receives the row number, so code#row shows
    // whether equal codes kept their order.
    struct Case {
        std::vector<Variant> codes;
        QString sort;
        QString expected; // code#row, "-" for NULL
    };
    const Variant null;
    // The rows a, b, b, c are in order for c and in reverse for c desc. Simply reading them
    // backwards would put b#2 before b#1, which a stable sort must not do. In the last case both
    // codes are equal, and n desc puts row 1 first.
    const std::vector<Case> cases = {
        {{u"a"_s, u"b"_s, u"b"_s, u"c"_s}, u"c"_s, u"a#0,b#1,b#2,c#3"_s},
        {{u"a"_s, u"b"_s, u"b"_s, u"c"_s}, u"c desc"_s, u"c#3,b#1,b#2,a#0"_s},
        {{null, null, u"a"_s, u"b"_s}, u"c"_s, u"-#0,-#1,a#2,b#3"_s},
        {{null, null, u"a"_s, u"b"_s}, u"c desc"_s, u"b#3,a#2,-#0,-#1"_s},
        {{u"b"_s, u"a"_s, null}, u"c desc"_s, u"b#0,a#1,-#2"_s},
        {{u"a"_s, null, u"b"_s}, u"c"_s, u"-#1,a#0,b#2"_s},
        {{u"b"_s, u"a"_s}, u"c, n"_s, u"a#1,b#0"_s},
        {{u"a"_s, u"a"_s}, u"c, n desc"_s, u"a#1,a#0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort.toStdString() + " " + c.expected.toStdString());
        RecordsetPtr rs = table({field(u"c"_s, AdoType::VarWChar), field(u"n"_s, AdoType::Integer)});
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            addRow(*rs, {c.codes[i], int(i)});
        rs->setSort(c.sort);
        QStringList printed;
        for (int position = 1; position <= rs->recordCount(); ++position) {
            const Variant code = rs->valueAt(position, 0);
            printed << (code.isNull() ? u"-"_s : code.toString()) + u'#' +
                           rs->valueAt(position, 1).toString();
        }
        EXPECT_EQ(printed.join(u','), c.expected);
    }
}

TEST(Recordset, SortTextErrorsLeaveTheSortInPlace)
{
    // A comma at the end reports 13, one past the 12 characters. The empty item in the fourth text
    // is reported at the second comma, at 10.
    const std::vector<std::pair<QString, int>> cases = {
        {u"vc_codex"_s, 1},
        {u"vc_code asc,"_s, 13},
        {u"vc_code upward"_s, 9},
        {u"vc_code, , L_Level"_s, 10},
    };
    RecordsetPtr rs = fixture::chart();
    rs->setSort(u"L_Level"_s);
    for (const auto& [text, position] : cases) {
        SCOPED_TRACE(text.toStdString());
        // Sort errors use the same exception type as filters. The sort set before the loop must
        // survive, so a refused text takes effect neither wholly nor in part.
        try {
            rs->setSort(text);
            ADD_FAILURE() << "no error";
        } catch (const EFilterError& e) {
            EXPECT_EQ(e.position(), position);
            EXPECT_EQ(e.text(), text);
        }
        EXPECT_EQ(rs->sort(), u"L_Level"_s);
    }
}

TEST(Recordset, SortAndFilterWorkTogether)
{
    RecordsetPtr rs = fixture::chart();
    rs->setSort(u"vc_code desc"_s);
    // Sort and filter are kept apart: a new filter is shown in the sort already set, and clearing
    // the sort further down leaves the filter in force.
    rs->setFilter(u"B_Visible = true"_s);
    EXPECT_EQ(column(*rs), u"2001,10020201,100202,100201,1002,1001"_s);
    rs->setFilter(u"vc_parent = '1002'"_s);
    EXPECT_EQ(column(*rs), u"100202,100201"_s);
    rs->setSort(u""_s);
    EXPECT_EQ(column(*rs), u"100201,100202"_s);
    rs->setSort(u"vc_code desc"_s);
    rs->setAbsolutePosition(1);
    // Position 1 is 100202 in descending order. The new code 0000 belongs at the end, and the row
    // gets there when the filter is set again, although the sort text is not.
    rs->setValue(fixture::Code, u"0000"_s);
    rs->setFilter(u"vc_parent = '1002'"_s);
    EXPECT_EQ(column(*rs), u"100201,0000"_s) << "the sort follows the edit once re-applied";
}

// A table big enough that equality filters go through the column indexes: 40 parents with 10
// children each, and the same rows checked the slow way after every kind of change.
TEST(Recordset, IndexedFiltersStayCurrentThroughChanges)
{
    using namespace fixture;
    RecordsetPtr rs = emptyChart();
    // Codes run from 0-0 to 39-9, and children with an even number are visible. A parent value
    // repeats over ten rows, so one key has to lead to several rows.
    for (int parent = 0; parent < 40; ++parent) {
        for (int child = 0; child < 10; ++child)
            addRow(*rs, {u"%1-%2"_s.arg(parent).arg(child), u"n"_s, u"P%1"_s.arg(parent), 1, 1, 3,
                         child % 2 == 0});
    }
    // Reads a fresh clone without filter or sort and compares parents ignoring case, as the filter
    // does. It uses neither setFilter nor find, so an index that is out of date cannot affect the
    // expected list.
    auto expected = [&](const QString& parent) {
        RecordsetPtr all = rs->clone();
        QStringList out;
        for (int position = 1; position <= all->recordCount(); ++position) {
            if (all->valueAt(position, Parent).toString().compare(parent, Qt::CaseInsensitive) == 0)
                out << all->valueAt(position, Code).toString();
        }
        return out.join(u',');
    };
    // Sets the filter, compares the view with the slow list, and then looks the parent up. The
    // rows in view all have that parent, so the first must be found at 1. An empty view skips the
    // lookup and compares 0 with 0.
    auto check = [&](const QString& parent) {
        SCOPED_TRACE(parent.toStdString());
        rs->setFilter(u"vc_parent = '%1'"_s.arg(parent));
        EXPECT_EQ(column(*rs), expected(parent));
        EXPECT_EQ(rs->recordCount() > 0 ? rs->find({Parent}, {parent}, {true, false}) : 0,
                  rs->recordCount() > 0 ? 1 : 0);
    };
    check(u"P7"_s);
    // Row 7-2 moves: P7 is left with nine rows and P8 has eleven, with 7-2 ahead of 8-0 because it
    // comes first in row order.
    rs->setAbsolutePosition(3);
    rs->setValue(Parent, u"p8"_s); // moves to P8, ignoring case
    check(u"P7"_s);
    check(u"P8"_s);
    rs->setFilter(u"vc_parent = 'P8'"_s);
    // Two deletions made through the filtered view must reach the index too, or the next check
    // would list rows that are gone.
    rs->deleteCurrent();
    rs->deleteCurrent();
    check(u"P8"_s);
    // The row has a NULL parent at first, so its place under P8 comes from the edit and not from
    // addNew.
    rs->addNew();
    rs->setValue(Parent, u"P8"_s);
    rs->setValue(Code, u"new"_s);
    check(u"P8"_s);
    rs->setFilter(u"vc_parent = 'P9'"_s);
    // Deletes until the parent P9 has no rows left. The key may have been in the index, and a
    // filter on it must now give an empty view.
    while (!rs->isEmpty())
        rs->deleteCurrent();
    check(u"P9"_s);
    // The second condition narrows what the parent alone would find: five of the ten children of
    // P10 are even.
    rs->setFilter(u"vc_parent = 'P10' and B_Visible = true"_s);
    EXPECT_EQ(column(*rs), u"10-0,10-2,10-4,10-6,10-8"_s);
}

TEST(Recordset, ReappliedFiltersSeeChangesMadeInBetween)
{
    RecordsetPtr rs = fixture::chart();
    RecordsetPtr other = rs->clone(false);
    rs->setFilter(u"B_Visible=true"_s);
    other->setFilter(u"B_Visible=true"_s);
    // rs switches between no filter and the same filter, while other hides one more row per round.
    // The count must go 6, 5, 4, so a result kept from an earlier round cannot be used again once
    // a cell has changed.
    for (int round = 0; round < 3; ++round) {
        rs->setFilter(u""_s);
        rs->setFilter(u"B_Visible=true"_s);
        EXPECT_EQ(rs->recordCount(), 6 - round);
        other->setAbsolutePosition(1);
        other->setValue(fixture::Visible, false);
        // Set again so that position 1 of the next round is a row that is still visible. The old
        // view would keep the row just hidden, and the next round would hide it a second time.
        other->setFilter(u"B_Visible=true"_s);
    }
}

// Boolean filters test many cells at a time: matches at the edges of those blocks, in the rows
// after the last whole block, NULL cells, deleted rows and a sort must all come out as row by row.
TEST(Recordset, BooleanFiltersOverManyRowsMatchRowByRow)
{
    using namespace fixture;
    constexpr int Rows = 200; // three blocks of 64 and a few rows more
    // 63 and 64, 127 and 128, and 191 and 192 lie on either side of a block edge, and 199 is the
    // last row. The NULL rows 1, 65 and 193 fall into the first block, the second, and the rows
    // after the last whole block.
    const std::set<int> trueRows = {0, 7, 63, 64, 127, 128, 191, 192, 199};
    const std::set<int> nullRows = {1, 65, 193};
    RecordsetPtr rs = emptyChart();
    for (int row = 0; row < Rows; ++row) {
        Variant visible;
        if (nullRows.count(row) == 0)
            visible = trueRows.count(row) > 0;
        // Codes count down from 200 for row 0 to 001 for row 199, so a sort by vc_code turns the
        // row order round. Levels repeat 0, 1, 2.
        addRow(*rs, {u"%1"_s.arg(Rows - row, 3, 10, QChar(u'0')), u"n"_s, u"p"_s, row % 3, 1, 3, visible});
    }
    // The higher row goes first. Deleting row 7 before it would move the later rows up by one, and
    // position 193 would then hold row 193 instead of row 192.
    for (const int deleted : {192, 7}) {
        rs->setAbsolutePosition(deleted + 1);
        rs->deleteCurrent();
    }
    using Wanted = std::function<bool(const Variant& visible, int level)>;
    // Works out the answer one value at a time from an unfiltered clone with the same sort, which
    // gives the block-wise test an independent result to match.
    auto expected = [&](const Wanted& wanted, const QString& sort) {
        RecordsetPtr all = rs->clone();
        all->setSort(sort);
        QStringList out;
        for (int position = 1; position <= all->recordCount(); ++position) {
            if (wanted(all->valueAt(position, Visible), all->valueAt(position, Level).toInt()))
                out << all->valueAt(position, Code).toString();
        }
        return out.join(u',');
    };
    // A NULL cell is in none of these results, so B_Visible<>false selects the same rows as
    // B_Visible=true and is not the complement of B_Visible=false.
    const std::vector<std::pair<QString, Wanted>> cases = {
        {u"B_Visible=true"_s, [](const Variant& v, int) { return !v.isNull() && v.toBool(); }},
        {u"B_Visible=false"_s, [](const Variant& v, int) { return !v.isNull() && !v.toBool(); }},
        {u"B_Visible<>false"_s, [](const Variant& v, int) { return !v.isNull() && v.toBool(); }},
        {u"B_Visible=false and L_Level=1"_s,
         [](const Variant& v, int level) { return !v.isNull() && !v.toBool() && level == 1; }},
    };
    for (const QString& sort : {QString(), u"vc_code"_s}) {
        rs->setSort(sort);
        for (const auto& [criteria, wanted] : cases) {
            SCOPED_TRACE(QString(criteria + u" sorted by "_s + sort).toStdString());
            rs->setFilter(criteria);
            EXPECT_EQ(column(*rs), expected(wanted, sort));
        }
        rs->setFilter(QString());
    }
}

TEST(Recordset, TrueFlagsReadABooleanFieldInViewOrderWithNullAsFalse)
{
    using namespace fixture;
    // The result has one byte for each row in view, so a caller cannot tell NULL from false in it.
    // A field that is not Boolean is refused.
    RecordsetPtr rs = emptyChart();
    addRow(*rs, {u"3"_s, u"n"_s, u"p"_s, 1, 1, 3, true});
    addRow(*rs, {u"1"_s, u"n"_s, u"p"_s, 1, 1, 3, Variant()});
    addRow(*rs, {u"2"_s, u"n"_s, u"p"_s, 1, 1, 3, false});
    EXPECT_EQ(rs->trueFlags(Visible), (std::vector<std::uint8_t>{1, 0, 0}));
    // Descending order is 3, 2, 1, which moves the NULL row to the end. With 3 filtered out, the
    // two rows left both give 0.
    rs->setSort(u"vc_code DESC"_s);
    EXPECT_EQ(rs->trueFlags(Visible), (std::vector<std::uint8_t>{1, 0, 0}));
    rs->setFilter(u"vc_code<>'3'"_s);
    EXPECT_EQ(rs->trueFlags(Visible), (std::vector<std::uint8_t>{0, 0}));
    EXPECT_THROW(rs->trueFlags(Level), EDatabaseError);
}

TEST(Recordset, AppenderWritesTypedValuesStraightIntoTheRows)
{
    using namespace fixture;
    RecordsetPtr rs = emptyChart();
    {
        // The enclosing block ends the appender before the rows are read. Cells that are not set
        // by the time of endRow() stay NULL.
        Recordset::RowAppender row(*rs);
        row.setText(Code, u"1001");
        row.setTextUtf8(Name, "银行存款");
        row.setInt64(Level, 2);
        row.setBool(Visible, true);
        // The field has two decimals, so 1.005 is stored as 1.01: the typed setters round to the
        // scale of the field as well.
        row.setDecimal(Amount, *Decimal::parse(u"1.005"));
        row.setDouble(Rate, 0.5);
        row.endRow();
        row.setTextUtf8(Code, "1002");
        row.setText(Level, u"7"); // converted, as setValue does
        row.setValue(Amount, u"2"_s);
        row.endRow();
        row.endRow(); // a row of NULLs
        // 2 to the power of 40 is more than the Leaf field can hold. The throw leaves the appender
        // usable, and the text set afterwards goes into the same unfinished row.
        EXPECT_THROW(row.setInt64(Leaf, std::int64_t(1) << 40), EDatabaseError);
        EXPECT_THROW(row.setInt64(99, 1), EDatabaseError);
        row.setText(Code, u"abandoned");
    }
    EXPECT_EQ(column(*rs, Code), u"1001,1002,-"_s) << "a row that is not ended is dropped";
    EXPECT_EQ(column(*rs, Name), u"银行存款,-,-"_s);
    EXPECT_EQ(column(*rs, Level), u"2,7,-"_s);
    EXPECT_EQ(column(*rs, Amount), u"1.01,2.00,-"_s);
    EXPECT_EQ(column(*rs, Visible), u"True,-,-"_s);
    rs->setFilter(u"vc_code = '1002'"_s);
    EXPECT_EQ(rs->recordCount(), 1);
}

TEST(Recordset, LongAndMalformedTextsReadBackAsWritten)
{
    using namespace fixture;
    // At 80,000 bytes of UTF-16 for this text and 70,000 for the byte array, the lengths are
    // beyond 65,535, the most that 16 bits can count.
    const QString longText(40000, u'x');
    const QString chinese = QString(15000, QChar(0x94F6)); // 45,000 bytes of UTF-8
    RecordsetPtr rs = table({field(u"t"_s, AdoType::LongVarWChar), field(u"b"_s, AdoType::LongVarBinary)});
    {
        Recordset::RowAppender row(*rs);
        row.setText(0, longText);
        row.setBytes(1, QByteArray(70000, 'b'));
        row.endRow();
        // The string_view passed on does not own its characters, so the byte array has to live
        // until setTextUtf8 returns.
        const QByteArray utf8 = chinese.toUtf8();
        row.setTextUtf8(0, std::string_view(utf8.constData(), std::size_t(utf8.size())));
        row.endRow();
        // The bytes 0xFF and 0xFE cannot occur in UTF-8. Each becomes one U+FFFD, so the text
        // reads back with three characters.
        row.setTextUtf8(0, "a\xff\xfe");
        EXPECT_THROW(row.setTextUtf8(1, "not bytes"), EVariantError); // converted as setValue does
        row.endRow();
    }
    ASSERT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->valueAt(1, 0), Variant(longText));
    EXPECT_EQ(rs->valueAt(1, 1).toBytes(), QByteArray(70000, 'b'));
    EXPECT_EQ(rs->valueAt(2, 0), Variant(chinese));
    EXPECT_EQ(rs->valueAt(3, 0), Variant(u"a\ufffd\ufffd"_s));
    // Texts count two bytes per character, whichever encoding they arrived in: 40000 * 2, then the
    // 70000 bytes, then 15000 * 2 and 3 * 2. The NULL cells add nothing.
    EXPECT_EQ(rs->valueBytes(), std::size_t(80000 + 70000 + 30000 + 6));
}

TEST(Recordset, RepeatedTextEditsKeepEveryValue)
{
    using namespace fixture;
    RecordsetPtr rs = emptyChart();
    for (int i = 0; i < 50; ++i)
        addRow(*rs, {u"%1"_s.arg(i)});
    rs->setFilter(u"vc_code = '7'"_s); // builds the index the edits must keep current
    rs->setFilter(QString());
    // Ten thousand edits whose lengths change from round to round: the suffix grows from 0 to 39
    // letters and then starts over, so a new text is often longer than the one it replaces.
    for (int round = 0; round < 200; ++round) {
        for (int position = 1; position <= 50; ++position) {
            rs->setAbsolutePosition(position);
            rs->setValue(Code, u"%1-%2"_s.arg(position - 1).arg(QString(round % 40, u'r')));
        }
    }
    // Round 199 was the last, and 199 % 40 is 39, so the eighth row must read 7- followed by 39
    // letters.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(rs->valueAt(i + 1, Code), Variant(u"%1-%2"_s.arg(i).arg(QString(199 % 40, u'r'))));
    rs->setFilter(u"vc_code = '7-%1'"_s.arg(QString(199 % 40, u'r')));
    EXPECT_EQ(rs->recordCount(), 1);
    // More than 200,000 characters were written, and about 2,000 of them are still in use, so the
    // bound would not hold if replaced texts piled up.
    EXPECT_LT(rs->bytesHeld(), std::size_t(64 * 1024)) << "old texts are given back";
}

TEST(Recordset, IndexesFindValuesAfterTheTextsAreRewritten)
{
    using namespace fixture;
    RecordsetPtr rs = emptyChart();
    for (int i = 0; i < 100; ++i)
        addRow(*rs, {u"Code-%1"_s.arg(i)});
    // Codes start at Code-0, which puts Code-42 at position 43.
    for (int lookup = 0; lookup < 2; ++lookup) // the second builds the index
        EXPECT_EQ(rs->find({Code}, {u"code-42"_s}, {true, false}), 43);
    // One row edited over and over leaves garbage that makes the column rewrite its texts.
    rs->setAbsolutePosition(1);
    for (int round = 0; round < 500; ++round)
        rs->setValue(Code, u"Code-0-%1"_s.arg(QString(40, QChar(u'a' + round % 26))));
    EXPECT_LT(rs->bytesHeld(), std::size_t(64 * 1024)) << "the texts were rewritten";
    // Rewriting moves the stored texts, so an index that still pointed at their old places would
    // miss these rows. The loop starts at 1 because the code of the first row has been edited.
    for (int i = 1; i < 100; ++i)
        EXPECT_EQ(rs->find({Code}, {u"CODE-%1"_s.arg(i)}, {true, false}), i + 1) << i;
    rs->setFilter(u"vc_code = 'Code-7'"_s);
    EXPECT_EQ(column(*rs), u"Code-7"_s);
}

// The packed word is the whole key: equal ignoring case gives one word, anything else another.
TEST(Recordset, ShortKeysPackToOneWordPerFoldedText)
{
    const QString kelvin = QString(QChar(0x212A));
    // The Kelvin sign folds to an ordinary k, so it packs like that letter although it lies
    // outside ASCII. The empty text also has a word of its own.
    const std::vector<std::pair<QString, QString>> same = {
        {u"Key"_s, u"kEY"_s}, {kelvin + u"ey"_s, u"key"_s}, {u""_s, u""_s}, {u"0012"_s, u"0012"_s}};
    for (const auto& [a, b] : same) {
        // Without this check, two texts that both fail to pack would pass as equal.
        EXPECT_NE(InlineKey::pack(a), InlineKey::None) << a.toStdString();
        EXPECT_EQ(InlineKey::pack(a), InlineKey::pack(b)) << a.toStdString();
    }
    // Leading zeros, the order of characters, a trailing space and the difference between digits
    // and letters must survive packing. An index that decides by the word alone would otherwise
    // return the wrong row.
    const std::vector<std::pair<QString, QString>> different = {
        {u"0"_s, u"00"_s}, {u"1"_s, u"01"_s}, {u"12"_s, u"21"_s}, {u""_s, u"0"_s},
        {u"a"_s, u"a "_s}, {u"1"_s, u"a"_s},  {u"1a"_s, u"a1"_s}, {u"\x01"_s, u"\x01\x01"_s}};
    for (const auto& [a, b] : different)
        EXPECT_NE(InlineKey::pack(a), InlineKey::pack(b)) << a.toStdString() << " " << b.toStdString();
    // None means that the text has no word and must be compared itself. Fifteen digits or nine
    // letters are too many, and these two characters do not fold to ASCII.
    for (const QString& tooLong : {u"123456789012345"_s, u"abcdefghi"_s, u"银"_s, u"é"_s})
        EXPECT_EQ(InlineKey::pack(tooLong), InlineKey::None) << tooLong.toStdString();
}

// Short keys are decided inside the index, long ones against the stored text: both must agree
// with a comparison that ignores case, including letters that fold to ASCII, and with an exact one.
TEST(Recordset, IndexedFindTellsShortAndLongKeysApart)
{
    using namespace fixture;
    const QString kelvin = QString(QChar(0x212A)); // folds to "k"
    // The keys lie around the limits of packing, 14 digits beside 15 and eight letters beside
    // nine, with a Kelvin sign, Chinese text and punctuation added. The positions expected below
    // count through this list from 1.
    const std::vector<QString> codes = {
        u"0"_s,         u"00"_s,          u"12345678901234"_s, u"123456789012345"_s, u"abcdefgh"_s,
        u"abcdefghi"_s, kelvin + u"ey"_s, u"银行存款"_s,       u"100203'&<>%"_s};
    RecordsetPtr rs = emptyChart();
    for (const QString& c : codes)
        addRow(*rs, {c});
    const Recordset::FindOptions noCase{true, false};
    // The misses matter as much as the hits: 000, abcdefg and 100203 each resemble a stored key of
    // another length and must not be taken for it.
    const std::vector<std::pair<QString, int>> lookups = {
        {u"0"_s, 1},
        {u"00"_s, 2},
        {u"000"_s, 0},
        {u"12345678901234"_s, 3},
        {u"123456789012345"_s, 4},
        {u"1234567890123"_s, 0},
        {u"ABCDEFGH"_s, 5},
        {u"ABCDEFGHI"_s, 6},
        {u"abcdefg"_s, 0},
        {u"KEY"_s, 7},
        {kelvin + u"EY"_s, 7},
        {u"银行存款"_s, 8},
        {u"银行"_s, 0},
        {u"100203'&<>%"_s, 9},
        {u"100203"_s, 0},
    };
    // Where case matters, a key of digits is decided inside the index and one with letters against the row.
    const std::vector<std::pair<QString, int>> exactLookups = {
        {u"00"_s, 2},  {u"12345678901234"_s, 3}, {u"abcdefgh"_s, 5},    {u"ABCDEFGH"_s, 0},
        {u"KEY"_s, 0}, {kelvin + u"ey"_s, 7},    {u"100203'&<>%"_s, 9},
    };
    // In the first run the opening lookup passes over the rows and the index answers from the
    // second one on, so both ways are held to the same list.
    auto check = [&] {
        for (const auto& [key, position] : lookups)
            EXPECT_EQ(rs->find({Code}, {key}, noCase), position) << key.toStdString();
        for (const auto& [key, position] : exactLookups)
            EXPECT_EQ(rs->find({Code}, {key}, {}), position) << "exact " << key.toStdString();
    };
    check();
    // Each row turned into a key of the other kind and back keeps the index current.
    for (int row = 1; row <= int(codes.size()); ++row) {
        // row counts from 1, so codes[row % size] is the code of the next row: row 1 becomes
        // 00-moved and then 0 again, and row 9 wraps round to 0-moved. The second check passes
        // only if the temporary keys are gone and the old ones lead to their rows again.
        rs->setAbsolutePosition(row);
        rs->setValue(Code, QString(codes[std::size_t(row) % codes.size()] + u"-moved"_s));
        rs->setValue(Code, codes[std::size_t(row) - 1]);
    }
    check();
}

TEST(Recordset, AppendRowsFromCopiesTheSourceViewOrRefuses)
{
    using namespace fixture;
    RecordsetPtr source = chart();
    source->setFilter(u"L_Level = 1"_s);
    source->setSort(u"vc_code desc"_s);

    // An extra field after those of the source is allowed and filled with NULL. Its index is 10
    // because the chart has ten fields.
    std::vector<FieldDef> fields = fieldsOf(*source);
    fields.push_back(field(u"B_Extra"_s, AdoType::Boolean));
    RecordsetPtr target = table(fields);
    // Filter and sort of the source decide what is copied, so two rows arrive, with 100202 first.
    target->appendRowsFrom(*source);
    EXPECT_EQ(column(*target), u"100202,100201"_s);
    EXPECT_EQ(column(*target, Amount), u"12.34,-"_s);
    EXPECT_EQ(column(*target, 10), u"-,-"_s);
    // The rows to copy are those present when the call starts. Reading on into the rows just
    // appended would never come to an end.
    target->appendRowsFrom(*target); // copying itself
    EXPECT_EQ(column(*target), u"100202,100201,100202,100201"_s);

    fields = fieldsOf(*source);
    // The amount has two decimals, so it needs a precision of 4. With 3, the copy fails on 100202.
    fields[Amount].precision = 3; // 12.34 does not fit
    RecordsetPtr narrow = table(fields);
    EXPECT_THROW(narrow->appendRowsFrom(*source), EDatabaseError);
    EXPECT_TRUE(narrow->isEmpty()) << "nothing half-copied";
    // Setting the filter builds the view again, which would bring out rows that were left in
    // storage without being shown.
    narrow->setFilter(u""_s);
    EXPECT_TRUE(narrow->isEmpty());

    fields = fieldsOf(*source);
    // The codes consist of digits and would convert, but a field of another type is refused as
    // such. A target with fewer fields than the source is refused too.
    fields[Code].type = AdoType::Integer;
    EXPECT_THROW(table(fields)->appendRowsFrom(*source), EDatabaseError) << "types differ";
    EXPECT_THROW(table({field(u"VC_CODE"_s, AdoType::VarWChar)})->appendRowsFrom(*source), EDatabaseError)
        << "fewer fields";
}

// Rows loaded again take the indexes of the rows before them where their cells are the very
// same, and build their own where they are not; either way lookups answer as they should.
TEST(Recordset, CarriedIndexesServeRowsLoadedAgainUnchanged)
{
    using namespace fixture;
    const RecordsetPtr earlier = chart();
    ASSERT_EQ(earlier->find({Code}, {u"100202"_s}, {}), 6);
    ASSERT_EQ(earlier->find({Code}, {u"100202"_s}, {}), 6); // the second lookup builds the code index
    // Copies the earlier rows into a new table, applies the change, and then carries the indexes
    // over. The new table has had no lookups, so growth of bytesHeld() across carryIndexesFrom
    // means that an index was taken.
    auto loadAgain = [&](const std::function<void(Recordset&)>& change) {
        RecordsetPtr again = table(fieldsOf(*earlier));
        again->appendRowsFrom(*earlier);
        change(*again);
        const std::size_t held = again->bytesHeld();
        again->carryIndexesFrom(*earlier);
        return std::pair(again, again->bytesHeld() > held);
    };
    const auto [same, sameCarried] = loadAgain([](Recordset&) {});
    EXPECT_TRUE(sameCarried);
    EXPECT_EQ(same->find({Code}, {u"10020201"_s}, {}), 7);
    // The edit must reach the lookup of this recordset and no other: 10020201 disappears here,
    // while the earlier recordset still finds it at 7.
    same->setAbsolutePosition(7);
    same->setValue(Code, u"10029999"_s); // the carried index follows edits like one built here
    EXPECT_EQ(same->find({Code}, {u"10020201"_s}, {}), 0);
    EXPECT_EQ(same->find({Code}, {u"10029999"_s}, {}), 7);
    EXPECT_EQ(earlier->find({Code}, {u"10020201"_s}, {}), 7) << "the earlier rows keep their own";

    // Code is the field with an index, and one differing cell, 1003 in place of 1002, is enough
    // for that index to be left behind. The size then does not grow, and lookups work from the new
    // rows.
    const auto [changed, changedCarried] = loadAgain([](Recordset& rows) {
        rows.setAbsolutePosition(2);
        rows.setValue(Code, u"1003"_s);
    });
    EXPECT_FALSE(changedCarried);
    EXPECT_EQ(changed->find({Code}, {u"1003"_s}, {}), 2);
    EXPECT_EQ(changed->find({Code}, {u"1002"_s}, {}), 0);
}

// A whole Boolean field is written in view order, straight into the cells when the view is every
// row in row order, row by row otherwise; NULL cells written become values.
TEST(Recordset, SetBooleansWritesTheFirstRowsOfTheView)
{
    using namespace fixture;
    // view prepares the recordset, values go to the first positions of that view, and newValues is
    // the number of NULL cells that receive a value. A Boolean takes one byte, so valueBytes()
    // must grow by exactly that number.
    struct Case {
        const char* name;
        std::function<void(Recordset&)> view;
        std::vector<std::uint8_t> values;
        QString expand; // of the rows left, in row order
        std::size_t newValues;
    };
    // Before the write, Expand reads True, True, True, False, NULL, False, False, True. A nonzero
    // byte counts as true whichever bit is set, and rows beyond the values given keep their cells.
    // In the sorted case the first value goes to 2001, the last row, and the fifth to 10020101,
    // the fourth row.
    const std::vector<Case> cases = {
        {"every row",
         [](Recordset&) {},
         {0, 1, 0, 0x80, 0xFF, 2, 0, 0x7F},
         u"False,True,False,True,True,True,False,True"_s,
         1},
        {"the first rows",
         [](Recordset&) {},
         {0, 1, 0, 1, 1},
         u"False,True,False,True,True,False,False,True"_s,
         1},
        {"filtered",
         [](Recordset& rs) { rs.setFilter(u"B_Visible=true"_s); },
         {0, 0, 2},
         u"False,False,True,False,-,False,False,True"_s,
         0},
        {"sorted",
         [](Recordset& rs) { rs.setSort(u"vc_code DESC"_s); },
         {0, 1, 1, 0, 0},
         u"True,True,True,False,False,True,True,False"_s,
         1},
        {"after a deletion",
         [](Recordset& rs) {
             rs.setAbsolutePosition(2);
             rs.deleteCurrent();
         },
         {0, 0, 1, 1},
         u"False,False,True,True,False,False,True"_s,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsetPtr rs = chart();
        c.view(*rs);
        // Measured after the view is prepared, because the deletion in the last case lowers
        // valueBytes() by itself.
        const std::size_t bytes = rs->valueBytes();
        rs->setBooleans(Expand, c.values);
        EXPECT_EQ(rs->valueBytes(), bytes + c.newValues);
        // A clone without filter or sort reads the result in row order, however rs looks at the
        // rows.
        RecordsetPtr all = rs->clone();
        EXPECT_EQ(column(*all, Expand), c.expand);
        all->setFilter(u"B_Expand=true"_s); // the cells a filter scans agree
        EXPECT_EQ(all->recordCount(), int(c.expand.count(u"True"_s)));
    }

    RecordsetPtr rs = chart();
    const QString before = column(*rs, Expand);
    // Nine values for eight rows, a field that is not Boolean, and a read-only clone are refused.
    // The comparison at the end shows that Expand kept its values.
    EXPECT_THROW(rs->setBooleans(Expand, std::vector<std::uint8_t>(9, 1)), EDatabaseError);
    EXPECT_THROW(rs->setBooleans(Level, std::vector<std::uint8_t>(1, 1)), EDatabaseError);
    EXPECT_THROW(rs->clone(true)->setBooleans(Expand, std::vector<std::uint8_t>(1, 1)), EDatabaseError);
    EXPECT_EQ(column(*rs, Expand), before);
}

TEST(Recordset, FieldGenerationFollowsTheFieldsCellsAndTheSetOfRows)
{
    using namespace fixture;
    RecordsetPtr rs = chart();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool changesLevels;
    };
    // The steps run one after another on the same recordset. Adding or deleting a row counts as a
    // change of the field even if no level was written, because anything derived from the column
    // then covers a different set of rows.
    const std::vector<Step> steps = {
        {"another field", [&] { rs->setValue(Name, u"x"_s); }, false},
        {"the same level", [&] { rs->setValue(Level, 0); }, false},
        {"another level", [&] { rs->setValue(Level, 5); }, true},
        {"another Boolean field", [&] { rs->setBooleans(Expand, std::vector<std::uint8_t>(2, 1)); }, false},
        {"a row added", [&] { addRow(*rs, {u"3001"_s}); }, true},
        {"a row deleted", [&] { rs->deleteCurrent(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Adding a row moves the cursor to it, so each step goes back to the first row. The step
        // that writes the same level depends on this: the first row has level 0.
        rs->moveFirst();
        const std::uint64_t before = rs->fieldGeneration(Level);
        step.change();
        // Checks both directions: the number rises when the field was touched and does not rise
        // otherwise.
        EXPECT_EQ(rs->fieldGeneration(Level) > before, step.changesLevels);
        EXPECT_GE(rs->fieldGeneration(Level), before);
    }
    EXPECT_THROW(rs->fieldGeneration(99), EDatabaseError);
}

TEST(Recordset, MeasuresTheBytesOfValuesAndStorage)
{
    using namespace fixture;
    RecordsetPtr rs = table({field(u"t"_s, AdoType::VarWChar), field(u"i"_s, AdoType::Integer),
                             field(u"s"_s, AdoType::SmallInt), field(u"b"_s, AdoType::Boolean),
                             field(u"d"_s, AdoType::Double)});
    addRow(*rs, {u"abc"_s, 1, 2, true, 0.5});
    // The row is one value short of the five fields, so its double stays NULL. NULL cells count
    // nothing, which leaves 4 bytes for the integer and 1 for the Boolean, against 6 + 4 + 2 + 1 +
    // 8 in the first row.
    addRow(*rs, {Variant(), 1, Variant(), false});
    EXPECT_EQ(rs->valueBytes(), std::size_t(6 + 4 + 2 + 1 + 8 + 4 + 1));
    rs->moveFirst();
    rs->setValue(0, u"abcdef"_s);
    EXPECT_EQ(rs->valueBytes(), std::size_t(12 + 4 + 2 + 1 + 8 + 4 + 1));
    // The 27 bytes of the first row go with it, and the 5 of the second remain.
    rs->deleteCurrent();
    EXPECT_EQ(rs->valueBytes(), std::size_t(4 + 1));

    RecordsetPtr chart = emptyChart();
    {
        Recordset::RowAppender row(*chart);
        // Codes have nine digits, are unique and rise with i, while ten rows in succession share a
        // parent.
        for (int i = 0; i < 20000; ++i) {
            row.setText(Code, u"%1"_s.arg(100000000 + i));
            row.setText(Name, u"银行存款明细"_s);
            row.setText(Parent, u"%1"_s.arg(1000000 + i / 10));
            row.setInt64(Level, 4);
            row.setInt64(Leaf, 1);
            row.setInt64(FundId, 3);
            row.setBool(Visible, i % 2 == 0);
            row.setBool(Expand, false);
            row.setDecimal(Amount, Decimal(i));
            row.setDouble(Rate, 0.5);
            row.endRow();
        }
    }
    // Sorting, filtering on two fields and looking up codes put the views and indexes to work
    // before the memory is measured.
    chart->setSort(u"vc_code"_s);
    chart->setFilter(u"B_Visible=true"_s);
    chart->setFilter(u"vc_parent = '1000005'"_s);
    // Parent 1000005 covers i from 50 to 59, so the code with i = 11 is not in view. Without the
    // filter it stands at 12, because the sort order follows i.
    EXPECT_EQ(chart->find({Code}, {u"100000011"_s}, {true, false}), 0);
    chart->setFilter(u""_s);
    EXPECT_EQ(chart->find({Code}, {u"100000011"_s}, {true, false}), 12);
    // The values and what has been built around them may take at most twice the size of the bare
    // values. The lower bound catches a bytesHeld() that leaves out the values themselves.
    EXPECT_LE(chart->bytesHeld(), 2 * chart->valueBytes());
    EXPECT_GE(chart->bytesHeld(), chart->valueBytes());
}

// Deleted rows leave the view where they stand; positions, finds, walks and rows added later must
// all agree with a plain list of the remaining codes, in and across the view's blocks of entries.
TEST(Recordset, DeletionsAnywhereKeepPositionsAndFindsRight)
{
    using namespace fixture;
    constexpr int Rows = 5000; // a few blocks of entries
    RecordsetPtr rs = emptyChart();
    std::vector<QString> model;
    for (int row = 0; row < Rows; ++row) {
        // Four digits with leading zeros make text order agree with number order, so reversing the
        // list gives the codes as the descending sort shows them.
        model.push_back(u"%1"_s.arg(row, 4, 10, QChar(u'0')));
        addRow(*rs, {model.back(), u"n"_s, u"p"_s, row % 3});
    }
    rs->setSort(u"vc_code desc"_s); // a view whose rows are not in row order
    std::reverse(model.begin(), model.end());
    RecordsetPtr other = rs->clone(false);
    // Compares the code at each position, and then looks up every 97th code twice, as a whole key
    // and as a partial one. ASSERT_EQ returns from this lambda alone, so the test goes on after a
    // mismatch.
    auto expectSame = [&] {
        ASSERT_EQ(rs->recordCount(), int(model.size()));
        for (int position = 1; position <= rs->recordCount(); ++position)
            ASSERT_EQ(rs->valueAt(position, Code).toString(), model[std::size_t(position) - 1]) << position;
        for (std::size_t i = 0; i < model.size(); i += 97) {
            EXPECT_EQ(rs->find({Code}, {model[i]}, {}), int(i) + 1) << "indexed: " << model[i].toStdString();
            EXPECT_EQ(rs->find({Code}, {model[i]}, {false, true}), int(i) + 1) << "scanned";
        }
    };
    // Positions are worked out from the view as it is at that step, since the count falls by one
    // each time. In the spread walk, step 1 with 4099 rows left gives 1 + 7919 % 4099, which is
    // 3821.
    const struct {
        const char* name;
        std::function<int(int step)> position; // 1-based, in the present view
    } walks[] = {
        {"first rows", [](int) { return 1; }},
        {"last rows", [&](int) { return rs->recordCount(); }},
        {"a block edge", [&](int) { return std::min(rs->recordCount(), 2048); }},
        {"spread", [&](int step) { return 1 + (step * 7919) % rs->recordCount(); }},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        for (int i = 0; i < 300; ++i) {
            // Kept in a variable because the deletion changes the count that some walks read, and
            // the list must lose its entry at the same place.
            const int position = walk.position(i);
            rs->setAbsolutePosition(position);
            rs->deleteCurrent();
            model.erase(model.begin() + (position - 1));
            // After the last row is deleted no row followed it, so there is nothing to compare.
            if (position <= int(model.size())) {
                ASSERT_EQ(code(*rs).toString(), model[std::size_t(position) - 1]) << "the row that followed";
            }
        }
        expectSame();
    }
    // A walk from the last row back, as filtering the list does: a row that fails is deleted and
    // the row then current is tested again.
    auto fails = [](const QString& code) { return code.toInt() % 2 == 0; };
    rs->moveLast();
    // After a deletion in the middle, the row that followed is current again. It has passed the
    // test before, so the next turn steps back over it. Deleting the last row makes the one before
    // it current, and stepping back from the first row sets bof and ends the loop.
    while (!rs->bof() && !rs->isEmpty()) {
        if (fails(code(*rs).toString()))
            rs->deleteCurrent();
        else
            rs->movePrevious();
    }
    std::erase_if(model, fails);
    expectSame();
    EXPECT_EQ(other->recordCount(), int(model.size())) << "a clone's view drops them too";
    // Rows added after deletions, past the end of the entries' last block.
    for (int row = 0; row < 600; ++row) {
        model.push_back(u"new%1"_s.arg(row));
        // The rows go to the end of the view in spite of the descending sort, which is not applied
        // again here, and the cursor moves to the row just added.
        addRow(*rs, {model.back(), u"n"_s, u"p"_s, 1});
        ASSERT_EQ(rs->absolutePosition(), int(model.size()));
    }
    EXPECT_EQ(rs->find({Code}, {u"NEW599"_s}, {true, false}), int(model.size()));
    expectSame();
}

} // namespace
