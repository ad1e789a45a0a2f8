#include "xml/InPlaceText.h"
#include "xml/RecordsetXml.h"
#include "xml/XmlCharacters.h"
#include "xml/XmlRowsetNames.h"
#include "xml/XmlSchemaReader.h"
#include "xml/XmlTextEncoding.h"
#include "xml/XmlTextLocator.h"
#include "xml/XmlValueCodec.h"

#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// The parser decodes a value in place, so that it begins at the same offset of the original, just
// behind its opening quote. Unless the parser changed it (entities, character references, line
// ends), the closing quote follows it there; only a changed value has references to look at.
std::optional<XmlCharFault> forbiddenReferenceInChanged(std::string_view original, std::size_t offset,
                                                        std::size_t length)
{
    const std::string_view raw = original.substr(offset);
    return findForbiddenReference(raw.substr(0, raw.find(original[offset - 1], length)));
}

inline std::optional<XmlCharFault> forbiddenReferenceIn(std::string_view original, std::size_t offset,
                                                        std::size_t length)
{
    if (original[offset + length] == original[offset - 1]) [[likely]]
        return std::nullopt;
    return forbiddenReferenceInChanged(original, offset, length);
}

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct NumberedRow {
    pugi::xml_node node;
    int number = 0;
};

// One read of one text. Rows are numbered from 1 in document order over every row element of the
// data, pending originals and deleted rows included, so that a number finds the element in the text.
class RowsetReader {
public:
    RowsetReader(std::string_view original, InPlaceText& text)
        : m_original(original), m_locator(original), m_text(text)
    {
    }
    RecordsetPtr read();

private:
    void readSchema(const pugi::xml_node& root);
    void readData(const pugi::xml_node& data);
    void readUpdate(const pugi::xml_node& update);
    NumberedRow nextRow(const pugi::xml_node& node);
    void queueRow(const NumberedRow& row);
    void loadQueuedRows();
    // The row's values into its place in the batch; false when the row needs a closer look.
    bool gatherValues(const pugi::xml_node& node, std::size_t row);
    // Rows of rs:insert may list columns made NULL in an rs:forcenull attribute.
    void loadRow(const NumberedRow& row, bool mayForceNull = false);
    void refuseNestedRows(const NumberedRow& row, bool mayHoldForceNull) const;
    // Returns the row's rs:forcenull attribute value, or null when it has none (or may not have one).
    const char* collect(const NumberedRow& row, std::vector<const char*>& values, bool mayHoldForceNull);
    void forceNulls(const pugi::xml_node& forceNull, const NumberedRow& row);
    // The columns of an rs:forcenull attribute ("A B"), none of which the row may give a value;
    // after the row's attributes have been taken.
    std::vector<std::size_t> forcedNullColumns(const NumberedRow& row, std::string_view list) const;

    // The column an attribute of the row names, refusing unknown names and a column given twice.
    std::size_t takeColumn(const NumberedRow& row, const char* attributeName)
    {
        const int column = columnOf(attributeName);
        if (column < 0)
            failNoColumn(row, attributeName);
        int& lastRow = m_rowOfColumn[std::size_t(column)];
        if (lastRow == row.number)
            failTwice(row, std::size_t(column));
        lastRow = row.number;
        return std::size_t(column);
    }
    // -1 when the name is no column's.
    int columnOf(const char* attributeName)
    {
        const std::size_t next = m_nextColumn;
        const int column =
            next < m_attributeNames.size() && m_attributeNames[next].equals(m_text, attributeName)
                ? int(next)
                : lookUpColumn(attributeName);
        if (column >= 0)
            m_nextColumn = std::size_t(column) + 1;
        return column;
    }
    int lookUpColumn(std::string_view attributeName) const;
    void loadValue(std::size_t column, const char* text, const NumberedRow& row)
    {
        const std::string_view value(text);
        if (const auto forbidden =
                forbiddenReferenceIn(m_original, std::size_t(text - m_text.data()), value.size()))
            failAt(row, u"column '%1': the value holds %2"_s.arg(m_columns[column].def.name,
                                                                 forbidden->describe()));
        XmlValueCodec::Fault fault;
        try {
            fault = m_codecs[column].load(value, *m_appender, int(column));
        } catch (const Exception& error) {
            failAt(row, u"column '%1': %2"_s.arg(m_columns[column].def.name, error.message()));
        }
        if (fault != XmlValueCodec::Fault::None)
            failValue(row, column, value, fault);
    }
    [[noreturn]] void failNoColumn(const NumberedRow& row, const char* attributeName) const;
    [[noreturn]] void failTwice(const NumberedRow& row, std::size_t column) const;
    [[noreturn]] void failValue(const NumberedRow& row, std::size_t column, std::string_view value,
                                XmlValueCodec::Fault fault) const;
    [[noreturn]] void failAt(const NumberedRow& row, const QString& what) const;
    [[noreturn]] void failAt(const pugi::xml_node& node, const QString& what) const;

