/*
 * Checks how recordset columns turn into typed fields: which field type and size an ADO type
 * gives, how values read as text, numbers and dates, how writes are converted, and how names are
 * found or refused. Most tests fill a small recordset, give it to a TADODataSet and compare what a
 * TField shows with what the recordset holds on the same row. Writes go through Edit and Post, so
 * a refused conversion can be told from a stored value.
 */
#include "data/DataErrors.h"
#include "data/TADODataSet.h"
#include "tests/platform/core/CorePrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the expected decimals from text, because a double can't hold a value like 0.1 exactly.
// The text must be a valid number, as there is no fallback.
Decimal dec(QStringView text)
{
    return Decimal::parse(text).value();
}

// The type depends on more than the ADO type: auto-increment turns an integer into ftAutoInc, and
// decimals become ftBCD up to precision 18 and ftFMTBcd from 19.
TEST(FieldType, FollowsTheAdoType)
{
    struct Case {
        FieldDef def;
        TFieldType type;
        // The scale for decimals, the defined size for texts, GUIDs and bytes, and 0 for the rest.
        int size;
    };
    // Unsigned types get a field type wide enough for their upper half: UnsignedInt maps to
    // ftLargeint because values above 2147483647 don't fit a signed 32-bit integer.
    const Case cases[] = {
        {{.name = u"f"_s, .type = AdoType::SmallInt}, ftSmallint, 0},
        {{.name = u"f"_s, .type = AdoType::TinyInt}, ftSmallint, 0},
        {{.name = u"f"_s, .type = AdoType::UnsignedTinyInt}, ftWord, 0},
        {{.name = u"f"_s, .type = AdoType::UnsignedSmallInt}, ftWord, 0},
        {{.name = u"f"_s, .type = AdoType::Integer}, ftInteger, 0},
        {{.name = u"f"_s, .type = AdoType::Integer, .autoIncrement = true}, ftAutoInc, 0},
        {{.name = u"f"_s, .type = AdoType::BigInt}, ftLargeint, 0},
        {{.name = u"f"_s, .type = AdoType::UnsignedInt}, ftLargeint, 0},
        {{.name = u"f"_s, .type = AdoType::UnsignedBigInt}, ftLargeint, 0},
        {{.name = u"f"_s, .type = AdoType::Single}, ftFloat, 0},
        {{.name = u"f"_s, .type = AdoType::Double}, ftFloat, 0},
        {{.name = u"f"_s, .type = AdoType::Currency}, ftCurrency, 0},
        {{.name = u"f"_s, .type = AdoType::Numeric, .precision = 18, .numericScale = 6}, ftBCD, 6},
        {{.name = u"f"_s, .type = AdoType::Numeric, .precision = 19, .numericScale = 6}, ftFMTBcd, 6},
        {{.name = u"f"_s, .type = AdoType::Decimal, .precision = 10, .numericScale = 2}, ftBCD, 2},
        {{.name = u"f"_s, .type = AdoType::VarNumeric, .precision = 38, .numericScale = 10}, ftFMTBcd, 10},
        {{.name = u"f"_s, .type = AdoType::Boolean}, ftBoolean, 0},
        {{.name = u"f"_s, .type = AdoType::DBDate}, ftDate, 0},
        {{.name = u"f"_s, .type = AdoType::DBTime}, ftTime, 0},
        {{.name = u"f"_s, .type = AdoType::Date}, ftDateTime, 0},
        {{.name = u"f"_s, .type = AdoType::DBTimeStamp}, ftDateTime, 0},
        {{.name = u"f"_s, .type = AdoType::FileTime}, ftDateTime, 0},
        {{.name = u"f"_s, .type = AdoType::Char, .definedSize = 4}, ftString, 4},
        {{.name = u"f"_s, .type = AdoType::VarChar, .definedSize = 20}, ftString, 20},
        {{.name = u"f"_s, .type = AdoType::BSTR}, ftWideString, 0},
        {{.name = u"f"_s, .type = AdoType::WChar, .definedSize = 8}, ftWideString, 8},
        {{.name = u"f"_s, .type = AdoType::VarWChar, .definedSize = 60}, ftWideString, 60},
        {{.name = u"f"_s, .type = AdoType::LongVarChar}, ftMemo, 0},
        {{.name = u"f"_s, .type = AdoType::LongVarWChar}, ftWideMemo, 0},
        {{.name = u"f"_s, .type = AdoType::GUID, .definedSize = 16}, ftGuid, 16},
        {{.name = u"f"_s, .type = AdoType::Binary, .definedSize = 8}, ftBytes, 8},
        {{.name = u"f"_s, .type = AdoType::VarBinary, .definedSize = 8}, ftVarBytes, 8},
        {{.name = u"f"_s, .type = AdoType::LongVarBinary}, ftBlob, 0},
        {{.name = u"f"_s, .type = AdoType::Variant}, ftUnknown, 0},
        {{.name = u"f"_s, .type = AdoType::Chapter}, ftUnknown, 0},
    };
    for (const Case& c : cases) {
        // The ADO type number identifies the case in a failure, as every definition has the same
        // name.
        EXPECT_EQ(fieldTypeOf(c.def), c.type) << "ADO type " << int(c.def.type);
        EXPECT_EQ(TFieldDef(c.def, 0).Size(), c.size) << "ADO type " << int(c.def.type);
    }
}

