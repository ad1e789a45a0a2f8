/*
 * Turns the schema element of a recordset text into an ordered list of column definitions.
 * readXmlColumns walks the child elements and hands the attribute types to readColumn, which
 * builds a definition together with its declared position; the list is then sorted by those
 * positions if all are given. Lookups go through ColumnAttributes, so that readColumn need not
 * care which of two elements carries an attribute. Trouble in a column raises EXmlError with its
 * place in the text, and no partial list is returned.
 */
#include "xml/XmlSchemaReader.h"

#include "core/MessageExcerpt.h"
#include "xml/RecordsetXml.h"
#include "xml/XmlTypeMap.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Reads the schema attributes of one s:AttributeType, which writers put either on it or on its
// s:datatype child.
class ColumnAttributes {
public:
    // Keeps references to the node, the names and the locator, so all three must outlive this
    // object. m_datatype stays null when there is no datatype child, and lookups then end at the
    // element itself.
    ColumnAttributes(const XmlTreeNode& attributeType, const XmlRowsetNames& names,
                     const XmlTextLocator& locator)
        : m_attributeType(attributeType), m_datatype(attributeType.child(names.schema(u"datatype"))),
          m_names(names), m_locator(locator)
    {
    }

    const XmlTreeAttribute* attribute(const QString& name) const
    {
        const XmlTreeAttribute* found = m_attributeType.attribute(name);
        // The element itself wins: the child is asked only where the element lacks the attribute.
        if (!found && m_datatype)
            found = m_datatype->attribute(name);
        return found;
    }
    const QString* text(const QString& name) const
    {
        const XmlTreeAttribute* found = attribute(name);
        return found ? &found->value : nullptr;
    }
    bool has(const QString& name) const { return text(name) != nullptr; }

    // The default applies to an absent attribute alone. One that is present with some other
    // spelling, such as "TRUE" or "yes", reads as false even where byDefault is true.
    bool flag(QStringView local, bool byDefault = false) const
    {
        const QString* value = text(m_names.rowset(local));
        if (value == nullptr)
            return byDefault;
        return *value == u"true" || *value == u"True" || *value == u"1";
    }

    // An absent attribute counts as 0, so a caller that must tell absence from a written 0 has to
    // ask has() as well, as readColumn does for the column number.
    int number(const QString& name, const QString& column) const
    {
        const QString* value = text(name);
        if (value == nullptr)
            return 0;
        const QByteArray digits = value->toUtf8();
        long long number = 0;
        const char* end = digits.constData() + digits.size();
        const auto [stop, error] = std::from_chars(digits.constData(), end, number);
        // The digits must fill the whole value: "12" passes, while an empty text, "12 ", "+12" and
        // "-1" are refused. A number too long for 64 bits arrives here as an error too, whereas
        // 4294967295 passes and is cut to 2147483647 below.
        if (error != std::errc{} || stop != end || number < 0)
            throw EXmlError(u"recordset XML: column '%1' has %2='%3', which is not a count (%4)"_s.arg(
                column, name, messageExcerpt(*value), m_locator.at(m_attributeType.offset)));
        // Long columns declare sizes up to 2^32 - 1; the field holds the largest int.
        return int(std::min<long long>(number, INT_MAX));
    }

private:
    const XmlTreeNode& m_attributeType;
    const XmlTreeNode* m_datatype;
    const XmlRowsetNames& m_names;
    const XmlTextLocator& m_locator;
};

struct NumberedColumn {
    XmlColumn column;
    int number = 0;
    bool numbered = false;
};

QString attributeValue(const XmlTreeNode& node, QStringView name)
{
    const XmlTreeAttribute* attribute = node.attribute(name);
    return attribute ? attribute->value : QString();
}

// A name holding what XML forbids would be written back as a reference no reader takes, and so
// come back as another name after one save and load: names are refused as values are.
void requireWellFormedName(const XmlTreeAttribute* name, const XmlTextLocator& locator)
{
    if (name == nullptr)
        return;
    if (const std::optional<XmlCharFault>& fault =
            name->referenceFault ? name->referenceFault : name->literalFault)
        throw EXmlError(u"recordset XML: a column name holds %1 (%2)"_s.arg(
            fault->describe(), locator.at(qsizetype(fault->offset))));
}