    std::string_view m_original; // the text as given, for the raw form of values
    XmlTextLocator m_locator;
    InPlaceText& m_text;
    std::optional<XmlRowsetNames> m_names;
    std::string m_rowName, m_insertName, m_updateName, m_deleteName, m_originalName, m_forceNullName;
    std::optional<WordwiseName> m_rowNameWords;
    std::vector<XmlColumn> m_columns;
    std::vector<WordwiseName> m_attributeNames; // of m_columns, side by side for the hot path
    std::vector<XmlValueCodec> m_codecs;
    std::unordered_map<std::string_view, int> m_columnByName;
    std::size_t m_nextColumn = 0; // rows usually list their attributes in column order
    RecordsetPtr m_recordset;
    std::unique_ptr<Recordset::RowAppender> m_appender;
    std::vector<const char*> m_values, m_originalValues; // pending updates: each column's text
    std::vector<int> m_rowOfColumn; // the last row that gave each column, to catch one given twice
    int m_rowCount = 0;
    // Plain rows are read in batches, field by field: the rows, and each column's texts of them
    // side by side (no data: no attribute), QueueLength to a column.
    static constexpr std::size_t QueueLength = 256;
    std::vector<NumberedRow> m_queue;
    std::vector<std::string_view> m_queuedValues;
    bool m_queueClean = true; // every queued row's values are in place
    bool m_sized = false;     // the rows to come are guessed from the bytes of the first batch
};

RecordsetPtr RowsetReader::read()
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(m_text.data(), m_text.size(), pugi::parse_default, pugi::encoding_utf8);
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
    m_rowNameWords.emplace(m_rowName);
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
        m_attributeNames.emplace_back(column.attributeName);
    }
    m_recordset->open();
    m_values.assign(m_columns.size(), nullptr);
    m_originalValues.assign(m_columns.size(), nullptr);
    m_rowOfColumn.assign(m_columns.size(), 0);
    m_queue.reserve(QueueLength);
    m_queuedValues.resize(m_columns.size() * QueueLength);
}

NumberedRow RowsetReader::nextRow(const pugi::xml_node& node)
{
    if (std::strcmp(node.name(), m_rowName.c_str()) != 0)
        failAt(node, u"the element <%1> is not a row"_s.arg(QString::fromUtf8(node.name())));
    return {node, ++m_rowCount};
}

void RowsetReader::readData(const pugi::xml_node& data)
{
    for (pugi::xml_node child = data.first_child();; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type(); // node_null for the empty handle at the end
        if (type == pugi::node_null)
            break;
        if (type != pugi::node_element)
            continue;
        const char* const name = child.name();
        if (m_rowNameWords->equals(m_text, name)) {
            queueRow({child, ++m_rowCount});
            continue;
        }
        loadQueuedRows(); // the rows before come first, and so do their faults
        if (name == m_insertName) {
            for (const pugi::xml_node& inserted : child.children())
                loadRow(nextRow(inserted), true);
        } else if (name == m_updateName) {
            readUpdate(child);
        } else if (name == m_deleteName) {
            for (const pugi::xml_node& deleted : child.children())
                nextRow(deleted);
        } else {
            failAt(child, u"unexpected element <%1> among the rows"_s.arg(QString::fromUtf8(name)));
        }
    }
    loadQueuedRows();
}