// One row of typed values and one row of NULLs.
class FieldValues : public ::testing::Test {
protected:
    FieldValues()
    {
        rs->appendField({.name = u"s"_s, .type = AdoType::VarChar, .definedSize = 10});
        rs->appendField({.name = u"i"_s, .type = AdoType::Integer});
        rs->appendField({.name = u"big"_s, .type = AdoType::BigInt});
        rs->appendField({.name = u"f"_s, .type = AdoType::Double});
        rs->appendField({.name = u"b"_s, .type = AdoType::Boolean});
        rs->appendField({.name = u"d"_s, .type = AdoType::DBDate});
        rs->appendField({.name = u"t"_s, .type = AdoType::DBTime});
        rs->appendField({.name = u"dt"_s, .type = AdoType::DBTimeStamp});
        // The same type as "dt", but its value has no time of day, to show that the text then
        // leaves the time out.
        rs->appendField({.name = u"midnight"_s, .type = AdoType::DBTimeStamp});
        rs->appendField({.name = u"n"_s, .type = AdoType::Numeric, .precision = 18, .numericScale = 2});
        rs->open();
        rs->addNew();
        // The values are in the order of the appendField calls, since the loop pairs them by
        // index; a new column needs its value at the same place. The "t" entry uses 1899-12-30,
        // day zero of TDateTime, so only its time counts.
        const Variant values[] = {u"文本 abc"_s,
                                  42,
                                  std::int64_t{1} << 40,
                                  2.5,
                                  true,
                                  TDateTime::fromParts(2024, 1, 5),
                                  TDateTime::fromParts(1899, 12, 30, 10, 30, 15),
                                  TDateTime::fromParts(2024, 1, 5, 10, 30),
                                  TDateTime::fromParts(2024, 1, 5),
                                  dec(u"12.5")};
        for (int i = 0; i < rs->fieldCount(); ++i)
            rs->setValue(i, values[i]);
        // No value is set on this second row, which leaves every column NULL.
        rs->addNew();
        dataSet.setObjectName(u"FDataSet_wfh"_s);
        // Filling the recordset left it on the NULL row; handing it over puts the dataset on the
        // first record, where the tests start.
        dataSet.SetRecordset(rs);
    }

    TField* field(QStringView name) { return dataSet.FieldByName(name); }

    // Shared with the dataset and kept here too, so tests can read the stored value beside the
    // field's.
    RecordsetPtr rs = Recordset::create();
    TADODataSet dataSet;
};

