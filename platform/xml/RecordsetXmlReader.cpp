#include "RecordsetXml.h"
#include "XmlRowsetNames.h"
#include "XmlSchemaReader.h"
#include "XmlTextLocator.h"
#include "XmlValueCodec.h"

#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

struct NumberedRow {
    pugi::xml_node node;
    int number = 0;
};

// One read of one text. Rows are numbered from 1 in document order over every row element of the
// data, pending originals and deleted rows included, so that a number finds the element in the text.
class RowsetReader {
public:
    explicit RowsetReader(std::string_view original) : m_locator(original) {}
    RecordsetPtr read(char* buffer, std::size_t size);

private:
    void readSchema(const pugi::xml_node& root);
    void readData(const pugi::xml_node& data);
    void readUpdate(const pugi::xml_node& update);
    NumberedRow nextRow(const pugi::xml_node& node);
    void loadRow(const NumberedRow& row);
    int takeColumn(const NumberedRow& row, const pugi::xml_attribute& attribute);
    void refuseNestedRows(const NumberedRow& row, bool mayHoldForceNull) const;
    void collect(const NumberedRow& row, std::vector<const char*>& values, bool mayHoldForceNull);
    void forceNulls(const pugi::xml_node& forceNull, const NumberedRow& row);
    void loadValue(std::size_t column, const char* text, const NumberedRow& row);
    int columnOf(const char* attributeName);
    [[noreturn]] void failAt(const NumberedRow& row, const QString& what) const;
    [[noreturn]] void failAt(const pugi::xml_node& node, const QString& what) const;

    XmlTextLocator m_locator;
    std::optional<XmlRowsetNames> m_names;
    std::string m_rowName, m_insertName, m_updateName, m_deleteName, m_originalName, m_forceNullName;
    std::vector<XmlColumn> m_columns;
    std::vector<XmlValueCodec> m_codecs;
    std::unordered_map<std::string_view, int> m_columnByName;
    std::size_t m_nextColumn = 0; // rows usually list their attributes in column order
    RecordsetPtr m_recordset;
    std::unique_ptr<Recordset::RowAppender> m_appender;
    std::vector<const char*> m_values, m_originalValues; // pending updates: each column's text
    std::vector<int> m_rowOfColumn; // the last row that gave each column, to catch one given twice
    int m_rowCount = 0;
};

RecordsetPtr RowsetReader::read(char* buffer, std::size_t size)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(buffer, size, pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        throw EXmlError(u"recordset XML: malformed text at %1: %2"_s.arg(
            m_locator.at(parsed.offset), QString::fromUtf8(parsed.description())));
    const pugi::xml_node root = document.document_element();
    m_names.emplace(root);
    readSchema(root);
    m_appender = std::make_unique<Recordset::RowAppender>(*m_recordset);
    if (const pugi::xml_node data = root.child(m_names->rowset("data").c_str()))
        readData(data);
    m_appender.reset();
    return std::move(m_recordset);
}

void RowsetReader::readSchema(const pugi::xml_node& root)
{
    const pugi::xml_node schema = root.child(m_names->schema("Schema").c_str());
    const pugi::xml_node elementType = schema.child(m_names->schema("ElementType").c_str());
    if (!elementType)
        throw EXmlError(u"recordset XML: the text has no row schema (%1 element with an %2)"_s.arg(
            QString::fromStdString(m_names->schema("Schema")),
            QString::fromStdString(m_names->schema("ElementType"))));
    m_columns = readXmlColumns(elementType, *m_names, m_locator);

    m_rowName = m_names->row(elementType.attribute("name").value());
    m_insertName = m_names->rowset("insert");
    m_updateName = m_names->rowset("update");
    m_deleteName = m_names->rowset("delete");
    m_originalName = m_names->rowset("original");
    m_forceNullName = m_names->rowset("forcenull");

    m_recordset = Recordset::create();
    m_codecs.reserve(m_columns.size());
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const XmlColumn& column = m_columns[i];
        if (!m_columnByName.emplace(column.attributeName, int(i)).second)
            throw EXmlError(u"recordset XML: the column name '%1' appears twice"_s.arg(column.def.name));
        try {
            m_recordset->appendField(column.def);
        } catch (const Exception& error) {
            throw EXmlError(u"recordset XML: column '%1': %2"_s.arg(column.def.name, error.message()));
        }
        m_codecs.emplace_back(column.def);
    }
    m_recordset->open();
    m_values.assign(m_columns.size(), nullptr);
    m_originalValues.assign(m_columns.size(), nullptr);
    m_rowOfColumn.assign(m_columns.size(), 0);
}

