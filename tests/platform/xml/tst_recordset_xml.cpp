/*
 * Checks the XML text form of a recordset in both directions: recordsets are written and read
 * back, foreign texts are read, and faulty texts and values must fail with a message that says
 * what is wrong. Small helpers build field definitions, recordsets and schema texts; rowsOf then
 * turns a whole table into lines for a single comparison, and messageOf turns a failed read into
 * its message. The writer is also driven by hand, where beginRow, one add call per field in field
 * order, endRow and at the end finish have to follow each other.
 */
#include "xml/RecordsetXml.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// hidden and autoIncrement are not parameters: tests that need them set them on the result. By
// default a field may be NULL and has size, precision and scale 0.
FieldDef field(const QString& name, AdoType type, int size = 0,
               std::uint32_t attributes = FieldAttr::MayBeNull, int precision = 0, int scale = 0)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.definedSize = size;
    def.attributes = attributes;
    def.precision = precision;
    def.numericScale = scale;
    return def;
}

// The parse result is dereferenced at once, so the literal must be a well-formed decimal.
Decimal decimal(const char16_t* text)
{
    return *Decimal::parse(QStringView(text));
}

// Date-only values leave the time at midnight. Values that hold only a time are built on
// 1899-12-30, the day the reader gives them.
TDateTime moment(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return TDateTime::fromParts(y, mo, d, h, mi, s, ms);
}

// Fields are appended before open, and rows are filled by position, so the values must stand in
// the order of the fields. A row with fewer values than fields leaves the rest as addNew made
// them.
RecordsetPtr makeRecordset(const std::vector<FieldDef>& fields, const std::vector<std::vector<Variant>>& rows)
{
    RecordsetPtr recordset = Recordset::create();
    for (const FieldDef& def : fields)
        recordset->appendField(def);
    recordset->open();
    for (const std::vector<Variant>& row : rows) {
        recordset->addNew();
        for (std::size_t i = 0; i < row.size(); ++i)
            recordset->setValue(int(i), row[i]);
    }
    return recordset;
}

// One line per row, "a|b|NULL", so that one comparison checks a whole table.
QStringList rowsOf(const Recordset& recordset)
{
    QStringList lines;
    // Positions count from 1 and fields from 0. A NULL becomes the word NULL, which keeps it apart
    // from an empty text: that gives nothing between the bars.
    for (int position = 1; position <= recordset.recordCount(); ++position) {
        QStringList cells;
        for (int field = 0; field < recordset.fieldCount(); ++field) {
            const Variant value = recordset.valueAt(position, field);
            cells << (value.isNull() ? u"NULL"_s : value.toString());
        }
        lines << cells.join(u'|');
    }
    return lines;
}

// Only EXmlError is caught; another exception passes on and fails the test by itself. A text that
// reads without error gives "(no error)", so a missing error shows up in the failed comparison.
QString messageOf(std::string_view text)
{
    try {
        readRecordsetXml(text);
    } catch (const EXmlError& error) {
        return error.message();
    }
    return u"(no error)"_s;
}

// Compares member by member, so a member added to FieldDef needs a line here to be checked. The
// trace puts the field's name into each failure.
void expectSameDefs(const FieldDef& expected, const FieldDef& actual)
{
    SCOPED_TRACE(expected.name.toStdString());
    EXPECT_EQ(expected.name, actual.name);
    EXPECT_EQ(expected.type, actual.type);
    EXPECT_EQ(expected.definedSize, actual.definedSize);
    EXPECT_EQ(expected.attributes, actual.attributes);
    EXPECT_EQ(expected.precision, actual.precision);
    EXPECT_EQ(expected.numericScale, actual.numericScale);
    EXPECT_EQ(expected.hidden, actual.hidden);
    EXPECT_EQ(expected.autoIncrement, actual.autoIncrement);
}

std::string withSchema(const std::string& columns, const std::string& rows)
{
    return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
           "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' xmlns:rs='urn:schemas-microsoft-com:rowset' "
           "xmlns:z='#RowsetSchema'>\n<s:Schema id='RowsetSchema'>\n<s:ElementType name='row' "
           "content='eltOnly'>\n" +
           columns + "<s:extends type='rs:rowbase'/>\n</s:ElementType>\n</s:Schema>\n<rs:data>\n" + rows +
           "</rs:data>\n</xml>\n";
}

// number becomes rs:number, which sets the order of the fields. datatype is put in as raw
// attribute text, so it brings its own names and quotes.
std::string column(const std::string& name, const std::string& datatype, int number = 1)
{
    return "<s:AttributeType name='" + name + "' rs:number='" + std::to_string(number) + "'>\n<s:datatype " +
           datatype + "/>\n</s:AttributeType>\n";
}

} // namespace