TEST_F(FieldValues, ReadsEachKindAndTheDefaultsOfNull)
{
    struct Case {
        QString field;
        TFieldType type;
        QString text;
    };
    // Decimals are padded to the column's scale, so 12.5 reads as 12.50.
    const Case cases[] = {
        {u"s"_s, ftString, u"文本 abc"_s},
        {u"i"_s, ftInteger, u"42"_s},
        {u"big"_s, ftLargeint, u"1099511627776"_s},
        {u"f"_s, ftFloat, u"2.5"_s},
        {u"b"_s, ftBoolean, u"True"_s},
        {u"d"_s, ftDate, u"2024-01-05"_s},
        {u"t"_s, ftTime, u"10:30:15"_s},
        {u"dt"_s, ftDateTime, u"2024-01-05 10:30:00"_s},
        {u"midnight"_s, ftDateTime, u"2024-01-05"_s},
        {u"n"_s, ftBCD, u"12.50"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field(c.field)->DataType(), c.type) << c.field.toStdString();
        EXPECT_EQ(field(c.field)->AsString(), c.text) << c.field.toStdString();
    }

    struct Number {
        QString field;
        int integer;
        bool boolean;
        double number;
    };
    // Rounding goes to the even neighbour for decimals as well: 12.5 gives 12, where rounding away
    // from zero would give 13.
    const Number numbers[] = {
        {u"i"_s, 42, true, 42},
        {u"f"_s, 2, true, 2.5}, // half to even
        {u"b"_s, 1, true, 1},
        {u"n"_s, 12, true, 12.5},
    };
    for (const Number& n : numbers) {
        EXPECT_EQ(field(n.field)->AsInteger(), n.integer) << n.field.toStdString();
        EXPECT_EQ(field(n.field)->AsBoolean(), n.boolean) << n.field.toStdString();
        EXPECT_DOUBLE_EQ(field(n.field)->AsFloat(), n.number) << n.field.toStdString();
    }
    // A value out of range throws instead of being cut to its low 32 bits, which would give 0
    // here.
    EXPECT_THROW(field(u"big")->AsInteger(), EVariantError) << "does not fit 32 bits";
    EXPECT_THROW(field(u"s")->AsInteger(), EVariantError);
    EXPECT_EQ(field(u"dt")->AsDateTime(), TDateTime::fromParts(2024, 1, 5, 10, 30));

    // On the NULL row each read gives its type's zero value without throwing, so only IsNull or
    // Value tells a NULL from a real 0 or an empty text.
    dataSet.Next();
    for (const Case& c : cases) {
        TField* f = field(c.field);
        EXPECT_TRUE(f->IsNull()) << c.field.toStdString();
        EXPECT_TRUE(f->Value().isNull()) << c.field.toStdString();
        EXPECT_EQ(f->AsString(), u""_s) << c.field.toStdString();
        EXPECT_EQ(f->AsInteger(), 0) << c.field.toStdString();
        EXPECT_FALSE(f->AsBoolean()) << c.field.toStdString();
        EXPECT_EQ(f->AsFloat(), 0.0) << c.field.toStdString();
        EXPECT_EQ(f->AsDateTime(), TDateTime()) << c.field.toStdString();
    }
}

// A write is converted to the column's type at once, and a value that can't be converted is
// refused before it reaches the buffer.
TEST_F(FieldValues, WritesConvertToTheFieldsKind)
{
    struct Case {
        const char* name;
        QString field;
        std::function<void(TField&)> write;
        Variant stored; // what Post leaves in the recordset
    };
    // Blanks around a number are ignored. An empty text clears a number field, but a text field
    // keeps it as a text distinct from Null.
    const Case cases[] = {
        {"text into an integer", u"i"_s, [](TField& f) { f.SetAsString(u" 17 "_s); }, 17},
        {"empty text makes a number Null", u"i"_s, [](TField& f) { f.SetAsString(u""_s); }, Variant()},
        {"empty text stays a text", u"s"_s, [](TField& f) { f.SetAsString(u""_s); }, u""_s},
        {"Boolean into a text", u"s"_s, [](TField& f) { f.SetAsBoolean(false); }, u"False"_s},
        {"number text into a Boolean", u"b"_s, [](TField& f) { f.SetAsString(u"0"_s); }, false},
        {"float into a decimal", u"n"_s, [](TField& f) { f.SetAsFloat(0.1); }, dec(u"0.1")},
        {"ISO text into a date", u"dt"_s, [](TField& f) { f.SetAsString(u"2023-12-31T08:00:00"_s); },
         TDateTime::fromParts(2023, 12, 31, 8)},
        {"date into a date", u"d"_s, [](TField& f) { f.SetAsDateTime(TDateTime::fromParts(2020, 2, 29)); },
         TDateTime::fromParts(2020, 2, 29)},
        {"clear", u"f"_s, [](TField& f) { f.Clear(); }, Variant()},
    };
    for (const Case& c : cases) {
        // All cases write to the first row, one after the other. Each checks just the column it
        // wrote, so values left by earlier cases do no harm.
        dataSet.First();
        dataSet.Edit();
        c.write(*field(c.field));
        dataSet.Post();
        EXPECT_EQ(rs->value(rs->fieldIndex(c.field)), c.stored) << c.name;
    }

    struct Refused {
        const char* name;
        QString field;
        Variant value;
    };
    const Refused refused[] = {
        {"letters into an integer", u"i"_s, u"abc"_s},
        {"fraction into an integer text", u"i"_s, u"1.5x"_s},
        {"no date", u"d"_s, u"yesterday"_s},
        {"array into a text", u"s"_s, Variant::array({1, 2})},
    };
    // One edit stays open for all refusals, which also shows that a refused write doesn't end it.
    dataSet.Edit();
    for (const Refused& r : refused) {
        EXPECT_THROW(field(r.field)->SetValue(r.value), EVariantError) << r.name;
        // Compared with the recordset rather than with fixed values, because the loop above has
        // already changed this row.
        EXPECT_EQ(field(r.field)->Value(), rs->value(rs->fieldIndex(r.field))) << r.name;
    }
    dataSet.Cancel();
}

