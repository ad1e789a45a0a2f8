/*
 * Turns rows of typed values into the text of an XML rowset: an inline schema of the fields, then
 * one z:row element per row whose attributes are the values. The constructor writes the schema and
 * prepares a codec and an attribute prefix per field. Each row is then built by beginRow, one
 * value or NULL per field in field order, and endRow; finishText or finish closes the text once.
 * The add methods share valuesInRow, which picks the field the next value belongs to. Calls out of
 * this order raise EXmlError. writeRecordsetXml drives the whole sequence for a Recordset.
 */
#include "core/MessageExcerpt.h"
#include "xml/RecordsetXml.h"
#include "xml/XmlCharacters.h"
#include "xml/XmlEscape.h"
#include "xml/XmlRowsetNames.h"
#include "xml/XmlTypeMap.h"
#include "xml/XmlValueCodec.h"

#include <charconv>
#include <set>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The schema's values are our own but for the field name, which is checked before.
void appendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "='";
    [[maybe_unused]] const std::optional<char32_t> fault = appendEscapedAttribute(out, value);
    Q_ASSERT(!fault);
    out += '\'';
}

// A flag that is off is left out altogether rather than written as false.
void appendFlag(std::string& out, std::string_view name, bool on)
{
    if (on)
        appendAttribute(out, name, "true");
}

// Row attributes must be XML names; other field names travel in rs:name behind an alias.
std::vector<std::string> attributeNamesOf(const std::vector<FieldDef>& fields, bool aliases)
{
    // An empty entry marks a field still without a name; that works because isXmlAttributeName
    // refuses the empty name.
    std::vector<std::string> names(fields.size());
    std::set<std::string> used;
    for (std::size_t i = 0; i < fields.size() && !aliases; ++i) {
        if (isXmlAttributeName(fields[i].name)) {
            names[i] = fields[i].name.toStdString();
            used.insert(names[i]);
        }
    }
    // Usable field names are all taken before the first alias is made, so an alias can step aside
    // for a later field. With fields 'Fund ID' and 'c0', the first gets c0_ because the second
    // already holds c0.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!names[i].empty())
            continue;
        std::string alias = 'c' + std::to_string(i);
        while (used.count(alias) != 0)
            alias += '_';
        used.insert(alias);
        names[i] = alias;
    }
    return names;
}

void appendColumnSchema(std::string& out, const FieldDef& def, const XmlTypeForm& form,
                        std::string_view attributeName, int number)
{
    const std::uint32_t bits = def.attributes;
    out += "<s:AttributeType";
    appendAttribute(out, "name", attributeName);
    const std::string fieldName = def.name.toStdString();
    if (fieldName != attributeName)
        appendAttribute(out, "rs:name", fieldName);
    appendAttribute(out, "rs:number", std::to_string(number));
    appendFlag(out, "rs:nullable", bits & FieldAttr::IsNullable);
    appendFlag(out, "rs:maydefer", bits & FieldAttr::MayDefer);
    appendFlag(out, "rs:write", bits & FieldAttr::Updatable);
    appendFlag(out, "rs:writeunknown", bits & FieldAttr::UnknownUpdatable);
    appendFlag(out, "rs:keycolumn", bits & FieldAttr::KeyColumn);
    appendFlag(out, "rs:rowid", bits & FieldAttr::RowID);
    appendFlag(out, "rs:hidden", def.hidden);
    appendFlag(out, "rs:autoincrement", def.autoIncrement);
    out += ">\n<s:datatype";
    appendAttribute(out, "dt:type", form.dtType);
    if (!form.dbType.empty())
        appendAttribute(out, "rs:dbtype", form.dbType);
    // A size, scale or precision of zero counts as not given and is left out.
    if (def.definedSize != 0)
        appendAttribute(out, "dt:maxLength", std::to_string(def.definedSize));
    if (def.numericScale != 0)
        appendAttribute(out, "rs:scale", std::to_string(def.numericScale));
    if (def.precision != 0)
        appendAttribute(out, "rs:precision", std::to_string(def.precision));
    // Either the type's form or the field's own attribute bit is enough to set this flag; rs:long
    // follows the same rule.
    appendFlag(out, "rs:fixedlength", form.fixedLength || (bits & FieldAttr::Fixed));
    if (!(bits & FieldAttr::MayBeNull)) // readers assume a column may hold NULL unless told
        appendAttribute(out, "rs:maybenull", "false");
    appendFlag(out, "rs:long", form.isLong || (bits & FieldAttr::Long));
    out += "/>\n</s:AttributeType>\n";
}

} // namespace