TEST(RecordsetXml, EveryTypeRoundTripsWithItsDefinitionAndValues)
{
    const std::uint32_t rw = FieldAttr::Updatable | FieldAttr::IsNullable | FieldAttr::MayBeNull;
    // Sizes, precisions, scales and attribute sets differ between the fields, so that a property
    // the text loses or mixes up is noticed by expectSameDefs.
    std::vector<FieldDef> fields = {
        field(u"B"_s, AdoType::Boolean, 2, rw | FieldAttr::Fixed),
        field(u"I1"_s, AdoType::TinyInt, 1),
        field(u"I2"_s, AdoType::SmallInt, 2, rw, 5),
        field(u"I4"_s, AdoType::Integer, 4, FieldAttr::Fixed | FieldAttr::KeyColumn, 10),
        field(u"I8"_s, AdoType::BigInt, 8),
        field(u"U1"_s, AdoType::UnsignedTinyInt, 1),
        field(u"U2"_s, AdoType::UnsignedSmallInt, 2),
        field(u"U4"_s, AdoType::UnsignedInt, 4),
        field(u"U8"_s, AdoType::UnsignedBigInt, 8),
        field(u"R4"_s, AdoType::Single, 4, rw, 7),
        field(u"R8"_s, AdoType::Double, 8, rw, 15),
        field(u"CY"_s, AdoType::Currency, 8, rw, 19),
        field(u"DEC"_s, AdoType::Decimal, 19, rw, 28, 6),
        field(u"NUM"_s, AdoType::Numeric, 19, rw, 18, 8),
        field(u"VNUM"_s, AdoType::VarNumeric, 0, rw, 38, 2),
        field(u"DT"_s, AdoType::Date, 16),
        field(u"TS"_s, AdoType::DBTimeStamp, 16, rw, 19, 3),
        field(u"FT"_s, AdoType::FileTime, 8),
        field(u"D"_s, AdoType::DBDate, 6),
        field(u"T"_s, AdoType::DBTime, 6),
        field(u"BSTR"_s, AdoType::BSTR, 50),
        field(u"CH"_s, AdoType::Char, 4, rw | FieldAttr::Fixed),
        field(u"VC"_s, AdoType::VarChar, 40, rw),
        field(u"LVC"_s, AdoType::LongVarChar, 2147483647, rw | FieldAttr::Long),
        field(u"WCH"_s, AdoType::WChar, 3, FieldAttr::Fixed),
        field(u"VW"_s, AdoType::VarWChar, 100, 0),
        field(u"LVW"_s, AdoType::LongVarWChar, 1073741823, FieldAttr::Long | FieldAttr::MayBeNull),
        field(u"G"_s, AdoType::GUID, 16),
        field(u"BIN"_s, AdoType::Binary, 4, FieldAttr::Fixed | FieldAttr::MayBeNull),
        field(u"VB"_s, AdoType::VarBinary, 20),
        field(u"LVB"_s, AdoType::LongVarBinary, 2147483647, FieldAttr::Long | FieldAttr::MayBeNull),
        // The four columns the account screen adds: no MayBeNull bit, which readers assume by default.
        field(u"B_Expand"_s, AdoType::Boolean, 1, 0x24),
    };
    // Set on the I8 and I4 fields so that both flags are also compared when they are true.
    fields[4].hidden = true;
    fields[3].autoIncrement = true;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. The last byte is '<', which would break the markup if it went out unencoded.
    const QByteArray bytes("\x00\xff\x10<", 4);
    // The first row leans to the limits of the types, the second to opposite limits, zeros and
    // empty values, and the third is all NULL. Empty texts and empty byte arrays have to come back
    // as values and not as NULL. U8 stops at the largest signed 64-bit number, because its value
    // is carried here as std::int64_t.
    const std::vector<std::vector<Variant>> rows = {
        {true,
         127,
         -32768,
         std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int64_t>::min(),
         255,
         65535,
         std::int64_t(4294967295),
         std::numeric_limits<std::int64_t>::max(),
         0.5,
         0.1,
         decimal(u"-922337203685477.5807"),
         decimal(u"123456789.123456"),
         decimal(u"1234567890.12345678"),
         decimal(u"-0.05"),
         moment(2024, 2, 29, 13, 45, 30, 123),
         moment(1899, 12, 29, 6),
         moment(2000, 1, 1, 0, 0, 1),
         moment(2024, 1, 31),
         moment(1899, 12, 30, 23, 59, 59, 500),
         u"bstr"_s,
         u"ab  "_s,
         u"Quote ' \" <tag> & amp;"_s,
         u"line1\nline2\tTab\r\nend \\ back"_s,
         u"中文字"_s,
         u"银行存款——\x007f\x0085"_s,
         QString(5000, u'长'),
         u"{01234567-89AB-CDEF-0123-456789ABCDEF}"_s,
         bytes,
         QByteArray("\x01\x02", 2),
         QByteArray(3000, '\x7f'),
         false},
        {false,
         -128,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         -3.4028234663852886e38,
         1e300,
         decimal(u"0.0001"),
         decimal(u"-0.000001"),
         decimal(u"0.00000001"),
         decimal(u"12.30"),
         moment(9999, 12, 31, 23, 59, 59, 999),
         moment(1753, 1, 1),
         moment(1970, 1, 1),
         moment(1900, 1, 1),
         moment(1899, 12, 30),
         u""_s,
         u"    "_s,
         u"'\"'"_s,
         u"\n"_s,
         u"a"_s,
         u""_s,
         u"\U0001F600 outside the BMP"_s,
         u"01234567-89ab-cdef-0123-456789abcdef"_s,
         QByteArray(4, '\0'),
         QByteArray(),
         QByteArray("x"),
         true},
        std::vector<Variant>(fields.size()), // all NULL
    };
    const RecordsetPtr original = makeRecordset(fields, rows);

    const QByteArray text = writeRecordsetXml(*original);
    // The view points into text, which therefore has to stay alive during the read.
    const RecordsetPtr read = readRecordsetXml(std::string_view(text.constData(), std::size_t(text.size())));

    // The counts are asserted first because the loops below index both recordsets by the size of
    // the original.
    ASSERT_EQ(read->fieldCount(), original->fieldCount());
    for (int i = 0; i < original->fieldCount(); ++i)
        expectSameDefs(original->fieldDef(i), read->fieldDef(i));
    ASSERT_EQ(read->recordCount(), original->recordCount());
    for (int position = 1; position <= original->recordCount(); ++position) {
        for (int i = 0; i < original->fieldCount(); ++i) {
            SCOPED_TRACE(u"row %1 field %2"_s.arg(position).arg(original->fieldDef(i).name).toStdString());
            // NULL is compared apart from the value, so that a NULL read as an empty text or as
            // zero is named as such.
            EXPECT_EQ(read->isNullAt(position, i), original->isNullAt(position, i));
            EXPECT_TRUE(read->valueAt(position, i) == original->valueAt(position, i))
                << read->valueAt(position, i).toString().toStdString() << " vs "
                << original->valueAt(position, i).toString().toStdString();
        }
    }
    // Decimals keep every digit of their scale, and a second write gives the same text.
    EXPECT_EQ(rowsOf(*read), rowsOf(*original));
    EXPECT_EQ(writeRecordsetXml(*read), text);
    // The wide-text entry reads the same.
    EXPECT_EQ(rowsOf(*readRecordsetXml(QStringView(QString::fromUtf8(text)))), rowsOf(*original));
}