// An ftBCD field rounds to four decimal places, although the column has six. A key taken from such
// a field may therefore miss its own row, so exact keys must be read from the recordset.
TEST(Field, BcdKeyShowsFourPlacesWhileTheRecordsetKeepsEveryDigit)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField({.name = u"l_id"_s, .type = AdoType::Numeric, .precision = 18, .numericScale = 6});
    // The same digits at precision 24 give an ftFMTBcd field, which doesn't round.
    rs->appendField({.name = u"wide"_s, .type = AdoType::Numeric, .precision = 24, .numericScale = 6});
    rs->appendField({.name = u"vc_name"_s, .type = AdoType::VarWChar, .definedSize = 20});
    rs->open();
    struct Row {
        QString id;
        QString shown;
    };
    // Rounding happens in one step from the full value: 1.123449 gives 1.1234, while going through
    // 1.12345 first would give 1.1235. At exactly half, 2.000050 gives 2.0001, where half to even
    // would give 2.0000.
    const Row rows[] = {
        {u"1.123449"_s, u"1.1234"_s},   {u"1.123456"_s, u"1.1235"_s},
        {u"2.000050"_s, u"2.0001"_s}, // half away from zero
        {u"-2.000050"_s, u"-2.0001"_s}, {u"7.250000"_s, u"7.2500"_s},
    };
    for (const Row& row : rows) {
        rs->addNew();
        rs->setValue(0, dec(row.id));
        rs->setValue(1, dec(row.id));
        rs->setValue(2, row.id);
    }
    TADODataSet dataSet;
    dataSet.SetRecordset(rs);
    TField* id = dataSet.FieldByName(u"l_id");
    EXPECT_EQ(id->DataType(), ftBCD);
    EXPECT_EQ(dataSet.FieldByName(u"wide")->DataType(), ftFMTBcd);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(id->AsString(), row.shown);
        EXPECT_EQ(id->Value(), Variant(dec(row.shown)));
        EXPECT_EQ(dataSet.FieldByName(u"wide")->AsString(), row.id) << "FMT BCD keeps every digit";
        EXPECT_EQ(rs->value(0), Variant(dec(row.id))) << "the recordset keeps every digit";

        // The key read through the field finds no row (or another one); the raw one finds this row.
        const int recNo = dataSet.RecNo();
        const Variant rounded = id->Value();
        const Variant exact = rs->value(0);
        // Starting from the first record means a later row is reached only if Locate really finds
        // it.
        dataSet.First();
        // The two sides agree only if the rounded key finds this row exactly when rounding lost
        // nothing. Of these rows that holds for 7.25 alone.
        EXPECT_EQ(dataSet.Locate(u"l_id"_s, rounded, {}) && dataSet.RecNo() == recNo,
                  dec(row.shown) == dec(row.id));
        // Also puts the cursor back on this row, which the Next at the end of the loop needs to go
        // on to the following one.
        ASSERT_TRUE(dataSet.Locate(u"l_id"_s, exact, {}));
        EXPECT_EQ(dataSet.RecNo(), recNo);
        dataSet.Next();
    }
}