NumberedRow RowsetReader::nextRow(const pugi::xml_node& node)
{
    if (std::strcmp(node.name(), m_rowName.c_str()) != 0)
        failAt(node, u"the element <%1> is not a row"_s.arg(QString::fromUtf8(node.name())));
    return {node, ++m_rowCount};
}

void RowsetReader::readData(const pugi::xml_node& data)
{
    for (const pugi::xml_node& child : data.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = child.name();
        if (name == m_rowName) {
            loadRow(nextRow(child));
        } else if (name == m_insertName) {
            for (const pugi::xml_node& inserted : child.children())
                loadRow(nextRow(inserted));
        } else if (name == m_updateName) {
            readUpdate(child);
        } else if (name == m_deleteName) {
            for (const pugi::xml_node& deleted : child.children())
                nextRow(deleted);
        } else {
            failAt(child, u"unexpected element <%1> among the rows"_s.arg(QString::fromUtf8(name)));
        }
    }
}

// An update holds each changed row twice: as it was (in rs:original) and the changed columns of
// it now; columns made NULL are listed by rs:forcenull, in the current row or beside it.
void RowsetReader::readUpdate(const pugi::xml_node& update)
{
    std::vector<NumberedRow> originals, currents;
    std::vector<pugi::xml_node> forceNullLists;
    for (const pugi::xml_node& child : update.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (child.name() == m_originalName) {
            for (const pugi::xml_node& original : child.children())
                originals.push_back(nextRow(original));
        } else if (child.name() == m_forceNullName) {
            forceNullLists.push_back(child);
        } else {
            currents.push_back(nextRow(child));
        }
    }
    if (originals.size() != currents.size())
        failAt(update, u"a pending update needs one original row per current row; it has %1 and %2"_s
                           .arg(originals.size())
                           .arg(currents.size()));
    for (std::size_t i = 0; i < currents.size(); ++i) {
        collect(originals[i], m_originalValues, false);
        collect(currents[i], m_values, true);
        for (std::size_t column = 0; column < m_values.size(); ++column) {
            if (m_values[column] != nullptr)
                m_originalValues[column] = m_values[column];
        }
        for (const pugi::xml_node& list : currents[i].node.children(m_forceNullName.c_str()))
            forceNulls(list, currents[i]);
        for (const pugi::xml_node& list : forceNullLists)
            forceNulls(list, currents[i]);
        for (std::size_t column = 0; column < m_originalValues.size(); ++column) {
            const char* text = m_originalValues[column];
            if (text == nullptr)
                continue; // a missing attribute is NULL
            // Name the row the faulty value comes from: the current one or the one before it.
            const bool fromOriginal =
                originals[i].node.attribute(m_columns[column].attributeName.c_str()).value() == text;
            loadValue(column, text, fromOriginal ? originals[i] : currents[i]);
        }
        m_appender->endRow();
    }
}

void RowsetReader::forceNulls(const pugi::xml_node& forceNull, const NumberedRow& row)
{
    for (const pugi::xml_attribute& attribute : forceNull.attributes()) {
        const int column = columnOf(attribute.name());
        if (column < 0)
            failAt(row,
                   u"rs:forcenull names '%1', which is no column"_s.arg(QString::fromUtf8(attribute.name())));
        m_originalValues[std::size_t(column)] = nullptr;
    }
}

