#include "xml/RecordsetXml.h"
#include "xml/XmlCharacters.h"
#include "xml/XmlEscape.h"
#include "xml/XmlRowsetNames.h"
#include "xml/XmlTypeMap.h"
#include "xml/XmlValueCodec.h"

#include <set>
#include <string>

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

struct Q_DECL_HIDDEN RecordsetXmlWriter::Private {
    std::vector<FieldDef> fields;
    std::vector<XmlValueCodec> codecs;
    std::vector<std::string> attributeNames;
    std::string out;
    std::string row;   // the row being written; joins `out` when complete
    std::string value; // scratch for one value's text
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
};

RecordsetXmlWriter::RecordsetXmlWriter(std::vector<FieldDef> fields) : d(std::make_unique<Private>())
{
    d->fields = std::move(fields);
    d->attributeNames = attributeNamesOf(d->fields);
    std::string& out = d->out;
    out += "<xml";
    appendAttribute(out, "xmlns:s", XmlRowsetNs::Schema);
    appendAttribute(out, "xmlns:dt", XmlRowsetNs::Datatype);
    appendAttribute(out, "xmlns:rs", XmlRowsetNs::Rowset);
    appendAttribute(out, "xmlns:z", XmlRowsetNs::Row);
    out +=
        ">\n<s:Schema id='RowsetSchema'>\n<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n";
    d->codecs.reserve(d->fields.size());
    for (std::size_t i = 0; i < d->fields.size(); ++i) {
        const FieldDef& def = d->fields[i];
        const auto form = xmlTypeFormOf(def.type);
        if (!form)
            throw EXmlError(
                u"recordset XML: field '%1' has the type %2, which a recordset text cannot carry"_s.arg(
                    def.name, QString::number(int(def.type))));
        appendColumnSchema(out, def, *form, d->attributeNames[i], int(i) + 1);
        d->codecs.emplace_back(def);
    }
    out += "<s:extends type='rs:rowbase'/>\n</s:ElementType>\n</s:Schema>\n<rs:data>\n";
}

RecordsetXmlWriter::~RecordsetXmlWriter() = default;

void RecordsetXmlWriter::beginRow()
{
    if (d->spent || d->inRow)
        throw EXmlError(u"recordset XML: a row begun inside a row or after the end"_s);
    d->inRow = true;
    d->valuesInRow = 0;
    d->row = "<z:row";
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
    d->value.clear();
    try {
        d->codecs[d->valuesInRow].append(value, d->value);
    } catch (const Exception& error) {
        d->failAtValue(error.message());
    }
    std::string& row = d->row;
    row += ' ';
    row += d->attributeNames[d->valuesInRow];
    // What a reader would refuse is refused here, so that every text written reads back.
    if (const auto fault = findXmlCharFault(d->value))
        d->failAtValue(u"cannot write a text holding %1"_s.arg(fault->describe()));
    row += "='";
    appendEscapedAttribute(row, d->value);
    row += '\'';
    ++d->valuesInRow;
}

void RecordsetXmlWriter::addText(QStringView value)
{
    addValue(Variant(value.toString()));
}

void RecordsetXmlWriter::addInt64(std::int64_t value)
{
    addValue(Variant(value));
}

void RecordsetXmlWriter::endRow()
{
    if (!d->inRow)
        throw EXmlError(u"recordset XML: a row ended that was not begun"_s);
    d->inRow = false;
    if (d->valuesInRow != d->fields.size())
        throw EXmlError(u"recordset XML: row %1 has %2 values for %3 fields"_s.arg(d->rowCount + 1)
                            .arg(d->valuesInRow)
                            .arg(d->fields.size()));
    d->row += "/>\n";
    d->out += d->row;
    ++d->rowCount;
}

QByteArray RecordsetXmlWriter::finish()
{
    if (d->spent || d->inRow)
        throw EXmlError(u"recordset XML: the text finished inside a row or twice"_s);
    d->spent = true;
    d->out += "</rs:data>\n</xml>\n";
    QByteArray text = QByteArray::fromStdString(d->out);
    d->out = std::string();
    return text;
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