// A hidden column keeps its place among the definitions but gets no field, so the two numberings
// drift apart: VC_NAME is column 2 of the recordset and field 1 of the dataset.
TEST(Field, HiddenColumnHasADefinitionButNoField)
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField({.name = u"VC_CODE"_s, .type = AdoType::VarWChar, .definedSize = 20});
    rs->appendField({.name = u"L_ROWID"_s, .type = AdoType::Integer, .hidden = true});
    rs->appendField({.name = u"VC_NAME"_s, .type = AdoType::VarWChar, .definedSize = 60});
    rs->open();
    for (int i = 1; i <= 3; ++i) {
        rs->addNew();
        // Row i gets the code "10i" and the row id 100 + i, so the third row holds "103" and 103,
        // and the code confirms which row Locate found.
        rs->setValues({{0, u"10%1"_s.arg(i)}, {1, 100 + i}, {2, u"name %1"_s.arg(i)}});
    }
    TADODataSet dataSet;
    dataSet.setObjectName(u"FDataSet_yfh"_s);
    dataSet.SetRecordset(rs);

    const TFieldDefs& defs = dataSet.FieldDefs();
    ASSERT_EQ(defs.Count(), 3);
    EXPECT_TRUE(defs[1].Hidden());
    EXPECT_EQ(defs.Find(u"l_rowid").FieldNo(), 1);
    EXPECT_EQ(defs.Find(u"l_rowid").DataType(), ftInteger);
    EXPECT_EQ(dataSet.FieldCount(), 2);
    EXPECT_EQ(dataSet.FindField(u"L_ROWID"), nullptr);
    EXPECT_THROW(dataSet.FieldByName(u"L_ROWID"), EDatabaseError);
    EXPECT_EQ(dataSet.Fields(1)->FieldName(), u"VC_NAME"_s);
    EXPECT_EQ(dataSet.Fields(1)->Index(), 1);

    // Keys in a hidden column are located all the same.
    ASSERT_TRUE(dataSet.Locate(u"L_ROWID"_s, 103, {}));
    EXPECT_EQ(dataSet.FieldByName(u"vc_code")->AsString(), u"103"_s);
}

// The message names the dataset as well as the field, since one form can use several datasets with
// the same columns.
TEST(Field, UnknownNamesRaiseNamingTheFieldAndTheDataSet)
{
    TADODataSet dataSet;
    RecordsetPtr rs = Recordset::create();
    rs->appendField({.name = u"VC_CODE"_s, .type = AdoType::VarWChar, .definedSize = 20});
    rs->open();
    dataSet.SetRecordset(rs);
    // Names are matched without regard to case, and both lookups return the very same field
    // object.
    EXPECT_EQ(dataSet.FieldByName(u"vc_code"), dataSet.FindField(u"Vc_Code"));
    EXPECT_EQ(dataSet.FieldByName(u"vc_code")->DataSet(), &dataSet);

    struct Case {
        QString dataSetName;
        std::function<void(TDataSet&)> lookUp;
        QString message;
    };
    // Without an object name the message drops the prefix and its colon. The dataset has one
    // column, so index 1 is the first one out of range.
    const Case cases[] = {
        {u"FDataSet_yfh"_s, [](TDataSet& ds) { ds.FieldByName(u"vc_nope"); },
         u"FDataSet_yfh: Field 'vc_nope' not found"_s},
        {u""_s, [](TDataSet& ds) { ds.FieldByName(u"vc_nope"); }, u"Field 'vc_nope' not found"_s},
        {u"FDataSet_wfh"_s, [](TDataSet& ds) { ds.FieldDefs().Find(u"B_Visible"); },
         u"FDataSet_wfh: Field 'B_Visible' not found"_s},
        {u"FDataSet_wfh"_s, [](TDataSet& ds) { ds.Fields(1); },
         u"FDataSet_wfh: Field index 1 out of range"_s},
    };
    for (const Case& c : cases) {
        // Renamed while open: the message must use the name at the time of the error, also when it
        // comes from FieldDefs.
        dataSet.setObjectName(c.dataSetName);
        try {
            c.lookUp(dataSet);
            ADD_FAILURE() << c.message.toStdString() << ": no error";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
    // FindField and IndexOf report a missing name with nullptr and -1, for callers that treat the
    // field as optional.
    EXPECT_EQ(dataSet.FindField(u"vc_nope"), nullptr);
    EXPECT_EQ(dataSet.FieldDefs().IndexOf(u"vc_nope"), -1);
}

} // namespace