// Rows are written in UTF-16, as the result text of a business method travels: each row into a
// buffer of its own, which joins the text when the row is complete.
struct Q_DECL_HIDDEN RecordsetXmlWriter::Private {
    std::vector<FieldDef> fields;
    // Runs parallel to fields, as does valuePrefixes: valuesInRow indexes all three.
    std::vector<XmlValueCodec> codecs;
    std::vector<std::u16string> valuePrefixes; // " NAME='" per field
    QString out;
    // Length of out before the first row, so that endRow can measure the rows alone.
    qsizetype headerLength = 0;
    std::size_t expectedRows = 0;
    std::u16string row;
    std::string value; // scratch for one value's text
    // Values given so far to the open row, NULLs included; also the index of the field that comes
    // next.
    std::size_t valuesInRow = 0;
    bool inRow = false;
    // Set by finishText; from then on no row can begin and the text cannot be taken again.
    bool spent = false;
    // Counts complete rows, hence the + 1 where a message names the row in progress.
    int rowCount = 0;

    // Needs valuesInRow below the field count, since it names that field; callers have passed
    // requireRowWithRoom first.
    [[noreturn]] void failAtValue(const QString& what) const
    {
        throw EXmlError(u"recordset XML: row %1, field '%2': %3"_s.arg(
            QString::number(rowCount + 1), messageExcerpt(fields[valuesInRow].name), what));
    }
    // Every add method calls this first, because indexing codecs or valuePrefixes by valuesInRow
    // would otherwise run past their ends.
    void requireRowWithRoom() const
    {
        if (spent || !inRow)
            throw EXmlError(u"recordset XML: a value given outside a row"_s);
        if (valuesInRow >= fields.size())
            throw EXmlError(u"recordset XML: row %1 has more values than the %2 fields"_s.arg(rowCount + 1)
                                .arg(fields.size()));
    }
    // What a reader would refuse is refused here, so that every text written reads back.
    void appendValue(QStringView text)
    {
        // Part of the text may already be in the row when a forbidden character turns up. Cutting
        // back to this length removes that part and the prefix, so the row is as it was before the
        // call.
        const std::size_t valueStart = row.size();
        row += valuePrefixes[valuesInRow];
        if (const std::optional<char32_t> forbidden = appendEscapedAttribute(row, text)) {
            row.resize(valueStart);
            failAtValue(u"cannot write a text holding %1"_s.arg(XmlCharFault{0, forbidden}.describe()));
        }
        row += u'\'';
        ++valuesInRow;
    }
};

// Builds the whole header as UTF-8 and converts it once at the end. Names and types are checked
// here, so a field that cannot be written is refused before any row exists.
RecordsetXmlWriter::RecordsetXmlWriter(std::vector<FieldDef> fields, AttributeNames names)
    : d(std::make_unique<Private>())
{
    d->fields = std::move(fields);
    const std::vector<std::string> attributeNames =
        attributeNamesOf(d->fields, names == AttributeNames::Aliases);
    std::string head = "<xml";
    appendAttribute(head, "xmlns:s", XmlRowsetNs::Schema);
    appendAttribute(head, "xmlns:dt", XmlRowsetNs::Datatype);
    appendAttribute(head, "xmlns:rs", XmlRowsetNs::Rowset);
    appendAttribute(head, "xmlns:z", XmlRowsetNs::Row);
    head +=
        ">\n<s:Schema id='RowsetSchema'>\n<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n";
    d->codecs.reserve(d->fields.size());
    for (std::size_t i = 0; i < d->fields.size(); ++i) {
        const FieldDef& def = d->fields[i];
        // What a reader would refuse is refused here, so that every name written reads back.
        if (const std::optional<XmlCharFault> fault = findXmlCharFault(def.name.toStdString()))
            throw EXmlError(u"recordset XML: field '%1': cannot write a name holding %2"_s.arg(
                messageExcerpt(def.name), fault->describe()));
        const auto form = xmlTypeFormOf(def.type);
        if (!form)
            throw EXmlError(
                u"recordset XML: field '%1' has the type %2, which a recordset text cannot carry"_s.arg(
                    messageExcerpt(def.name), QString::number(int(def.type))));
        appendColumnSchema(head, def, *form, attributeNames[i], int(i) + 1);
        d->codecs.emplace_back(def);
        // Made once per field, so that adding a value just copies ready UTF-16 text.
        d->valuePrefixes.push_back(u' ' + QString::fromStdString(attributeNames[i]).toStdU16String() + u"='");
    }
    head += "<s:extends type='rs:rowbase'/>\n</s:ElementType>\n</s:Schema>\n<rs:data>\n";
    d->out = QString::fromStdString(head);
    d->headerLength = d->out.size();
}

// Only a hint for reserving memory: endRow reads it when the 64th row is complete, so a later call
// has no effect. The number is not checked against the rows written.
void RecordsetXmlWriter::expectRows(std::size_t rows)
{
    d->expectedRows = rows;
}

RecordsetXmlWriter::~RecordsetXmlWriter() = default;

