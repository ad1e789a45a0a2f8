/*
 * Checks the recordset tool on one small chart of accounts: table and schema printing, filter and
 * sort, CSV in both directions, error messages and the executable itself. The chart is built as
 * XML, written to a temporary folder and read back, so the XML reader takes part in the tests that
 * print it. One expected table text serves as the yardstick for the XML, CSV and process tests.
 * Changing a chart value therefore means changing that text and the literal texts in the tests as
 * well.
 */
#include "qe-recordset/RecordsetCsv.h"
#include "qe-recordset/RecordsetTable.h"
#include "xml/RecordsetXml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds MayBeNull just as readRecordsetCsv does for its columns; the attribute value 0x64 expected
// in the schema test depends on it.
FieldDef field(const QString& name, AdoType type, int size = 0, int precision = 0, int scale = 0)
{
    FieldDef def = nullableField(name, type, size, precision, scale);
    def.attributes |= FieldAttr::MayBeNull;
    return def;
}

// A small chart of accounts with the values that need care: decimals, NULLs, texts holding tabs,
// line breaks, backslashes, commas and quotes.
QByteArray chartXml()
{
    // EN_YE has scale 4, so 12.5 is expected back as 12.5000 and -0.01 as -0.0100.
    RecordsetXmlWriter writer(
        {field(u"VC_CODE"_s, AdoType::VarWChar, 20), field(u"VC_Name"_s, AdoType::VarWChar, 60),
         field(u"L_Level"_s, AdoType::Integer, 4), field(u"EN_YE"_s, AdoType::Numeric, 19, 18, 4),
         field(u"B_Leaf"_s, AdoType::Boolean, 2), field(u"D_Date"_s, AdoType::DBTimeStamp, 16),
         field(u"VC_Note"_s, AdoType::VarWChar, 100)});
    const std::vector<std::vector<Variant>> rows = {
        {u"1001"_s, u"现金"_s, 0, *Decimal::parse(u"12.5"), true, TDateTime::fromParts(2024, 1, 2, 3, 4, 5),
         u"a\tb\nc\\d"_s},
        {u"1002"_s, u"银行存款"_s, 1, *Decimal::parse(u"-0.01"), false, Variant(), Variant()},
        {u"100201"_s, u"工商银行, \"总行\""_s, 2, Variant(), true, TDateTime::fromParts(2024, 12, 31), u""_s},
    };
    for (const std::vector<Variant>& row : rows) {
        writer.beginRow();
        // Null Variants go through addValue like the rest and are expected as NULL in the table,
        // while the empty text in the last row must stay an empty cell.
        for (const Variant& value : row)
            writer.addValue(value);
        writer.endRow();
    }
    return writer.finish();
}

// One record stays on one line: the tab, line break and backslash of the first note appear as \t,
// \n and \\. Commas and quotes stand as they are, since tabs separate the cells.
const QString chartTable = u"VC_CODE\tVC_Name\tL_Level\tEN_YE\tB_Leaf\tD_Date\tVC_Note\n"
                           u"1001\t现金\t0\t12.5000\ttrue\t2024-01-02T03:04:05\ta\\tb\\nc\\\\d\n"
                           u"1002\t银行存款\t1\t-0.0100\tfalse\tNULL\tNULL\n"
                           u"100201\t工商银行, \"总行\"\t2\tNULL\ttrue\t2024-12-31T00:00:00\t\n"_s;

class QeRecordsetTool : public ::testing::Test {
protected:
    // The file closes when the function returns, so its bytes are on disk before a caller reads
    // the path or hands it to a process.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The reader gets a view into text, which must therefore live until the call returns.
    static RecordsetPtr readXmlFile(const QString& path)
    {
        const QByteArray text = read(path);
        return readRecordsetXml(std::string_view(text.constData(), std::size_t(text.size())));
    }

