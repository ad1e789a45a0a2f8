// qe-recordset: prints a recordset file as a table or its field definitions, and converts between
// recordset XML and CSV. Argument handling only; the work is in RecordsetTable and RecordsetCsv.
#include "qe-recordset/RecordsetCsv.h"
#include "qe-recordset/RecordsetTable.h"
#include "xml/RecordsetXml.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Throws instead of returning an empty array when the file cannot be opened, so calls belong
// inside the try block of main(), which turns the Exception into a message and an exit code.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(u"cannot read %1: %2"_s.arg(path, file.errorString()));
    return file.readAll();
}

// The length is passed explicitly, so a zero byte in the output does not end it early.
void writeOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

// Returns the code rather than exiting, so main() can write "return fail(...)". The default 1 is
// for data that cannot be read or processed; wrong usage passes 2.
int fail(const QString& message, int code = 1)
{
    std::fprintf(stderr, "qe-recordset: %s\n", message.toUtf8().constData());
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Prints a recordset XML file as a table: tab-separated, a line of field names, then one line per "
        u"row. NULL shows as NULL, Booleans as true/false, decimals with every stored digit, date-times "
        u"as YYYY-MM-DDTHH:MM:SS; tabs, line breaks and backslashes inside texts as \\t, \\n, \\r, \\\\.\n"
        u"CSV is RFC 4180 in UTF-8 with a header line; an empty unquoted field is NULL, \"\" the empty "
        u"text.\n"
        u"Exits with 1 and a message on standard error for a malformed file or criteria text."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"file"_s, u"The recordset XML file (not with --from-csv)."_s);
    const QCommandLineOption schema(u"schema"_s,
                                    u"Print the field definitions: name, ADO type number, defined size, "
                                    u"attributes, precision, scale."_s);
    const QCommandLineOption filter(
        u"filter"_s, u"Show only the rows that meet the criteria, e.g. \"L_Level >= 1\"."_s, u"criteria"_s);
    const QCommandLineOption sort(u"sort"_s, u"Order the rows, e.g. \"VC_CODE DESC\"."_s, u"fields"_s);
    const QCommandLineOption toCsv(u"to-csv"_s, u"Print the rows as CSV instead of a table."_s);
    const QCommandLineOption fromCsv(u"from-csv"_s, u"Read the CSV file and print it as recordset XML."_s,
                                     u"file"_s);
    const QCommandLineOption types(
        u"types"_s, u"ADO type numbers of the CSV columns, e.g. 202,3,131 (default 202, text)."_s, u"list"_s);
    parser.addOptions({schema, filter, sort, toCsv, fromCsv, types});
    // process() ends the program itself for --help and for unknown options, so the checks below
    // see only options that were declared above.
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    const bool csvInput = parser.isSet(fromCsv);
    // The CSV path is the value of --from-csv, not a positional argument, so that mode expects
    // none: "--from-csv a.csv b.xml" leaves one and is refused.
    if (files.size() != (csvInput ? 0 : 1))
        return fail(u"give one recordset XML file, or --from-csv with a CSV file (see --help)"_s, 2);
    // The XML branch never looks at --types, so it is refused here rather than silently ignored.
    if (parser.isSet(types) && !csvInput)
        return fail(u"--types belongs to --from-csv"_s, 2);

    try {
        RecordsetPtr recordset;
        if (csvInput) {
            // An empty list makes each column text. A shorter list types only the leading columns:
            // "202,3" for three columns leaves the third as text.
            const std::vector<AdoType> columnTypes =
                parser.isSet(types) ? parseAdoTypeList(parser.value(types)) : std::vector<AdoType>();
            recordset = readRecordsetCsv(readFile(parser.value(fromCsv)), columnTypes);
        } else {
            const QByteArray text = readFile(files.front());
            // The string_view only borrows the bytes, so text has to stay alive until the parser
            // returns.
            recordset = readRecordsetXml(std::string_view(text.constData(), std::size_t(text.size())));
        }
        // Filter and sort are set on the recordset before any output is chosen, and apply to CSV
        // input as well as XML.
        if (parser.isSet(filter))
            recordset->setFilter(parser.value(filter));
        if (parser.isSet(sort))
            recordset->setSort(parser.value(sort));

        // The first match wins, so --schema overrides --to-csv, and --from-csv with --to-csv
        // prints CSV again instead of XML. Each text is built completely before writeOut() runs,
        // so an Exception during formatting leaves standard output empty.
        if (parser.isSet(schema))
            writeOut(formatRecordsetSchema(*recordset).toUtf8());
        else if (parser.isSet(toCsv))
            writeOut(writeRecordsetCsv(*recordset));
        else if (csvInput)
            writeOut(writeRecordsetXml(*recordset));
        else
            writeOut(formatRecordsetTable(*recordset).toUtf8());
    } catch (const Exception& error) {
        return fail(error.message());
    }
    return 0;
}