// A row's values are taken while the parser's nodes of it are at hand: one walk over them.
void RowsetReader::queueRow(const NumberedRow& row)
{
    if (m_queue.empty()) {
        std::fill(m_queuedValues.begin(), m_queuedValues.end(), std::string_view());
        m_queueClean = true;
    }
    if (m_queueClean)
        m_queueClean = gatherValues(row.node, m_queue.size());
    m_queue.push_back(row);
    if (m_queue.size() == QueueLength)
        loadQueuedRows();
}

// Field by field, each column's values go in at once. Anything amiss (an unknown or repeated
// attribute, nested rows, a faulty value) sends the batch row by row instead, which names the
// first fault in document order.
void RowsetReader::loadQueuedRows()
{
    const std::size_t count = m_queue.size();
    if (count == 0)
        return;
    bool clean = m_queueClean;
    if (clean) {
        m_appender->beginBatch(count);
        try {
            for (std::size_t column = 0; clean && column < m_codecs.size(); ++column) {
                const std::span<const std::string_view> values(m_queuedValues.data() + column * QueueLength,
                                                               count);
                clean = m_codecs[column].loadBatch(values, *m_appender, int(column)) ==
                        XmlValueCodec::Fault::None;
            }
        } catch (const Exception&) {
            clean = false;
        }
        if (clean)
            m_appender->endBatch();
        else
            m_appender->cancelBatch();
    }
    if (!m_sized && clean && count > 1) {
        // Names point into the parsed text, so that the rows' spacing there tells how many follow.
        m_sized = true;
        const char* first = m_queue.front().node.name();
        const char* last = m_queue.back().node.name();
        const double bytesPerRow = double(last - first) / double(count - 1);
        if (bytesPerRow > 0)
            m_appender->reserve(std::size_t(double(m_text.data() + m_text.size() - last) / bytesPerRow));
    }
    if (!clean) {
        for (const NumberedRow& row : m_queue)
            loadRow(row);
    }
    m_queue.clear();
}