void RecordsetXmlWriter::beginRow()
{
    if (d->spent || d->inRow)
        throw EXmlError(u"recordset XML: a row begun inside a row or after the end"_s);
    d->inRow = true;
    d->valuesInRow = 0;
    // Assigning, not appending, discards whatever a refused row left in the buffer.
    d->row = u"<z:row";
}

void RecordsetXmlWriter::addNull()
{
    d->requireRowWithRoom();
    // The count must still rise: with 1, NULL and 3 for fields a, b and c, the 3 would otherwise
    // be written as b.
    ++d->valuesInRow; // NULL is a missing attribute
}

void RecordsetXmlWriter::addValue(const Variant& value)
{
    d->requireRowWithRoom();
    if (value.isNull()) {
        addNull();
        return;
    }
    const XmlValueCodec& codec = d->codecs[d->valuesInRow];
    if (codec.isText()) {
        d->appendValue(value.toString());
        return;
    }
    d->value.clear();
    // A codec's error is raised again with the row number and field name added. Nothing has
    // reached the row yet, so nothing needs undoing.
    try {
        codec.append(value, d->value);
    } catch (const Exception& error) {
        d->failAtValue(error.message());
    }
    // Values other than texts are ASCII.
    d->appendValue(QString::fromLatin1(d->value.data(), qsizetype(d->value.size())));
}

// Spares text columns the Variant; for other columns the text is handed to the codec through
// addValue.
void RecordsetXmlWriter::addText(QStringView value)
{
    d->requireRowWithRoom();
    if (d->codecs[d->valuesInRow].isText())
        d->appendValue(value);
    else
        addValue(Variant(value.toString()));
}

// A short cut for integers the codec accepts: the digits go into the row without a Variant, the
// scratch string or escaping, since digits and a minus sign need none. It bypasses appendValue, so
// it adds the closing quote and counts the value itself.
void RecordsetXmlWriter::addInt64(std::int64_t value)
{
    d->requireRowWithRoom();
    if (!d->codecs[d->valuesInRow].takesInteger(value)) {
        addValue(Variant(value));
        return;
    }
    // The longest value, -9223372036854775808, has 20 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    std::u16string& row = d->row;
    row += d->valuePrefixes[d->valuesInRow];
    row.insert(row.end(), static_cast<const char*>(digits), end); // ASCII digits, widened
    row += u'\'';
    ++d->valuesInRow;
}

void RecordsetXmlWriter::endRow()
{
    if (!d->inRow)
        throw EXmlError(u"recordset XML: a row ended that was not begun"_s);
    // Cleared before the count is checked: a row with too few values is neither joined to out nor
    // counted, and beginRow can start it anew.
    d->inRow = false;
    if (d->valuesInRow != d->fields.size()) {
        throw EXmlError(u"recordset XML: row %1 has %2 values for %3 fields"_s.arg(d->rowCount + 1)
                            .arg(d->valuesInRow)
                            .arg(d->fields.size()));
    }
    d->row += u"/>\n";
    d->out.append(QStringView(d->row));
    constexpr int SampleRows = 64;
    // One reservation after 64 rows replaces repeated growth. If those rows took 6,400 characters
    // and 1,000 rows are expected, perRow is 100 and room for 936 * 105 + 64 = 98,344 more is
    // reserved. The second condition also keeps the unsigned subtraction below from wrapping.
    if (++d->rowCount == SampleRows && d->expectedRows > std::size_t(SampleRows)) {
        const double perRow = double(d->out.size() - d->headerLength) / SampleRows;
        d->out.reserve(d->out.size() + qsizetype(perRow * 1.05 * double(d->expectedRows - SampleRows)) + 64);
    }
}

QString RecordsetXmlWriter::finishText()
{
    if (d->spent || d->inRow)
        throw EXmlError(u"recordset XML: the text finished inside a row or twice"_s);
    d->spent = true;
    d->out += u"</rs:data>\n</xml>\n"_s;
    return std::exchange(d->out, QString());
}

// Ends the writer just as finishText does, so a caller uses one or the other.
QByteArray RecordsetXmlWriter::finish()
{
    return finishText().toUtf8();
}

QByteArray writeRecordsetXml(const Recordset& recordset)
{
    std::vector<FieldDef> fields;
    for (int field = 0; field < recordset.fieldCount(); ++field)
        fields.push_back(recordset.fieldDef(field));
    RecordsetXmlWriter writer(std::move(fields));
    // Records are counted from 1, fields from 0.
    for (int position = 1; position <= recordset.recordCount(); ++position) {
        writer.beginRow();
        for (int field = 0; field < recordset.fieldCount(); ++field)
            writer.addValue(recordset.valueAt(position, field));
        writer.endRow();
    }
    return writer.finish();
}