NumberedColumn readColumn(const XmlTreeNode& attributeType, const XmlRowsetNames& names,
                          const XmlTextLocator& locator)
{
    const ColumnAttributes attributes(attributeType, names, locator);
    NumberedColumn result;
    XmlColumn& column = result.column;
    const XmlTreeAttribute* attributeName = attributeType.attribute(u"name");
    const XmlTreeAttribute* fieldName = attributes.attribute(names.rowset(u"name"));
    requireWellFormedName(attributeName, locator);
    requireWellFormedName(fieldName, locator);
    column.attributeName = attributeName != nullptr ? attributeName->value : QString();
    // With name="c1" and rs:name="Order No" the rows carry the values under c1 and the field is
    // called Order No; without rs:name both are c1. An rs:name that is present but empty does not
    // fall back and is refused below.
    column.def.name = fieldName != nullptr ? fieldName->value : column.attributeName;
    if (column.attributeName.isEmpty() || column.def.name.isEmpty())
        throw EXmlError(
            u"recordset XML: a column without a name (%1)"_s.arg(locator.at(attributeType.offset)));
    const QString name = messageExcerpt(column.def.name);

    if (attributes.has(names.rowset(u"relation")))
        throw EXmlError(u"recordset XML: column '%1' is a chapter column; hierarchical recordsets are not "
                        u"supported (%2)"_s.arg(name, locator.at(attributeType.offset)));

    const QString* dtType = attributes.text(names.datatype(u"type"));
    const QString* dbType = attributes.text(names.rowset(u"dbtype"));
    // These two flags are read here to choose the type and again in the table below as attributes
    // of the field.
    const bool fixedLength = attributes.flag(u"fixedlength");
    const bool isLong = attributes.flag(u"long");
    // Without a datatype a column holds strings.
    const std::string dtForm = dtType != nullptr ? dtType->toStdString() : std::string("string");
    const std::string dbForm = dbType != nullptr ? dbType->toStdString() : std::string();
    const auto type = adoTypeOfXmlForm(dtForm.c_str(), dbForm.c_str(), fixedLength, isLong);
    if (!type)
        throw EXmlError(u"recordset XML: column '%1' has the unknown type '%2'%3 (%4)"_s.arg(
            name, messageExcerpt(dtType != nullptr ? *dtType : QString()),
            dbType != nullptr ? u" with rs:dbtype '%1'"_s.arg(messageExcerpt(*dbType)) : QString(),
            locator.at(attributeType.offset)));
    column.def.type = *type;

    column.def.definedSize = attributes.number(names.datatype(u"maxLength"), name);
    column.def.precision = attributes.number(names.rowset(u"precision"), name);
    column.def.numericScale = attributes.number(names.rowset(u"scale"), name);
    column.def.hidden = attributes.flag(u"hidden");
    column.def.autoIncrement = attributes.flag(u"autoincrement");

    struct Bit {
        QStringView local;
        std::uint32_t bit;
        bool byDefault;
    };
    // maybenull is the one flag that counts as set when absent, so a schema that says nothing
    // about it yields a column marked as one that may hold nulls.
    static constexpr Bit bits[] = {
        {u"maydefer", FieldAttr::MayDefer, false},
        {u"write", FieldAttr::Updatable, false},
        {u"writeunknown", FieldAttr::UnknownUpdatable, false},
        {u"fixedlength", FieldAttr::Fixed, false},
        {u"nullable", FieldAttr::IsNullable, false},
        {u"maybenull", FieldAttr::MayBeNull, true},
        {u"long", FieldAttr::Long, false},
        {u"rowid", FieldAttr::RowID, false},
        {u"keycolumn", FieldAttr::KeyColumn, false},
    };
    for (const Bit& bit : bits) {
        if (attributes.flag(bit.local, bit.byDefault))
            column.def.attributes |= bit.bit;
    }

    const QString numberName = names.rowset(u"number");
    result.numbered = attributes.has(numberName);
    result.number = attributes.number(numberName, name);
    return result;
}

} // namespace

std::vector<XmlColumn> readXmlColumns(const XmlTreeNode& elementType, const XmlRowsetNames& names,
                                      const XmlTextLocator& locator)
{
    const QString attributeTypeName = names.schema(u"AttributeType");
    const QString elementTypeName = names.schema(u"ElementType");
    std::vector<NumberedColumn> numbered;
    // Children with other names, among them the nameless text nodes, are passed over.
    for (const XmlTreeNode& child : elementType.children) {
        if (child.name == attributeTypeName)
            numbered.push_back(readColumn(child, names, locator));
        else if (child.name == elementTypeName)
            throw EXmlError(u"recordset XML: the rows hold nested rows '%1'; hierarchical recordsets are not "
                            u"supported (%2)"_s.arg(messageExcerpt(attributeValue(child, u"name")),
                                                    locator.at(child.offset)));
    }
    // One column without a number is enough to keep document order for the whole list. The sort is
    // stable, so columns sharing a number stay in document order: numbers 2, 1, 1 give the second,
    // the third, then the first. An empty list passes the test and comes back empty.
    if (std::all_of(numbered.begin(), numbered.end(), [](const NumberedColumn& c) { return c.numbered; })) {
        std::stable_sort(
            numbered.begin(), numbered.end(),
            [](const NumberedColumn& a, const NumberedColumn& b) { return a.number < b.number; });
    }
    std::vector<XmlColumn> columns;
    columns.reserve(numbered.size());
    for (NumberedColumn& column : numbered)
        columns.push_back(std::move(column.column));
    return columns;
}