int RowsetReader::columnOf(const char* attributeName)
{
    if (m_nextColumn < m_columns.size() &&
        std::strcmp(m_columns[m_nextColumn].attributeName.c_str(), attributeName) == 0)
        return int(m_nextColumn++);
    const auto found = m_columnByName.find(attributeName);
    if (found == m_columnByName.end())
        return -1;
    m_nextColumn = std::size_t(found->second) + 1;
    return found->second;
}

// The hot path: each attribute goes straight into the appender, in whatever order the row lists them.
void RowsetReader::loadRow(const NumberedRow& row)
{
    m_nextColumn = 0;
    for (pugi::xml_attribute attribute = row.node.first_attribute(); attribute;
         attribute = attribute.next_attribute())
        loadValue(std::size_t(takeColumn(row, attribute)), attribute.value(), row);
    if (row.node.first_child())
        refuseNestedRows(row, false);
    m_appender->endRow();
}

int RowsetReader::takeColumn(const NumberedRow& row, const pugi::xml_attribute& attribute)
{
    const int column = columnOf(attribute.name());
    if (column < 0)
        failAt(row, u"the attribute '%1' names no column"_s.arg(QString::fromUtf8(attribute.name())));
    int& lastRow = m_rowOfColumn[std::size_t(column)];
    if (lastRow == row.number)
        failAt(row, u"column '%1' is given twice"_s.arg(m_columns[std::size_t(column)].def.name));
    lastRow = row.number;
    return column;
}

void RowsetReader::refuseNestedRows(const NumberedRow& row, bool mayHoldForceNull) const
{
    for (const pugi::xml_node& child : row.node.children()) {
        if (child.type() != pugi::node_element || (mayHoldForceNull && child.name() == m_forceNullName))
            continue;
        failAt(row, u"the row holds nested rows <%1>; hierarchical recordsets are not supported"_s.arg(
                        QString::fromUtf8(child.name())));
    }
}

void RowsetReader::collect(const NumberedRow& row, std::vector<const char*>& values, bool mayHoldForceNull)
{
    std::fill(values.begin(), values.end(), nullptr);
    m_nextColumn = 0;
    for (pugi::xml_attribute attribute = row.node.first_attribute(); attribute;
         attribute = attribute.next_attribute())
        values[std::size_t(takeColumn(row, attribute))] = attribute.value();
    refuseNestedRows(row, mayHoldForceNull);
}

void RowsetReader::loadValue(std::size_t column, const char* text, const NumberedRow& row)
{
    const std::string_view value(text);
    const XmlValueCodec& codec = m_codecs[column];
    XmlValueCodec::Fault fault;
    try {
        fault = codec.load(value, *m_appender, int(column));
    } catch (const Exception& error) {
        failAt(row, u"column '%1': %2"_s.arg(m_columns[column].def.name, error.message()));
    }
    if (fault != XmlValueCodec::Fault::None)
        failAt(row, u"column '%1': %2"_s.arg(m_columns[column].def.name, codec.describe(fault, value)));
}

void RowsetReader::failAt(const NumberedRow& row, const QString& what) const
{
    throw EXmlError(u"recordset XML: row %1, %2 (%3)"_s.arg(row.number).arg(what, m_locator.at(row.node)));
}

void RowsetReader::failAt(const pugi::xml_node& node, const QString& what) const
{
    throw EXmlError(u"recordset XML: %1 (%2)"_s.arg(what, m_locator.at(node)));
}

} // namespace

RecordsetPtr readRecordsetXml(std::string_view utf8Text)
{
    // The parser works in place on a copy; the original stays intact for error positions.
    std::unique_ptr<char[]> buffer(new char[utf8Text.size()]);
    std::memcpy(buffer.get(), utf8Text.data(), utf8Text.size());
    return RowsetReader(utf8Text).read(buffer.get(), utf8Text.size());
}

RecordsetPtr readRecordsetXml(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return readRecordsetXml(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}