TEST(RecordsetXml, WrittenTextEscapesValuesAndShowsDecimalsAtFullScale)
{
    const RecordsetPtr recordset = makeRecordset(
        {field(u"T"_s, AdoType::VarWChar, 50), field(u"N"_s, AdoType::Numeric, 19, 0, 18, 6),
         field(u"F"_s, AdoType::Boolean, 2)},
        {{u"a'b\"c<d>e&f\ng\th\x007f"_s, decimal(u"1.5"), false}, {Variant(), Variant(), Variant()}});
    const QString text = QString::fromUtf8(writeRecordsetXml(*recordset));
    // A tab or line feed standing raw in an attribute is read as a blank, so the writer sends both
    // as character references. 1.5 gets six digits after the point from the scale of 6, and false
    // is written as a word.
    EXPECT_TRUE(text.contains(
        u"<z:row T='a&apos;b&quot;c&lt;d&gt;e&amp;f&#10;g&#9;h&#127;' N='1.500000' F='False'/>"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\n<z:row/>\n"_s)) << "NULL values are missing attributes";
    EXPECT_TRUE(text.startsWith(u"<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"_s));
}

TEST(RecordsetXml, FieldNamesThatAreNoXmlNamesTravelBehindAliases)
{
    // Names with a blank, a leading digit, a colon, a leading xml or an apostrophe are not used as
    // attribute names and get an alias of c and a number. The second field is really named c1, so
    // no alias may take that name from it.
    const std::vector<FieldDef> fields = {
        field(u"金额 (元)"_s, AdoType::Integer), field(u"c1"_s, AdoType::Integer),
        field(u"1st"_s, AdoType::Integer),       field(u"a:b"_s, AdoType::Integer),
        field(u"xmlData"_s, AdoType::Integer),   field(u"科目代码"_s, AdoType::Integer),
        field(u"it's"_s, AdoType::Integer)};
    const RecordsetPtr recordset = makeRecordset(fields, {{1, 2, 3, 4, 5, 6, 7}});
    const QByteArray text = writeRecordsetXml(*recordset);
    const QString shown = QString::fromUtf8(text);
    EXPECT_TRUE(shown.contains(u"name='c0' rs:name='金额 (元)'"_s)) << text.toStdString();
    EXPECT_TRUE(shown.contains(u"name='c1' rs:number='2'"_s)) << "a valid name keeps its own";
    EXPECT_TRUE(shown.contains(u"name='科目代码' rs:number='6'"_s));
    EXPECT_TRUE(shown.contains(u"rs:name='it&apos;s'"_s));

    const RecordsetPtr read = readRecordsetXml(std::string_view(text.constData(), std::size_t(text.size())));
    ASSERT_EQ(read->fieldCount(), int(fields.size()));
    // The reader must give back the true names in the same field order, whichever fields went
    // behind an alias.
    for (int i = 0; i < read->fieldCount(); ++i)
        EXPECT_EQ(read->fieldDef(i).name, fields[std::size_t(i)].name);
    EXPECT_EQ(rowsOf(*read), QStringList{u"1|2|3|4|5|6|7"_s});
}

// A text as another program saves it, with pending changes, aliases, hidden and key columns and
// numbers written loosely.
TEST(RecordsetXml, ReadsForeignTextWithPendingChanges)
{
    // EN_YE stands before L_LEVEL but has the higher rs:number, and the fields follow the number.
    // The updated row starts from its original and changes only what the current row gives: 1004
    // keeps code, flag and ID, gets a new name and -0.50, and rs:forcenull clears its level. An
    // inserted row counts like a plain one. The deleted row is left out, and so its level 'abc'
    // raises no error.
    const std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'
     xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>
<s:Schema id='RowsetSchema'>
  <s:ElementType name='row' content='eltOnly' rs:updatable='true'>
    <s:AttributeType name='VC_CODE' rs:number='1' rs:write='true' rs:keycolumn='true' rs:basetable='t' rs:basecolumn='vc_code'>
      <s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='20' rs:maybenull='false'/>
    </s:AttributeType>
    <s:AttributeType name='c1' rs:name='科目 名称' rs:number='2' rs:nullable='true' rs:write='true'>
      <s:datatype dt:type='string' dt:maxLength='60'/>
    </s:AttributeType>
    <s:AttributeType name='EN_YE' rs:number='4' rs:nullable='true'>
      <s:datatype dt:type='number' rs:dbtype='numeric' dt:maxLength='19' rs:scale='2' rs:precision='18' rs:fixedlength='true'/>
    </s:AttributeType>
    <s:AttributeType name='L_LEVEL' rs:number='3' rs:nullable='true'>
      <s:datatype dt:type='i4' dt:maxLength='4'/>
    </s:AttributeType>
    <s:AttributeType name='B_USED' rs:number='5' rs:nullable='true'>
      <s:datatype dt:type='boolean' dt:maxLength='2'/>
    </s:AttributeType>
    <s:AttributeType name='ID' rs:number='6' rs:hidden='true' rs:autoincrement='true' rs:rowid='true'>
      <s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true' rs:maybenull='false'/>
    </s:AttributeType>
    <s:extends type='rs:rowbase'/>
  </s:ElementType>
</s:Schema>
<rs:data>
  <z:row VC_CODE='1001' c1='现金 &amp; 存款' L_LEVEL='-5' EN_YE='.00' B_USED='True' ID='1'/>
  <z:row VC_CODE='1002' c1='银行存款' L_LEVEL='+1' EN_YE='12.5' B_USED='0' ID='2'/>
  <rs:insert>
    <z:row VC_CODE='1003' c1='其他' L_LEVEL='2' B_USED='1' ID='3'/>
  </rs:insert>
  <rs:update>
    <rs:original>
      <z:row VC_CODE='1004' c1='旧名称' L_LEVEL='1' EN_YE='7' B_USED='False' ID='4'/>
    </rs:original>
    <z:row c1='新名称' EN_YE='-0.5'>
      <rs:forcenull L_LEVEL=''/>
    </z:row>
  </rs:update>
  <rs:delete>
    <z:row VC_CODE='1005' c1='gone' L_LEVEL='abc' ID='5'/>
  </rs:delete>
  <z:row VC_CODE='1006' ID='6'/>
</rs:data>
</xml>
)";
    const RecordsetPtr read = readRecordsetXml(text);
    ASSERT_EQ(read->fieldCount(), 6);
    // rs:maybenull='false' takes MayBeNull away, and a column that says nothing about it has it.
    // Without rs:dbtype a string column is VarWChar; 'str' makes it VarChar.
    expectSameDefs(field(u"VC_CODE"_s, AdoType::VarChar, 20, FieldAttr::Updatable | FieldAttr::KeyColumn),
                   read->fieldDef(0));
    // The numbers add up from the attributes: rs:write on this column is the 0x04 by which 0x64
    // differs from the 0x60 of L_LEVEL, and rs:fixedlength on EN_YE makes 0x70.
    expectSameDefs(field(u"科目 名称"_s, AdoType::VarWChar, 60, 0x64), read->fieldDef(1));
    expectSameDefs(field(u"L_LEVEL"_s, AdoType::Integer, 4, 0x60), read->fieldDef(2));
    expectSameDefs(field(u"EN_YE"_s, AdoType::Numeric, 19, 0x70, 18, 2), read->fieldDef(3));
    FieldDef id = field(u"ID"_s, AdoType::Integer, 4, FieldAttr::Fixed | FieldAttr::RowID, 10);
    id.hidden = true;
    id.autoIncrement = true;
    expectSameDefs(id, read->fieldDef(5));

    // Loosely written numbers come out in the form of their column: '.00' as 0.00 and '12.5' as
    // 12.50 at scale 2, '+1' as 1. A missing attribute is NULL, as EN_YE is in row 1003.
    EXPECT_EQ(rowsOf(*read), (QStringList{
                                 u"1001|现金 & 存款|-5|0.00|True|1"_s,
                                 u"1002|银行存款|1|12.50|False|2"_s,
                                 u"1003|其他|2|NULL|True|3"_s,
                                 u"1004|新名称|NULL|-0.50|False|4"_s,
                                 u"1006|NULL|NULL|NULL|NULL|6"_s,
                             }));
}

// The list form of rs:forcenull: column names separated by blanks, on an inserted row or on the
// current row of an update.
TEST(RecordsetXml, ForceNullListsMakeSeveralColumnsNull)
{
    const std::string columns = column("VC_CODE", "dt:type='string'", 1) +
                                column("L_Level", "dt:type='i4'", 2) + column("N", "dt:type='i4'", 3);
    // The second row gives a new code and lists both number columns, with a tab and extra blanks
    // around the names, so neither 5 nor 6 survives. The third gives no value at all: 4 and 7 come
    // from the original and only N is cleared.
    const RecordsetPtr read = readRecordsetXml(
        withSchema(columns, "<rs:insert><z:row rs:forcenull='L_Level N' VC_CODE='1'/></rs:insert>\n"
                            "<rs:update><rs:original><z:row VC_CODE='2' L_Level='5' N='6'/></rs:original>\n"
                            "<z:row VC_CODE='3' rs:forcenull=' N\tL_Level  '/></rs:update>\n"
                            "<rs:update><rs:original><z:row VC_CODE='4' L_Level='7' N='8'/></rs:original>\n"
                            "<z:row rs:forcenull='N'/></rs:update>\n"));
    EXPECT_EQ(rowsOf(*read), (QStringList{u"1|NULL|NULL"_s, u"3|NULL|NULL"_s, u"4|7|NULL"_s}));
}

TEST(RecordsetXml, ReadsValuesInEveryAcceptedForm)
{
    struct Case {
        const char* name;
        std::string datatype;
        std::string value;
        Variant expected;
    };
    // Some results follow from the column's type: currency has four digits after the point, a lone
    // time gets the day 1899-12-30, nanoseconds are cut to milliseconds (.123456789 gives 123),
    // and 0.1 in an r4 column is the nearest single, widened to double. 1.2000 fits scale 2
    // because the digits beyond it are zeros. A raw line break turns into a blank, as XML demands
    // for attribute values, while a reference to a line feed stays one.
    const std::vector<Case> cases = {
        {"boolean True", "dt:type='boolean'", "True", true},
        {"boolean false", "dt:type='boolean'", "false", false},
        {"boolean 1", "dt:type='boolean'", "1", true},
        {"boolean -1", "dt:type='boolean'", "-1", true},
        {"boolean 0", "dt:type='boolean'", "0", false},
        {"number .00", "dt:type='number' rs:dbtype='numeric' rs:precision='10' rs:scale='2'", ".00",
         decimal(u"0.00")},
        {"number -5", "dt:type='number' rs:dbtype='numeric' rs:precision='10' rs:scale='2'", "-5",
         decimal(u"-5.00")},
        {"number trailing zeros beyond scale",
         "dt:type='number' rs:dbtype='decimal' rs:precision='10' rs:scale='2'", "1.2000", decimal(u"1.20")},
        {"number without precision keeps its digits", "dt:type='number'", "3.14159", decimal(u"3.14159")},
        {"currency", "dt:type='number' rs:dbtype='currency'", "-12.5", decimal(u"-12.5000")},
        {"xdr currency", "dt:type='fixed.14.4'", "1", decimal(u"1.0000")},
        {"r8 exponent", "dt:type='r8'", "1.5E-10", 1.5e-10},
        {"float infinity", "dt:type='float'", "-INF", -std::numeric_limits<double>::infinity()},
        {"r4 rounds to single", "dt:type='r4'", "0.1", double(0.1f)},
        {"ui8 largest held", "dt:type='ui8'", "9223372036854775807",
         std::numeric_limits<std::int64_t>::max()},
        {"dateTime with milliseconds", "dt:type='dateTime' rs:dbtype='variantdate'",
         "2024-05-06T07:08:09.250", moment(2024, 5, 6, 7, 8, 9, 250)},
        {"timestamp with nanoseconds", "dt:type='dateTime' rs:dbtype='timestamp'",
         "2024-05-06T07:08:09.123456789", moment(2024, 5, 6, 7, 8, 9, 123)},
        {"date", "dt:type='date'", "2001-12-31", moment(2001, 12, 31)},
        {"time", "dt:type='time'", "12:34:56", moment(1899, 12, 30, 12, 34, 56)},
        {"uuid without braces", "dt:type='uuid'", "01234567-89ab-cdef-0123-456789abcdef",
         u"01234567-89ab-cdef-0123-456789abcdef"_s},
        {"bin.hex upper case", "dt:type='bin.hex'", "00FFa0", QByteArray("\x00\xff\xa0", 3)},
        {"string with references", "dt:type='string'", "&#x4E2D;&#25991;&lt;&#10;", u"中文<\n"_s},
        {"string literal newline becomes a blank", "dt:type='string'", "a\nb", u"a b"_s},
        {"empty string is no NULL", "dt:type='string'", "", u""_s},
        {"references to the edges of what XML allows", "dt:type='string'",
         "&#9;&#xD;&#xd7ff;&#xFFFD;&#x10FFFF;", u"\t\r\xD7FF\xFFFD\U0010FFFF"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = withSchema(column("V", c.datatype), "<z:row V='" + c.value + "'/>\n");
        // A read error is reported for its case, and the loop goes on with the next.
        try {
            const RecordsetPtr read = readRecordsetXml(text);
            ASSERT_EQ(read->recordCount(), 1);
            // Tells the empty string, which is a value, from a NULL.
            EXPECT_FALSE(read->isNullAt(1, 0));
            EXPECT_TRUE(read->valueAt(1, 0) == c.expected) << read->valueAt(1, 0).toString().toStdString();
            // The text is compared too because it shows the scale: '-5' at scale 2 has to read as
            // -5.00.
            EXPECT_EQ(read->valueAt(1, 0).toString(), c.expected.toString());
        } catch (const Exception& error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

TEST(RecordsetXml, TextsUsingOtherPrefixesLoad)
{
    // The prefixes differ from the usual ones, and the rows stand in the default namespace under
    // rec, the name that the ElementType gives. The reader has to go by the namespace URIs and
    // that row name, not by the prefixes.
    const std::string text =
        "<root xmlns:a='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
        "xmlns:b='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
        "xmlns:c='urn:schemas-microsoft-com:rowset' xmlns='#RowsetSchema'>"
        "<a:Schema><a:ElementType name='rec'><a:AttributeType name='N' c:number='1'><a:datatype b:type='i2'/>"
        "</a:AttributeType></a:ElementType></a:Schema><c:data><rec N='7'/><rec/></c:data></root>";
    const RecordsetPtr read = readRecordsetXml(text);
    EXPECT_EQ(read->fieldDef(0).type, AdoType::SmallInt);
    EXPECT_EQ(rowsOf(*read), (QStringList{u"7"_s, u"NULL"_s}));
}

// Programs that save recordsets often write UTF-16; such a file reads as its UTF-8 form does.
TEST(RecordsetXml, ReadsUtf16Texts)
{
    // The last character lies outside the BMP, so in UTF-16 it is a surrogate pair: U+1F600
    // becomes D83D DE00.
    const QString text = QString::fromStdString(
        withSchema(column("V", "dt:type='string'"), "<z:row V='银行 \xF0\x9F\x98\x80'/>\n"));
    // Writes each code unit as two bytes: '<' is 00 3C big-endian and 3C 00 little-endian. Without
    // a mark, the pattern of these bytes is what tells the byte order.
    const auto utf16 = [&text](bool bigEndian, bool byteOrderMark) {
        std::string bytes = byteOrderMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    for (const bool bigEndian : {false, true}) {
        for (const bool byteOrderMark : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "big-endian " << bigEndian << ", byte-order mark " << byteOrderMark);
            try {
                EXPECT_EQ(rowsOf(*readRecordsetXml(utf16(bigEndian, byteOrderMark))),
                          QStringList{u"银行 \U0001F600"_s});
            } catch (const Exception& error) {
                ADD_FAILURE() << error.message().toStdString();
            }
        }
    }
    // One byte more makes the length odd, so the last code unit is incomplete.
    const QString odd = messageOf(utf16(false, true) + "<");
    EXPECT_TRUE(odd.contains(u"the text is UTF-16 (little-endian), but not valid UTF-16"_s))
        << odd.toStdString();
    // The first D8 byte in the text is the high byte of D83D. Changing it to DC gives DC3D DE00,
    // two low surrogates in a row, which is not valid UTF-16.
    std::string unpaired = utf16(true, false);
    unpaired.replace(unpaired.find("\xD8"), 1, "\xDC"); // the emoji's high surrogate made a low one
    const QString lone = messageOf(unpaired);
    EXPECT_TRUE(lone.contains(u"the text is UTF-16 (big-endian), but not valid UTF-16"_s))
        << lone.toStdString();
}

TEST(RecordsetXml, BadTextsNameTheRowAndColumnOrThePlace)
{
    const std::string twoColumns =
        column("VC_CODE", "dt:type='string' dt:maxLength='20'", 1) + column("L_Level", "dt:type='i4'", 2);
    // expected is a part of the message, so a case may leave out the position at its end.
    struct Case {
        const char* name;
        std::string text;
        QString expected;
    };
    // Rows count from 1, and an rs:update is one row although it holds two row elements. Precision
    // 5 with scale 2 has room for three digits before the point: 123.45 fits, 1234.5 does not, and
    // 1.234 has a digit too many after it. 4294967296 is 2 to the power of 32, which becomes 0 in
    // 32 bits. The element other is reported at column 9 because the row element before it takes
    // eight characters. Overlong values are quoted with their first 64 characters and their full
    // length.
    const std::vector<Case> cases = {
        {"empty text", "", u"malformed text at line 1, column 1"_s},
        {"unclosed element", withSchema(twoColumns, "<z:row VC_CODE='1'>\n"), u"malformed text at line"_s},
        {"mismatched tag", "<xml>\n  <a></b>\n</xml>", u"malformed text at line 2, column 8"_s},
        {"no schema", "<xml><rs:data/></xml>", u"no row schema"_s},
        {"abc in an i4 column",
         withSchema(twoColumns, "<z:row L_Level='1'/>\n<z:row VC_CODE='x' L_Level='abc'/>\n"),
         u"row 2, column 'L_Level': 'abc' is not a valid int value (line 15, column 1)"_s},
        {"i1 out of range", withSchema(column("T", "dt:type='i1'"), "<z:row T='200'/>\n"),
         u"row 1, column 'T': '200' does not fit a i1 column"_s},
        {"ui1 negative", withSchema(column("T", "dt:type='ui1'"), "<z:row T='-1'/>\n"),
         u"row 1, column 'T': '-1' does not fit"_s},
        {"1e400 in a float column", withSchema(column("F", "dt:type='float'"), "<z:row F='1e400'/>\n"),
         u"row 1, column 'F': '1e400' does not fit a float column"_s},
        {"decimal beyond the precision",
         withSchema(column("N", "dt:type='number' rs:dbtype='numeric' rs:precision='5' rs:scale='2'"),
                    "<z:row N='123.45'/><z:row N='1234.5'/>\n"),
         u"row 2, column 'N': '1234.5' does not fit a number (precision 5, scale 2) column"_s},
        {"decimal beyond the scale",
         withSchema(column("N", "dt:type='number' rs:dbtype='numeric' rs:precision='5' rs:scale='2'"),
                    "<z:row N='1.234'/>\n"),
         u"row 1, column 'N': '1.234' does not fit"_s},
        {"boolean yes", withSchema(column("B", "dt:type='boolean'"), "<z:row B='yes'/>\n"),
         u"row 1, column 'B': 'yes' is not a valid boolean value"_s},
        {"odd hex", withSchema(column("X", "dt:type='bin.hex'"), "<z:row X='abc'/>\n"),
         u"row 1, column 'X': 'abc' is not a valid bin.hex value"_s},
        {"bad uuid", withSchema(column("G", "dt:type='uuid'"), "<z:row G='{123}'/>\n"),
         u"row 1, column 'G'"_s},
        {"impossible date", withSchema(column("D", "dt:type='date'"), "<z:row D='2023-02-29'/>\n"),
         u"row 1, column 'D': '2023-02-29' is not a valid date value"_s},
        {"unknown type", withSchema(column("V", "dt:type='money'"), ""),
         u"column 'V' has the unknown type 'money'"_s},
        {"unknown dbtype", withSchema(column("V", "dt:type='number' rs:dbtype='huge'"), ""),
         u"column 'V' has the unknown type 'number' with rs:dbtype 'huge'"_s},
        {"variant columns are refused", withSchema(column("V", "dt:type='variant'"), ""),
         u"unknown type 'variant'"_s},
        {"chapter column",
         withSchema("<s:AttributeType name='kids' rs:number='1' rs:relation='010000'/>\n", ""),
         u"column 'kids' is a chapter column; hierarchical recordsets are not supported"_s},
        {"nested row type", withSchema("<s:ElementType name='kids'/>\n", ""), u"hierarchical recordsets"_s},
        {"nested rows", withSchema(twoColumns, "<z:row VC_CODE='1'><kids/></z:row>\n"),
         u"row 1, the row holds nested rows <kids>"_s},
        {"unknown attribute", withSchema(twoColumns, "<z:row VC_CODE='1' NOPE='2'/>\n"),
         u"row 1, the attribute 'NOPE' names no column"_s},
        {"column given twice", withSchema(twoColumns, "<z:row VC_CODE='1' VC_CODE='2'/>\n"),
         u"row 1, column 'VC_CODE' is given twice"_s},
        {"same column name twice",
         withSchema(column("A", "dt:type='i4'", 1) + column("A", "dt:type='i4'", 2), ""),
         u"the column name 'A' appears twice"_s},
        {"field names equal ignoring case",
         withSchema(column("a", "dt:type='i4'", 1) + column("A", "dt:type='i4'", 2), ""), u"column 'A'"_s},
        {"bad maxLength", withSchema(column("V", "dt:type='string' dt:maxLength='ten'"), ""),
         u"column 'V' has dt:maxLength='ten', which is not a count"_s},
        {"bad value in an update's original row",
         withSchema(twoColumns,
                    "<z:row VC_CODE='1'/><rs:update><rs:original><z:row L_Level='x'/></rs:original>"
                    "<z:row VC_CODE='2'/></rs:update>\n"),
         u"row 2, column 'L_Level': 'x' is not a valid int value"_s},
        {"update without original", withSchema(twoColumns, "<rs:update><z:row VC_CODE='2'/></rs:update>\n"),
         u"one original row per current row; it has 0 and 1"_s},
        {"forcenull of no column",
         withSchema(twoColumns, "<rs:update><rs:original><z:row VC_CODE='1'/></rs:original>"
                                "<z:row><rs:forcenull NOPE=''/></z:row></rs:update>\n"),
         u"row 2, rs:forcenull names 'NOPE', which is no column"_s},
        {"a reference to U+0000 would cut the text short",
         withSchema(twoColumns, "<z:row VC_CODE='a&#0;b'/>\n"),
         u"row 1, column 'VC_CODE': the value holds U+0000, which XML does not allow (line 14, column 1)"_s},
        {"a reference to U+0000 would cut the number short",
         withSchema(twoColumns, "<z:row L_Level='1&#x0;2'/>\n"),
         u"row 1, column 'L_Level': the value holds U+0000"_s},
        {"a number the parser would wrap round to U+0000",
         withSchema(twoColumns, "<z:row VC_CODE='&#4294967296;'/>\n"),
         u"row 1, column 'VC_CODE': the value holds a character beyond U+10FFFF"_s},
        {"a reference to a control character", withSchema(twoColumns, "<z:row VC_CODE='&#1;'/>\n"),
         u"row 1, column 'VC_CODE': the value holds U+0001, which XML does not allow"_s},
        {"a reference to a noncharacter", withSchema(twoColumns, "<z:row VC_CODE='&#xFFFE;'/>\n"),
         u"row 1, column 'VC_CODE': the value holds U+FFFE"_s},
        {"a reference to a surrogate", withSchema(twoColumns, "<z:row VC_CODE='&#xD800;'/>\n"),
         u"row 1, column 'VC_CODE': the value holds U+D800"_s},
        {"a literal control character", withSchema(twoColumns, "<z:row/>\n<z:row VC_CODE='a\x01'/>\n"),
         u"row 2, column 'VC_CODE': the value holds U+0001, which XML does not allow (line 15, column 1)"_s},
        {"bytes that are not UTF-8", withSchema(twoColumns, "<z:row VC_CODE='\xC3\x28 \xFF'/>\n"),
         u"row 1, column 'VC_CODE': the value holds bytes that are not UTF-8"_s},
        {"UTF-8 of a surrogate", withSchema(twoColumns, "<z:row VC_CODE='\xED\xA0\x80'/>\n"),
         u"row 1, column 'VC_CODE': the value holds U+D800"_s},
        {"a forbidden reference in an update's current row",
         withSchema(twoColumns, "<rs:update><rs:original><z:row VC_CODE='1'/></rs:original>"
                                "<z:row VC_CODE='&#0;'/></rs:update>\n"),
         u"row 2, column 'VC_CODE': the value holds U+0000"_s},
        {"forcenull list naming no column",
         withSchema(twoColumns, "<rs:insert><z:row rs:forcenull='L_Level NOPE'/></rs:insert>\n"),
         u"row 1, rs:forcenull names 'NOPE', which is no column"_s},
        {"forcenull list naming a column the row gives",
         withSchema(twoColumns, "<rs:update><rs:original><z:row VC_CODE='1'/></rs:original>"
                                "<z:row rs:forcenull='VC_CODE' VC_CODE='2'/></rs:update>\n"),
         u"row 2, column 'VC_CODE' is given a value and made NULL by rs:forcenull"_s},
        {"forcenull on a plain row", withSchema(twoColumns, "<z:row rs:forcenull='L_Level'/>\n"),
         u"row 1, the attribute 'rs:forcenull' names no column"_s},
        {"strange element among rows", withSchema(twoColumns, "<z:row/><other/>\n"),
         u"unexpected element <other> among the rows (line 14, column 9)"_s},
        {"a huge value is quoted cut short",
         withSchema(twoColumns, "<z:row L_Level='" + std::string(70000, 'x') + "'/>\n"),
         u"row 1, column 'L_Level': '"_s + QString(64, u'x') +
             u"…（共 70000 个字符）' is not a valid int value"_s},
        {"a huge attribute name is quoted cut short",
         withSchema(twoColumns, "<z:row " + std::string(59000, 'N') + "='1'/>\n"),
         u"row 1, the attribute '"_s + QString(64, u'N') + u"…（共 59000 个字符）' names no column"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = messageOf(c.text);
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        // The messages share one prefix, whichever check raised them.
        EXPECT_TRUE(message.startsWith(u"recordset XML: "_s)) << message.toStdString();
    }
}

// A name holding what XML forbids would be written back as a reference no reader takes, and come
// back from the next read as another name.
TEST(RecordsetXml, FieldNamesAreCheckedAsValuesAre)
{
    const auto attributeType = [](const std::string& attributes, const std::string& datatype = {}) {
        return withSchema("<s:AttributeType " + attributes + " rs:number='1'><s:datatype dt:type='i4'" +
                              datatype + "/></s:AttributeType>\n",
                          "");
    };
    struct Case {
        const char* name;
        std::string text;
        QString expected;
    };
    const Case cases[] = {
        {"a reference in rs:name", attributeType("name='c0' rs:name='a&#1;b'"),
         u"a column name holds U+0001, which XML does not allow (line 4, column 38)"_s},
        {"a raw control character in rs:name", attributeType("name='c0' rs:name='ab\x1f'"),
         u"a column name holds U+001F, which XML does not allow (line 4, column 39)"_s},
        {"a reference in the attribute name", attributeType("name='a&#x1B;'"),
         u"a column name holds U+001B, which XML does not allow (line 4, column 25)"_s},
        {"rs:name on the datatype", attributeType("name='c0'", " rs:name='&#x7;'"),
         u"a column name holds U+0007, which XML does not allow (line 4, column 76)"_s},
    };
    for (const Case& c : cases) {
        // Compared from the start of the message. The position is that of the forbidden character
        // itself, while the errors for row values name the place of the row element.
        const QString message = messageOf(c.text);
        EXPECT_TRUE(message.startsWith(u"recordset XML: "_s + c.expected))
            << c.name << ": " << message.toStdString();
    }

    const std::vector<FieldDef> names = {field(u"a\x01b"_s, AdoType::Integer),
                                         field(u"x\xFFFEy"_s, AdoType::Integer)};
    for (const FieldDef& def : names) {
        try {
            // Names are checked when the writer is built, before there is a row.
            RecordsetXmlWriter writer({def});
            ADD_FAILURE() << "a name XML forbids was written";
        } catch (const EXmlError& error) {
            EXPECT_TRUE(error.message().contains(u"cannot write a name holding"_s)) << error.what();
        }
    }
    // Tab and line breaks are XML characters and go as references that read back.
    const RecordsetPtr recordset = makeRecordset({field(u"a\tb\nc"_s, AdoType::Integer)}, {{1}});
    const QByteArray text = writeRecordsetXml(*recordset);
    EXPECT_EQ(
        readRecordsetXml(std::string_view(text.constData(), std::size_t(text.size())))->fieldDef(0).name,
        u"a\tb\nc"_s);
}

// Columns of the long texts below: a code, a name, a level, an amount and a flag.
std::string fiveColumns()
{
    // N takes at most eight digits before the point (precision 10, scale 2), which a later test
    // goes beyond. The numbers 1 to 5 give the order in which rowsOf shows the values.
    return column("VC_CODE", "dt:type='string' dt:maxLength='20'", 1) +
           column("VC_Name", "dt:type='string'", 2) + column("L_Level", "dt:type='i4'", 3) +
           column("N", "dt:type='number' rs:dbtype='numeric' rs:precision='10' rs:scale='2'", 4) +
           column("B", "dt:type='boolean'", 5);
}

TEST(RecordsetXml, ManyRowsReadAsTheyStandInEveryForm)
{
    // Rows in their thousands, so that every way a row may look comes before, inside and after the
    // batches a reader may take them in.
    std::string rows;
    // expected grows in step with rows, one line for each row in the text.
    QStringList expected;
    // i % 9 mixes the forms: 0 to 5 have their own case, and 6 to 8 take the plain row in default,
    // so unusual rows turn up all along the text. The 1300 rows use the codes 100000 to 101299.
    for (int i = 0; i < 1300; ++i) {
        const std::string code = std::to_string(100000 + i);
        const QString qcode = QString::fromStdString(code);
        switch (i % 9) {
        case 0:
            // The level changes with i % 5, so a value taken from a neighbouring row of this form
            // is noticed.
            rows += "<z:row VC_CODE='" + code + "' VC_Name='银行存款' L_Level='" + std::to_string(i % 5) +
                    "' N='-1.5' B='True'/>\n";
            expected << qcode + u"|银行存款|%1|-1.50|True"_s.arg(i % 5);
            break;
        case 1: // another order, and NULLs
            // Both kinds of quotes occur in one row, and the attributes that are left out become
            // NULL.
            rows += "<z:row B='false' N='7' VC_CODE=\"" + code + "\"/>\n";
            expected << qcode + u"|NULL|NULL|7.00|False"_s;
            break;
        case 2: // references, a tab and a line break in values
            // The tab and the line break stand raw in the value and read as blanks, while the
            // references become an ampersand and 中.
            rows += "<z:row VC_CODE='" + code + "' VC_Name='A &amp; B&#x4E2D;\tC\nD' L_Level='-3'/>\n";
            expected << qcode + u"|A & B中 C D|-3|NULL|NULL"_s;
            break;
        case 3: // an empty text is no NULL; spaces around '='
            rows += "<z:row VC_CODE = '" + code + "' VC_Name=''   L_Level='+2'></z:row>\n";
            expected << qcode + u"||2|NULL|NULL"_s;
            break;
        case 4:
            // The comment is passed over, and a row without attributes is all NULL.
            rows += "<!-- a comment between rows --><z:row/>\n";
            expected << u"NULL|NULL|NULL|NULL|NULL"_s;
            break;
        case 5: // an inserted row among the plain ones
            rows += "<rs:insert><z:row VC_CODE='" + code + "' L_Level='9'/></rs:insert>\n";
            expected << qcode + u"|NULL|9|NULL|NULL"_s;
            break;
        default:
            rows +=
                "<z:row VC_CODE='" + code + "' VC_Name='account " + code + "' L_Level='1' N='0.25' B='1'/>\n";
            expected << qcode + u"|account "_s + qcode + u"|1|0.25|True"_s;
            break;
        }
    }
    const RecordsetPtr read = readRecordsetXml(withSchema(fiveColumns(), rows));
    EXPECT_EQ(rowsOf(*read), expected);
    // Code 100906 is i = 906, and 906 % 9 = 6 makes it one of the plain rows. Filtering shows that
    // the loaded rows can be found by value and not only listed.
    read->setFilter(u"VC_CODE = '100906'"_s);
    EXPECT_EQ(rowsOf(*read), QStringList{u"100906|account 100906|1|0.25|True"_s});
}

TEST(RecordsetXml, TheFirstFaultInTheTextIsNamedAmongManyRows)
{
    struct Case {
        const char* name;
        std::map<int, std::string> rows; // rows (from 1) that differ from a good one
        QString expected;
    };
    // In the second case row 400 fails in the last column and row 401 in an earlier one. A reader
    // that converts many rows column by column meets row 401 first but has to name row 400.
    // 123456789.5 has nine digits before the point where eight fit. The bytes E4 B8 begin a
    // three-byte character whose last byte is missing.
    const std::vector<Case> cases = {
        {"a bad value late in a long run",
         {{601, "L_Level='abc'"}},
         u"row 601, column 'L_Level': 'abc' is not a valid int value"_s},
        {"a later column's fault in an earlier row comes first",
         {{400, "B='maybe'"}, {401, "L_Level='x'"}},
         u"row 400, column 'B': 'maybe' is not a valid boolean value"_s},
        {"a bad value before an unknown attribute",
         {{300, "L_Level='x'"}, {301, "NOPE='1'"}},
         u"row 300, column 'L_Level'"_s},
        {"an amount that does not fit",
         {{1000, "N='123456789.5'"}},
         u"row 1000, column 'N': '123456789.5' does not fit"_s},
        {"a column given twice out of order",
         {{450, "VC_Name='a' L_Level='1' VC_Name='b'"}},
         u"row 450, column 'VC_Name' is given twice"_s},
        {"an unknown attribute", {{257, "NOPE='1'"}}, u"row 257, the attribute 'NOPE' names no column"_s},
        {"a reference to U+0000 among escaped values",
         {{20, "VC_Name='&lt;a&gt;'"}, {700, "VC_Name='&amp;&#0;'"}},
         u"row 700, column 'VC_Name': the value holds U+0000"_s},
        {"bytes that are not UTF-8",
         {{900, "VC_Name='\xE4\xB8'"}},
         u"row 900, column 'VC_Name': the value holds bytes"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rows;
        // Every row has its code. A row listed in the case gets its own text in place of the good
        // level, amount and flag, so the map alone decides where the faults lie.
        for (int number = 1; number <= 1100; ++number) {
            const auto odd = c.rows.find(number);
            rows += "<z:row VC_CODE='" + std::to_string(number) + "' " +
                    (odd == c.rows.end() ? std::string("L_Level='1' N='2' B='0'") : odd->second) + "/>\n";
        }
        const QString message = messageOf(withSchema(fiveColumns(), rows));
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
    }
    // The 700 blanks before the first row are no row, so the nested element is still in row 2.
    const QString nested =
        messageOf(withSchema(fiveColumns(), std::string(700, ' ') + "<z:row/><z:row><x/></z:row>"));
    EXPECT_TRUE(nested.contains(u"row 2, the row holds nested rows <x>"_s)) << nested.toStdString();
}

TEST(RecordsetXmlWriter, StreamsRowsConvertingValuesToTheFieldTypes)
{
    RecordsetXmlWriter writer(
        {field(u"VC_CODE"_s, AdoType::VarWChar, 20), field(u"L_Level"_s, AdoType::Integer),
         field(u"EN"_s, AdoType::Numeric, 19, 0, 18, 2), field(u"B"_s, AdoType::Boolean)});
    // Each add call fills the next field, so there is exactly one per field between beginRow and
    // endRow.
    writer.beginRow();
    writer.addText(u"1002");
    writer.addInt64(3);
    // As a double the sum is 0.30000000000000004; at scale 2 it is written as 0.30.
    writer.addValue(0.1 + 0.2); // a double from a database, rounded to the column's scale
    // Text is converted to the type of its field: "1" becomes True in the Boolean field, and "-4"
    // below becomes an integer.
    writer.addText(u"1");
    writer.endRow();
    writer.beginRow();
    writer.addNull();
    writer.addText(u"-4");
    writer.addValue(decimal(u"7"));
    // An empty Variant is written as NULL, like addNull, and still takes up its field's place.
    writer.addValue(Variant());
    writer.endRow();
    const QByteArray text = writer.finish();
    EXPECT_EQ(rowsOf(*readRecordsetXml(std::string_view(text.constData(), std::size_t(text.size())))),
              (QStringList{u"1002|3|0.30|True"_s, u"NULL|-4|7.00|NULL"_s}));
}

TEST(RecordsetXmlWriter, AliasedAttributesReadBackUnderTheFieldNames)
{
    // With Aliases even valid names are replaced by c0 and c1 in the rows. The schema still has to
    // carry the true names, as the read below shows.
    RecordsetXmlWriter writer(
        {field(u"VC_CODE"_s, AdoType::VarWChar, 20), field(u"L_Level"_s, AdoType::Integer)},
        RecordsetXmlWriter::AttributeNames::Aliases);
    writer.beginRow();
    writer.addText(u"1002");
    writer.addInt64(1);
    writer.endRow();
    // finishText gives the text as a QString, which goes straight to the reader's wide-text entry.
    const QString text = writer.finishText();
    EXPECT_TRUE(text.contains(u"<z:row c0='1002' c1='1'/>"_s)) << text.toStdString();
    const RecordsetPtr read = readRecordsetXml(QStringView(text));
    EXPECT_EQ(read->fieldDef(0).name, u"VC_CODE"_s);
    EXPECT_EQ(read->fieldDef(1).name, u"L_Level"_s);
    EXPECT_EQ(rowsOf(*read), QStringList{u"1002|1"_s});
}

TEST(RecordsetXmlWriter, RefusesValuesAndRowsThatDoNotFit)
{
    // A numeric of precision 4 and scale 2 has two digits before the point, so 123.4 is beyond it.
    const std::vector<FieldDef> fields = {field(u"T"_s, AdoType::VarWChar), field(u"S"_s, AdoType::SmallInt),
                                          field(u"N"_s, AdoType::Numeric, 19, 0, 4, 2)};
    struct Case {
        const char* name;
        std::function<void(RecordsetXmlWriter&)> write;
        QString expected;
    };
    // The calls before the faulty one fill the earlier fields, because a value goes to the next
    // free field. Too few values are noticed by endRow, and too many by the fourth add. The text
    // with U+0000 is passed with its length, since a search for the terminator would stop at that
    // character.
    const std::vector<Case> cases = {
        {"text in a number field",
         [](RecordsetXmlWriter& w) {
             w.addText(u"a");
             w.addText(u"abc");
         },
         u"row 1, field 'S'"_s},
        {"out of the field's range",
         [](RecordsetXmlWriter& w) {
             w.addNull();
             w.addInt64(40000);
         },
         u"row 1, field 'S': '40000' does not fit a i2 column"_s},
        {"beyond the precision",
         [](RecordsetXmlWriter& w) {
             w.addNull();
             w.addNull();
             w.addValue(decimal(u"123.4"));
         },
         u"row 1, field 'N'"_s},
        {"NUL character", [](RecordsetXmlWriter& w) { w.addText(QStringView(u"a\0b", 3)); }, u"U+0000"_s},
        {"a control character no reader takes back", [](RecordsetXmlWriter& w) { w.addText(u"a\x0001"); },
         u"row 1, field 'T': cannot write a text holding U+0001, which XML does not allow"_s},
        {"a noncharacter", [](RecordsetXmlWriter& w) { w.addText(u"\xFFFE"); }, u"U+FFFE"_s},
        {"too few values",
         [](RecordsetXmlWriter& w) {
             w.addNull();
             w.endRow();
         },
         u"row 1 has 1 values for 3 fields"_s},
        {"too many values",
         [](RecordsetXmlWriter& w) {
             for (int i = 0; i < 4; ++i)
                 w.addNull();
         },
         u"more values than the 3 fields"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsetXmlWriter writer(fields);
        writer.beginRow();
        try {
            // The exception may come from an add call or from endRow; coming back without one is
            // the failure.
            c.write(writer);
            ADD_FAILURE() << "no error";
        } catch (const EXmlError& error) {
            EXPECT_TRUE(error.message().contains(c.expected)) << error.message().toStdString();
        }
    }
    // Variant and chapter columns, which the reader refuses as well, are turned down as soon as
    // the writer is built.
    EXPECT_THROW(RecordsetXmlWriter({field(u"V"_s, AdoType::Variant)}), EXmlError);
    EXPECT_THROW(RecordsetXmlWriter({field(u"C"_s, AdoType::Chapter)}), EXmlError);
}

TEST(RecordsetXmlWriter, ARefusedRowLeavesTheTextWhole)
{
    RecordsetXmlWriter writer({field(u"S"_s, AdoType::SmallInt)});
    writer.beginRow();
    writer.addInt64(1);
    writer.endRow();
    writer.beginRow();
    // 1 << 20 is 1048576, far above the 32767 that a SmallInt can hold.
    EXPECT_THROW(writer.addInt64(1 << 20), EXmlError);
    // The row is still without its value, so endRow refuses it too.
    EXPECT_THROW(writer.endRow(), EXmlError);
    // The text can still be finished after the errors, and the row left open does not appear in
    // it.
    const QByteArray text = writer.finish();
    EXPECT_EQ(rowsOf(*readRecordsetXml(std::string_view(text.constData(), std::size_t(text.size())))),
              QStringList{u"1"_s});
}