bool RowsetReader::gatherValues(const pugi::xml_node& node, std::size_t row)
{
    // Locals rather than members: the parser's calls in the loop would make every member be read again.
    const std::size_t columns = m_attributeNames.size();
    const WordwiseName* const names = m_attributeNames.data();
    std::string_view* const values = m_queuedValues.data() + row;
    const InPlaceText& text = m_text;
    const std::string_view original = m_original;
    std::size_t next = 0;
    bool inOrder = true; // then no column can come twice
    // An empty handle's name is empty, and every attribute of a parsed text has one: that ends the
    // walk without another call into the parser per attribute.
    for (pugi::xml_attribute attribute = node.first_attribute();; attribute = attribute.next_attribute()) {
        const char* const name = attribute.name();
        if (*name == 0)
            break;
        std::size_t column = next;
        if (column >= columns || !names[column].equals(text, name)) {
            const int found = lookUpColumn(name);
            if (found < 0)
                return false;
            column = std::size_t(found);
            inOrder = false;
        }
        next = column + 1;
        std::string_view& value = values[column * QueueLength];
        if (!inOrder && value.data() != nullptr)
            return false; // given twice
        const char* const data = attribute.value();
        const std::size_t length = text.lengthOf(data);
        if (forbiddenReferenceIn(original, std::size_t(data - text.data()), length))
            return false;
        value = std::string_view(data, length);
    }
    return !node.first_child();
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
        const char* const forceNullList = collect(currents[i], m_values, true);
        for (std::size_t column = 0; column < m_values.size(); ++column) {
            if (m_values[column] != nullptr)
                m_originalValues[column] = m_values[column];
        }
        if (forceNullList != nullptr) {
            for (const std::size_t column : forcedNullColumns(currents[i], forceNullList))
                m_originalValues[column] = nullptr;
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

std::vector<std::size_t> RowsetReader::forcedNullColumns(const NumberedRow& row, std::string_view list) const
{
    std::vector<std::size_t> columns;
    for (std::size_t at = 0; at < list.size();) {
        if (isXmlBlank(list[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < list.size() && !isXmlBlank(list[end]))
            ++end;
        const std::string_view name = list.substr(at, end - at);
        at = end;
        const int column = lookUpColumn(name);
        if (column < 0)
            failAt(row, u"rs:forcenull names '%1', which is no column"_s.arg(QString::fromUtf8(name)));
        if (m_rowOfColumn[std::size_t(column)] == row.number)
            failAt(row, u"column '%1' is given a value and made NULL by rs:forcenull"_s.arg(
                            m_columns[std::size_t(column)].def.name));
        columns.push_back(std::size_t(column));
    }
    return columns;
}

int RowsetReader::lookUpColumn(std::string_view attributeName) const
{
    const auto found = m_columnByName.find(attributeName);
    return found == m_columnByName.end() ? -1 : found->second;
}

// The hot path: each attribute goes straight into the appender, in whatever order the row lists them.
void RowsetReader::loadRow(const NumberedRow& row, bool mayForceNull)
{
    m_nextColumn = 0;
    const char* forceNullList = nullptr;
    for (pugi::xml_attribute attribute = row.node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (mayForceNull && attribute.name() == m_forceNullName)
            forceNullList = attribute.value();
        else
            loadValue(takeColumn(row, attribute.name()), attribute.value(), row);
    }
    if (forceNullList != nullptr)
        forcedNullColumns(row, forceNullList); // a missing attribute is NULL already
    if (row.node.first_child())
        refuseNestedRows(row, false);
    m_appender->endRow();
}

void RowsetReader::failNoColumn(const NumberedRow& row, const char* attributeName) const
{
    failAt(row, u"the attribute '%1' names no column"_s.arg(QString::fromUtf8(attributeName)));
}

void RowsetReader::failTwice(const NumberedRow& row, std::size_t column) const
{
    failAt(row, u"column '%1' is given twice"_s.arg(m_columns[column].def.name));
}

void RowsetReader::failValue(const NumberedRow& row, std::size_t column, std::string_view value,
                             XmlValueCodec::Fault fault) const
{
    failAt(row,
           u"column '%1': %2"_s.arg(m_columns[column].def.name, m_codecs[column].describe(fault, value)));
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

const char* RowsetReader::collect(const NumberedRow& row, std::vector<const char*>& values,
                                  bool mayHoldForceNull)
{
    std::fill(values.begin(), values.end(), nullptr);
    m_nextColumn = 0;
    const char* forceNullList = nullptr;
    for (pugi::xml_attribute attribute = row.node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (mayHoldForceNull && attribute.name() == m_forceNullName)
            forceNullList = attribute.value();
        else
            values[takeColumn(row, attribute.name())] = attribute.value();
    }
    refuseNestedRows(row, mayHoldForceNull);
    return forceNullList;
}

void RowsetReader::failAt(const NumberedRow& row, const QString& what) const
{
    throw EXmlError(
        u"recordset XML: row %1, %2 (%3)"_s.arg(QString::number(row.number), what, m_locator.at(row.node)));
}

void RowsetReader::failAt(const pugi::xml_node& node, const QString& what) const
{
    throw EXmlError(u"recordset XML: %1 (%2)"_s.arg(what, m_locator.at(node)));
}

} // namespace

RecordsetPtr readRecordsetXml(std::string_view utf8Text)
{
    if (const std::optional<QByteArray> converted = utf8FromUtf16(utf8Text))
        return readRecordsetXml(std::string_view(converted->constData(), std::size_t(converted->size())));
    // The parser works in place on a copy; the original stays intact for error positions and the
    // raw form of values.
    InPlaceText copy(utf8Text);
    return RowsetReader(utf8Text, copy).read();
}

RecordsetPtr readRecordsetXml(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return readRecordsetXml(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}
