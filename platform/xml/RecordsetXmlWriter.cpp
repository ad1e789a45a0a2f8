#include "xml/RecordsetXml.h"
#include "xml/XmlCharacters.h"
#include "xml/XmlEscape.h"
#include "xml/XmlRowsetNames.h"
#include "xml/XmlTypeMap.h"
#include "xml/XmlValueCodec.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

void appendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "='";
    appendEscapedAttribute(out, value);
    out += '\'';
}

void appendFlag(std::string& out, std::string_view name, bool on)
{
    if (on)
        appendAttribute(out, name, "true");
}

// Row attributes must be XML names; other field names travel in rs:name behind an alias.
std::vector<std::string> attributeNamesOf(const std::vector<FieldDef>& fields)
{
    std::vector<std::string> names(fields.size());
    std::set<std::string> used;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (isXmlAttributeName(fields[i].name)) {
            names[i] = fields[i].name.toStdString();
            used.insert(names[i]);
        }
    }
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
    if (def.definedSize != 0)
        appendAttribute(out, "dt:maxLength", std::to_string(def.definedSize));
    if (def.numericScale != 0)
        appendAttribute(out, "rs:scale", std::to_string(def.numericScale));
    if (def.precision != 0)
        appendAttribute(out, "rs:precision", std::to_string(def.precision));
    appendFlag(out, "rs:fixedlength", form.fixedLength || (bits & FieldAttr::Fixed));
    if (!(bits & FieldAttr::MayBeNull)) // readers assume a column may hold NULL unless told
        appendAttribute(out, "rs:maybenull", "false");
    appendFlag(out, "rs:long", form.isLong || (bits & FieldAttr::Long));
    out += "/>\n</s:AttributeType>\n";
}

} // namespace

// Rows are written straight into the text, in UTF-16 as the result text of a business method
// travels; a refused value or row is cut off again.
struct Q_DECL_HIDDEN RecordsetXmlWriter::Private {
    std::vector<FieldDef> fields;
    std::vector<XmlValueCodec> codecs;
    std::vector<QString> valuePrefixes; // " NAME='" per field
    QString out;
    qsizetype headerLength = 0;
    std::size_t expectedRows = 0;
    qsizetype rowStart = 0;
    std::string value; // scratch for one value's text
    QString valueText; // the same in UTF-16
    std::size_t valuesInRow = 0;
    bool inRow = false;
    bool spent = false;
    int rowCount = 0;

    [[noreturn]] void failAtValue(const QString& what) const
    {
        throw EXmlError(u"recordset XML: row %1, field '%2': %3"_s.arg(QString::number(rowCount + 1),
                                                                       fields[valuesInRow].name, what));
    }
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
        const qsizetype valueStart = out.size();
        out += valuePrefixes[valuesInRow];
        if (const std::optional<char32_t> forbidden = appendEscapedAttribute(out, text)) {
            out.truncate(valueStart);
            failAtValue(u"cannot write a text holding %1"_s.arg(XmlCharFault{0, forbidden}.describe()));
        }
        out += u'\'';
        ++valuesInRow;
    }
};

RecordsetXmlWriter::RecordsetXmlWriter(std::vector<FieldDef> fields) : d(std::make_unique<Private>())
{
    d->fields = std::move(fields);
    const std::vector<std::string> attributeNames = attributeNamesOf(d->fields);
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
        const auto form = xmlTypeFormOf(def.type);
        if (!form)
            throw EXmlError(
                u"recordset XML: field '%1' has the type %2, which a recordset text cannot carry"_s.arg(
                    def.name, QString::number(int(def.type))));
        appendColumnSchema(head, def, *form, attributeNames[i], int(i) + 1);
        d->codecs.emplace_back(def);
        d->valuePrefixes.push_back(u' ' + QString::fromStdString(attributeNames[i]) + u"='"_s);
    }
    head += "<s:extends type='rs:rowbase'/>\n</s:ElementType>\n</s:Schema>\n<rs:data>\n";
    d->out = QString::fromStdString(head);
    d->headerLength = d->out.size();
}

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
    d->rowStart = d->out.size();
    d->out += u"<z:row"_s;
}

void RecordsetXmlWriter::addNull()
{
    d->requireRowWithRoom();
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
    try {
        codec.append(value, d->value);
    } catch (const Exception& error) {
        d->failAtValue(error.message());
    }
    // Values other than texts are ASCII: widened into one buffer kept for every value.
    d->valueText.resize(qsizetype(d->value.size()));
    std::transform(d->value.begin(), d->value.end(), d->valueText.data(),
                   [](char c) { return QChar(char16_t(static_cast<unsigned char>(c))); });
    d->appendValue(d->valueText);
}

void RecordsetXmlWriter::addText(QStringView value)
{
    d->requireRowWithRoom();
    if (d->codecs[d->valuesInRow].isText())
        d->appendValue(value);
    else
        addValue(Variant(value.toString()));
}

void RecordsetXmlWriter::addInt64(std::int64_t value)
{
    d->requireRowWithRoom();
    if (!d->codecs[d->valuesInRow].takesInteger(value)) {
        addValue(Variant(value));
        return;
    }
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    d->out += d->valuePrefixes[d->valuesInRow];
    d->out += QLatin1StringView(digits, end - digits);
    d->out += u'\'';
    ++d->valuesInRow;
}

void RecordsetXmlWriter::endRow()
{
    if (!d->inRow)
        throw EXmlError(u"recordset XML: a row ended that was not begun"_s);
    d->inRow = false;
    if (d->valuesInRow != d->fields.size()) {
        d->out.truncate(d->rowStart);
        throw EXmlError(u"recordset XML: row %1 has %2 values for %3 fields"_s.arg(d->rowCount + 1)
                            .arg(d->valuesInRow)
                            .arg(d->fields.size()));
    }
    d->out += u"/>\n"_s;
    constexpr int SampleRows = 64;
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
    for (int position = 1; position <= recordset.recordCount(); ++position) {
        writer.beginRow();
        for (int field = 0; field < recordset.fieldCount(); ++field)
            writer.addValue(recordset.valueAt(position, field));
        writer.endRow();
    }
    return writer.finish();
}
