#include "xml/XmlSchemaReader.h"

#include "xml/RecordsetXml.h"
#include "xml/XmlTypeMap.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Reads the schema attributes of one s:AttributeType, which writers put either on it or on its
// s:datatype child.
class ColumnAttributes {
public:
    ColumnAttributes(const pugi::xml_node& attributeType, const XmlRowsetNames& names,
                     const XmlTextLocator& locator)
        : m_attributeType(attributeType), m_datatype(attributeType.child(names.schema("datatype").c_str())),
          m_names(names), m_locator(locator)
    {
    }

    const char* text(const std::string& name) const
    {
        pugi::xml_attribute found = m_attributeType.attribute(name.c_str());
        if (!found && m_datatype)
            found = m_datatype.attribute(name.c_str());
        return found ? found.value() : nullptr;
    }
    bool has(const std::string& name) const { return text(name) != nullptr; }

    bool flag(std::string_view local, bool byDefault = false) const
    {
        const char* value = text(m_names.rowset(local));
        if (value == nullptr)
            return byDefault;
        return std::strcmp(value, "true") == 0 || std::strcmp(value, "True") == 0 ||
               std::strcmp(value, "1") == 0;
    }

    int number(const std::string& name, const QString& column) const
    {
        const char* value = text(name);
        if (value == nullptr)
            return 0;
        long long number = 0;
        const char* end = value + std::strlen(value);
        const auto [stop, error] = std::from_chars(value, end, number);
        if (error != std::errc{} || stop != end || number < 0)
            throw EXmlError(u"recordset XML: column '%1' has %2='%3', which is not a count (%4)"_s.arg(
                column, QString::fromUtf8(name), QString::fromUtf8(value), m_locator.at(m_attributeType)));
        // Long columns declare sizes up to 2^32 - 1; the field holds the largest int.
        return int(std::min<long long>(number, INT_MAX));
    }

private:
    pugi::xml_node m_attributeType;
    pugi::xml_node m_datatype;
    const XmlRowsetNames& m_names;
    const XmlTextLocator& m_locator;
};

struct NumberedColumn {
    XmlColumn column;
    int number = 0;
    bool numbered = false;
};

NumberedColumn readColumn(const pugi::xml_node& attributeType, const XmlRowsetNames& names,
                          const XmlTextLocator& locator)
{
    const ColumnAttributes attributes(attributeType, names, locator);
    NumberedColumn result;
    XmlColumn& column = result.column;
    column.attributeName = attributeType.attribute("name").value();
    const char* fieldName = attributes.text(names.rowset("name"));
    column.def.name = QString::fromUtf8(fieldName != nullptr ? fieldName : column.attributeName.c_str());
    if (column.attributeName.empty() || column.def.name.isEmpty())
        throw EXmlError(u"recordset XML: a column without a name (%1)"_s.arg(locator.at(attributeType)));
    const QString& name = column.def.name;

    if (attributes.has(names.rowset("relation")))
        throw EXmlError(u"recordset XML: column '%1' is a chapter column; hierarchical recordsets are not "
                        u"supported (%2)"_s.arg(name, locator.at(attributeType)));

    const char* dtType = attributes.text(names.datatype("type"));
    const char* dbType = attributes.text(names.rowset("dbtype"));
    const bool fixedLength = attributes.flag("fixedlength");
    const bool isLong = attributes.flag("long");
    // Without a datatype a column holds strings.
    const auto type = adoTypeOfXmlForm(dtType != nullptr ? dtType : "string", dbType != nullptr ? dbType : "",
                                       fixedLength, isLong);
    if (!type)
        throw EXmlError(u"recordset XML: column '%1' has the unknown type '%2'%3 (%4)"_s.arg(
            name, QString::fromUtf8(dtType != nullptr ? dtType : ""),
            dbType != nullptr ? u" with rs:dbtype '%1'"_s.arg(QString::fromUtf8(dbType)) : QString(),
            locator.at(attributeType)));
    column.def.type = *type;

    column.def.definedSize = attributes.number(names.datatype("maxLength"), name);
    column.def.precision = attributes.number(names.rowset("precision"), name);
    column.def.numericScale = attributes.number(names.rowset("scale"), name);
    column.def.hidden = attributes.flag("hidden");
    column.def.autoIncrement = attributes.flag("autoincrement");

    struct Bit {
        std::string_view local;
        std::uint32_t bit;
        bool byDefault;
    };
    static constexpr Bit bits[] = {
        {"maydefer", FieldAttr::MayDefer, false},
        {"write", FieldAttr::Updatable, false},
        {"writeunknown", FieldAttr::UnknownUpdatable, false},
        {"fixedlength", FieldAttr::Fixed, false},
        {"nullable", FieldAttr::IsNullable, false},
        {"maybenull", FieldAttr::MayBeNull, true},
        {"long", FieldAttr::Long, false},
        {"rowid", FieldAttr::RowID, false},
        {"keycolumn", FieldAttr::KeyColumn, false},
    };
    for (const Bit& bit : bits) {
        if (attributes.flag(bit.local, bit.byDefault))
            column.def.attributes |= bit.bit;
    }

    const std::string numberName = names.rowset("number");
    result.numbered = attributes.has(numberName);
    result.number = attributes.number(numberName, name);
    return result;
}

} // namespace

std::vector<XmlColumn> readXmlColumns(const pugi::xml_node& elementType, const XmlRowsetNames& names,
                                      const XmlTextLocator& locator)
{
    const std::string attributeTypeName = names.schema("AttributeType");
    const std::string elementTypeName = names.schema("ElementType");
    std::vector<NumberedColumn> numbered;
    for (const pugi::xml_node& child : elementType.children()) {
        if (child.name() == attributeTypeName)
            numbered.push_back(readColumn(child, names, locator));
        else if (child.name() == elementTypeName)
            throw EXmlError(u"recordset XML: the rows hold nested rows '%1'; hierarchical recordsets are not "
                            u"supported (%2)"_s.arg(QString::fromUtf8(child.attribute("name").value()),
                                                    locator.at(child)));
    }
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
