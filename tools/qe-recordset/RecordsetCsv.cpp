/*
 * Writes recordsets as CSV and reads them back. Reading goes in stages: the whole text is parsed
 * into rows, faults are raised, the header and the given types become field definitions, and then
 * the recordset is opened and filled row by row. parseAdoTypeList() turns a text into the type
 * list the reader takes.
 */
#include "qe-recordset/RecordsetCsv.h"

#include "core/Csv.h"
#include "core/TextUtils.h"
#include "qe-recordset/RecordsetTable.h"

#include <QString>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The first fault of the text, raised as the tool's message.
void refuseFaults(const std::vector<CsvRow>& rows)
{
    for (const CsvRow& row : rows) {
        if (row.faults.empty())
            continue;
        const CsvFaultAt& at = row.faults.front();
        switch (at.fault) {
        case CsvFault::UnclosedQuote:
            throw Exception(u"CSV line %1: a quoted field is not closed"_s.arg(at.line));
        case CsvFault::TextAfterQuote:
            throw Exception(u"CSV line %1: text follows a closing quote"_s.arg(at.line));
        case CsvFault::QuoteInUnquotedField:
            throw Exception(u"CSV line %1: a quote inside an unquoted field"_s.arg(at.line));
        case CsvFault::LoneCarriageReturn: // never noted where it ends the line
            break;
        }
    }
}

// The types whose fields need a precision and scale, which a CSV header does not state.
bool isDecimalType(AdoType type)
{
    return type == AdoType::Numeric || type == AdoType::Decimal || type == AdoType::VarNumeric;
}

// An empty unquoted cell is null whatever the type; a quoted one goes on as a value. Byte columns
// are decoded here, while other types get the plain text and leave the conversion to the
// appender's setValue().
Variant csvValue(const CsvCell& cell, AdoType type)
{
    if (cell.utf8.isEmpty() && !cell.quoted)
        return Variant();
    const QString text = QString::fromUtf8(cell.utf8);
    if (storageKindOf(type) != StorageKind::Bytes)
        return Variant(text);
    // Checked beforehand because QByteArray::fromHex() skips invalid characters without reporting
    // them. "0AFF" gives the two bytes 0A and FF, "0AF" is refused for its odd length, and a
    // quoted empty cell gives an empty byte array.
    const bool hex = text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), [](QChar c) {
                         return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
                     });
    if (!hex)
        throw Exception(u"'%1' is no hexadecimal byte string"_s.arg(text));
    return Variant(QByteArray::fromHex(text.toLatin1()));
}

} // namespace

QByteArray writeRecordsetCsv(const Recordset& recordset)
{
    CsvWriter csv(DataCsv);
    for (int field = 0; field < recordset.fieldCount(); ++field)
        csv.addField(recordset.fieldDef(field).name);
    csv.endLine();
    // Row positions count from 1, field indexes from 0.
    for (int position = 1; position <= recordset.recordCount(); ++position) {
        for (int field = 0; field < recordset.fieldCount(); ++field) {
            const Variant value = recordset.valueAt(position, field);
            if (value.isNull())
                csv.addEmptyField();
            else
                csv.addField(valueText(value));
        }
        csv.endLine();
    }
    return csv.text();
}

RecordsetPtr readRecordsetCsv(QByteArrayView utf8, const std::vector<AdoType>& types)
{
    const std::vector<CsvRow> records = readCsv(utf8, CsvLineEnds::LoneCrEndsLine);
    refuseFaults(records);
    if (records.empty())
        throw Exception(u"CSV: no header line"_s);
    const std::vector<CsvCell>& header = records.front().cells;
    // Fewer types than columns are accepted, and the remaining columns become VarWChar; surplus
    // types have no column to apply to.
    if (types.size() > header.size())
        throw Exception(u"CSV: %1 types given for %2 columns"_s.arg(types.size()).arg(header.size()));

    std::vector<FieldDef> fields(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        FieldDef& def = fields[i];
        def =
            nullableField(QString::fromUtf8(header[i].utf8), i < types.size() ? types[i] : AdoType::VarWChar);
        def.attributes |= FieldAttr::MayBeNull;
        if (!isDecimalType(def.type))
            continue;
        // The scale must be known before the fields are appended, so the column is scanned ahead
        // of the filling pass: cells 1.5 and 2.25 give scale 2. Precision is simply set to the
        // maximum.
        def.precision = Decimal::MaxPrecision;
        for (std::size_t r = 1; r < records.size(); ++r) {
            // A short row is passed over here and refused in the filling pass, where the message
            // names its line. Text that does not parse as a decimal likewise leaves the scale
            // alone.
            if (i < records[r].cells.size()) {
                if (const auto value = parseDecimal(QString::fromUtf8(records[r].cells[i].utf8)))
                    def.numericScale = std::max(def.numericScale, value->scale());
            }
        }
    }

    RecordsetPtr recordset = Recordset::create();
    for (const FieldDef& def : fields)
        recordset->appendField(def);
    recordset->open();
    Recordset::RowAppender appender(*recordset);
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRow& record = records[r];
        // Must come before the loop below, which indexes the cells by field. The message uses
        // record.line and not r, because a quoted field can contain line breaks and the two then
        // differ.
        if (record.cells.size() != fields.size())
            throw Exception(u"CSV line %1: %2 fields where the header has %3"_s.arg(record.line)
                                .arg(record.cells.size())
                                .arg(fields.size()));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Neither csvValue() nor setValue() is told the line, so their errors are caught here
            // and raised again with the line and field name in front.
            try {
                appender.setValue(int(i), csvValue(record.cells[i], fields[i].type));
            } catch (const Exception& error) {
                throw Exception(u"CSV line %1, field '%2': %3"_s.arg(QString::number(record.line),
                                                                     fields[i].name, error.message()));
            }
        }
        appender.endRow();
    }
    return recordset;
}

std::vector<AdoType> parseAdoTypeList(QStringView text)
{
    std::vector<AdoType> types;
    for (const QStringView item : text.split(u',')) {
        const auto number = parseInt32(item);
        // The number has to be a known type before the cast, so that an unknown one is reported
        // with the text as given, less its outer spaces.
        if (!number || !isKnownAdoType(*number))
            throw Exception(u"'%1' is no ADO type number"_s.arg(item.trimmed()));
        const auto type = static_cast<AdoType>(*number);
        storageKindOf(type); // refuses the types no field can hold
        types.push_back(type);
    }
    return types;
}
