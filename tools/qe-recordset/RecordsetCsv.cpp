/*
 * Converts recordsets to CSV text and back. Writing turns each value into its table text and
 * quotes it where needed. Reading first splits the whole text into records, then derives the
 * fields from the header and the given types, and last appends the rows. Both directions keep NULL
 * and empty text apart by quoting: an empty field without quotes is NULL, one with quotes is an
 * empty text. Errors are thrown as Exception, and those tied to a place in the text name its line.
 */
#include "qe-recordset/RecordsetCsv.h"

#include "core/TextUtils.h"
#include "qe-recordset/RecordsetTable.h"

#include <QString>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct CsvField {
    QString text;
    // Kept because the text alone cannot tell NULL from an empty text once the quotes are removed.
    bool quoted = false;
};

struct CsvRecord {
    std::vector<CsvField> fields;
    // Counted from 1 over the lines of the text, so it differs from the record's index once a
    // quoted field spans lines.
    int line = 0; // where the record begins
};

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Splits CSV text into records. A line end is CRLF or LF; quoted fields may span lines.
std::vector<CsvRecord> parseCsv(QStringView text)
{
    std::vector<CsvRecord> records;
    // A leading byte order mark is skipped; otherwise it would become part of the first column's
    // name.
    qsizetype i = text.startsWith(u'\xfeff') ? 1 : 0;
    int line = 1;
    // Takes CRLF as one line end. At the end of the text it moves nothing, so a last record
    // without a line end is accepted.
    auto skipLineEnd = [&] {
        if (i < text.size() && text[i] == u'\r')
            ++i;
        if (i < text.size() && text[i] == u'\n')
            ++i;
        ++line;
    };
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        while (true) {
            CsvField field;
            if (i < text.size() && text[i] == u'"') {
                field.quoted = true;
                const int opened = line;
                for (++i;; ++i) {
                    if (i >= text.size())
                        throw Exception(u"CSV line %1: a quoted field is not closed"_s.arg(opened));
                    if (text[i] == u'"') {
                        // A doubled quote stands for one quote character and the field goes on; a
                        // single one closes it.
                        if (i + 1 < text.size() && text[i + 1] == u'"') {
                            field.text += u'"';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // Only LF is counted, so a CRLF inside quotes advances the line by one; both
                    // characters stay in the text.
                    if (text[i] == u'\n')
                        ++line;
                    field.text += text[i];
                }
                if (i < text.size() && text[i] != u',' && !isLineEnd(text[i]))
                    throw Exception(u"CSV line %1: text follows a closing quote"_s.arg(line));
            } else {
                const qsizetype start = i;
                while (i < text.size() && text[i] != u',' && !isLineEnd(text[i])) {
                    if (text[i] == u'"')
                        throw Exception(u"CSV line %1: a quote inside an unquoted field"_s.arg(line));
                    ++i;
                }
                field.text = text.sliced(start, i - start).toString();
            }
            record.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == u',') {
                // After a comma another field is read even at the end of the text, so "1," gives
                // two fields, the second empty.
                ++i;
                continue;
            }
            skipLineEnd();
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}

// Empty text is quoted to set it apart from NULL, which gives no characters at all. Quotes inside
// the text are doubled: a"b becomes "a""b".
QByteArray csvField(const QString& text, bool null)
{
    if (null)
        return {};
    const bool quote = text.isEmpty() || text.contains(u',') || text.contains(u'"') || text.contains(u'\r') ||
                       text.contains(u'\n');
    if (!quote)
        return text.toUtf8();
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return '"' + quoted.toUtf8() + '"';
}

bool isDecimalType(AdoType type)
{
    return type == AdoType::Numeric || type == AdoType::Decimal || type == AdoType::VarNumeric;
}

// Text for non-binary types is passed on unchanged; turning it into the field's type is left to
// the appender. Byte columns are written in hexadecimal, two digits a byte, so an odd length is
// refused; a quoted empty field gives an empty byte string, not NULL.
Variant csvValue(const CsvField& field, AdoType type)
{
    if (field.text.isEmpty() && !field.quoted)
        return Variant();
    if (storageKindOf(type) != StorageKind::Bytes)
        return Variant(field.text);
    const bool hex =
        field.text.size() % 2 == 0 && std::all_of(field.text.begin(), field.text.end(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
        });
    if (!hex)
        throw Exception(u"'%1' is no hexadecimal byte string"_s.arg(field.text));
    return Variant(QByteArray::fromHex(field.text.toLatin1()));
}

} // namespace

QByteArray writeRecordsetCsv(const Recordset& recordset)
{
    QByteArray csv;
    QByteArrayList cells;
    // Names are passed as not null, so an empty column name is written as a pair of quotes.
    for (int field = 0; field < recordset.fieldCount(); ++field)
        cells << csvField(recordset.fieldDef(field).name, false);
    csv += cells.join(',') + "\r\n";
    // Record positions start at 1, field indexes at 0.
    for (int position = 1; position <= recordset.recordCount(); ++position) {
        cells.clear();
        for (int field = 0; field < recordset.fieldCount(); ++field) {
            const Variant value = recordset.valueAt(position, field);
            cells << csvField(valueText(value), value.isNull());
        }
        csv += cells.join(',') + "\r\n";
    }
    return csv;
}

RecordsetPtr readRecordsetCsv(QByteArrayView utf8, const std::vector<AdoType>& types)
{
    const QString text = QString::fromUtf8(utf8);
    const std::vector<CsvRecord> records = parseCsv(text);
    if (records.empty())
        throw Exception(u"CSV: no header line"_s);
    const std::vector<CsvField>& header = records.front().fields;
    // Fewer types than columns are allowed, and the remaining columns become VarWChar; more are
    // refused.
    if (types.size() > header.size())
        throw Exception(u"CSV: %1 types given for %2 columns"_s.arg(types.size()).arg(header.size()));

    std::vector<FieldDef> fields(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        FieldDef& def = fields[i];
        def = nullableField(header[i].text, i < types.size() ? types[i] : AdoType::VarWChar);
        def.attributes |= FieldAttr::MayBeNull;
        if (!isDecimalType(def.type))
            continue;
        def.precision = Decimal::MaxPrecision;
        // The scale must be known before the fields are appended, so the whole column is scanned
        // first, from record 1 to pass over the header. The largest scale wins: 12.5 and 0.125
        // give 3. Records may still be short here, as their length is checked later, hence the
        // index test; texts that are no decimals are passed over.
        for (std::size_t r = 1; r < records.size(); ++r) {
            if (i < records[r].fields.size()) {
                if (const auto value = parseDecimal(records[r].fields[i].text))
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
        const CsvRecord& record = records[r];
        if (record.fields.size() != fields.size())
            throw Exception(u"CSV line %1: %2 fields where the header has %3"_s.arg(record.line)
                                .arg(record.fields.size())
                                .arg(fields.size()));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Errors from csvValue and setValue know neither line nor column, so both are added
            // here. The line is where the record begins, even if the field itself starts further
            // down.
            try {
                appender.setValue(int(i), csvValue(record.fields[i], fields[i].type));
            } catch (const Exception& error) {
                // The texts go into one arg() call, so a %1 inside a field name or message is not
                // taken as a placeholder.
                throw Exception(u"CSV line %1, field '%2': %3"_s.arg(QString::number(record.line),
                                                                     fields[i].name, error.message()));
            }
        }
        appender.endRow();
    }
    return recordset;
}

// The order of the list is the order of the columns. One bad entry refuses the whole list.
std::vector<AdoType> parseAdoTypeList(QStringView text)
{
    std::vector<AdoType> types;
    for (const QStringView item : text.split(u',')) {
        const auto number = parseInt32(item);
        if (!number || !isKnownAdoType(*number))
            throw Exception(u"'%1' is no ADO type number"_s.arg(item.trimmed()));
        const auto type = static_cast<AdoType>(*number);
        storageKindOf(type); // refuses the types no field can hold
        types.push_back(type);
    }
    return types;
}