    // Removed with its files when the fixture is destroyed; each test gets a folder of its own, so
    // chart.xml can be reused as a name.
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(QeRecordsetTool, PrintsTheTableAndTheSchema)
{
    const RecordsetPtr chart = readXmlFile(write(u"chart.xml"_s, chartXml()));
    EXPECT_EQ(formatRecordsetTable(*chart), chartTable);
    EXPECT_EQ(formatRecordsetSchema(*chart), u"name\ttype\tsize\tattributes\tprecision\tscale\n"
                                             u"VC_CODE\t202\t20\t0x64\t0\t0\n"
                                             u"VC_Name\t202\t60\t0x64\t0\t0\n"
                                             u"L_Level\t3\t4\t0x64\t0\t0\n"
                                             u"EN_YE\t131\t19\t0x64\t18\t4\n"
                                             u"B_Leaf\t11\t2\t0x64\t0\t0\n"
                                             u"D_Date\t135\t16\t0x64\t0\t0\n"
                                             u"VC_Note\t202\t100\t0x64\t0\t0\n"_s);
}

// The filter drops 1001, whose level is 0. Sorting by code downwards then puts 100201 before 1002,
// the reverse of the stored order, so both settings show in the output.
TEST_F(QeRecordsetTool, FilterAndSortApplyBeforePrinting)
{
    const RecordsetPtr chart = readXmlFile(write(u"chart.xml"_s, chartXml()));
    chart->setFilter(u"L_Level >= 1"_s);
    chart->setSort(u"VC_CODE DESC"_s);
    EXPECT_EQ(formatRecordsetTable(*chart),
              u"VC_CODE\tVC_Name\tL_Level\tEN_YE\tB_Leaf\tD_Date\tVC_Note\n"
              u"100201\t工商银行, \"总行\"\t2\tNULL\ttrue\t2024-12-31T00:00:00\t\n"
              u"1002\t银行存款\t1\t-0.0100\tfalse\tNULL\tNULL\n"_s);
}

TEST_F(QeRecordsetTool, ConvertsToCsvAndBack)
{
    const RecordsetPtr chart = readXmlFile(write(u"chart.xml"_s, chartXml()));
    const QByteArray csv = writeRecordsetCsv(*chart);
    // NULL and empty text must stay apart in CSV: the NULL date and note of 1002 leave nothing
    // between the separators, while the empty note of 100201 is written as a pair of quotes. The
    // first note is quoted for its line break; its tab and backslash stay unescaped.
    EXPECT_EQ(QString::fromUtf8(csv),
              u"VC_CODE,VC_Name,L_Level,EN_YE,B_Leaf,D_Date,VC_Note\r\n"
              u"1001,现金,0,12.5000,true,2024-01-02T03:04:05,\"a\tb\nc\\d\"\r\n"
              u"1002,银行存款,1,-0.0100,false,,\r\n"
              u"100201,\"工商银行, \"\"总行\"\"\",2,,true,2024-12-31T00:00:00,\"\"\r\n"_s);

    const QString csvPath = write(u"chart.csv"_s, csv);
    // Six types for seven columns: VC_Note has none and falls back to VarWChar, which is checked
    // below. The blank before the second 202 shows that spaces in the list are accepted.
    const RecordsetPtr typed = readRecordsetCsv(read(csvPath), parseAdoTypeList(u"202, 202,3,131,11,135"));
    EXPECT_EQ(formatRecordsetTable(*typed), chartTable);
    EXPECT_EQ(typed->fieldDef(3).numericScale, 4) << "decimal columns take the scale of their values";
    EXPECT_EQ(typed->fieldDef(6).type, AdoType::VarWChar);

    // Untyped, every column is text, and the texts are those of the table.
    const RecordsetPtr texts = readRecordsetCsv(read(csvPath));
    // Equal texts are possible without types because the CSV already holds 12.5000 and the full
    // time stamps.
    EXPECT_EQ(formatRecordsetTable(*texts), chartTable);
    EXPECT_EQ(texts->fieldDef(2).type, AdoType::VarWChar);

    // The XML written from CSV reads back to the same table.
    const QByteArray xml = writeRecordsetXml(*typed);
    EXPECT_EQ(formatRecordsetTable(*readXmlFile(write(u"back.xml"_s, xml))), chartTable);
}

TEST_F(QeRecordsetTool, BadCsvAndTypeListsAreRefusedWithTheirPlace)
{
    struct Case {
        const char* name;
        QByteArray csv;
        QString types;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"unclosed quote", "A,B\r\n1,\"open\r\n", {}, u"CSV line 2: a quoted field is not closed"_s},
        {"quote inside a field", "A\r\nab\"c\r\n", {}, u"CSV line 2: a quote inside an unquoted field"_s},
        {"text after a closing quote", "A\r\n\"a\"b\r\n", {}, u"CSV line 2: text follows a closing quote"_s},
        {"too few fields", "A,B\r\n1,2\r\n3\r\n", {}, u"CSV line 3: 1 fields where the header has 2"_s},
        {"line of a record after a quoted line break", "A,B\r\n\"x\ny\",1\r\n2\r\n", {}, u"CSV line 4"_s},
        {"no number", "A,B\r\n1,x\r\n", u"3,3"_s, u"CSV line 2, field 'B'"_s},
        {"no hex", "A\r\nzz\r\n", u"204"_s, u"CSV line 2, field 'A': 'zz' is no hexadecimal byte string"_s},
        {"more types than columns", "A\r\n", u"3,3"_s, u"2 types given for 1 columns"_s},
        {"empty text", "", {}, u"no header line"_s},
        {"unknown type number", "A\r\n", u"999"_s, u"'999' is no ADO type number"_s},
        {"type no field holds", "A\r\n", u"12"_s, u"12"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The type list is parsed inside the try, so errors from either function reach the
            // same check. A case without types passes an empty list instead of calling the parser.
            readRecordsetCsv(c.csv, c.types.isEmpty() ? std::vector<AdoType>() : parseAdoTypeList(c.types));
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.message().contains(c.expected)) << error.message().toStdString();
        }
    }
}

// Runs the built program, whose path comes from the QE_RECORDSET_EXE macro. Expected exit codes
// are 0 for a printed table, 1 for a malformed file or filter and 2 when no file is given; in the
// failing cases standard output must stay empty.
TEST_F(QeRecordsetTool, ExecutableExitsNonZeroWithTheErrorOnStandardError)
{
    const QString good = write(u"chart.xml"_s, chartXml());
    const QString bad = write(u"bad.xml"_s, "<xml><unclosed></xml>");
    struct Case {
        const char* name;
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
    };
    const std::vector<Case> cases = {
        {"table", {good}, 0, chartTable, {}},
        {"malformed file", {bad}, 1, {}, u"qe-recordset: recordset XML: malformed text at line 1"_s},
        {"malformed criteria", {u"--filter"_s, u"L_Level >"_s, good}, 1, {}, u"L_Level >"_s},
        {"no file", {}, 2, {}, u"give one recordset XML file"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess tool;
        tool.start(QStringLiteral(QE_RECORDSET_EXE), c.arguments);
        // Waits up to 30 seconds; a program that does not start or finish ends the test here,
        // since the checks below need its exit code and output.
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), c.out);
        EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardError()).contains(c.err));
    }
}
