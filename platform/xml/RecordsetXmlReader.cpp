#include "core/MessageExcerpt.h"
#include "xml/RecordsetXml.h"
#include "xml/XmlRowsetNames.h"
#include "xml/XmlSchemaReader.h"
#include "xml/XmlTextEncoding.h"
#include "xml/XmlTokenizer.h"
#include "xml/XmlTree.h"
#include "xml/XmlValueCodec.h"

#include <QHash>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool isXmlBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Numbers, dates and the other values that are not texts are read from UTF-8, as ASCII mostly.
void appendUtf8(std::string& out, QStringView text)
{
    const std::size_t start = out.size();
    out.resize(start + std::size_t(text.size()));
    char* ascii = out.data() + start;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.resize(start);
            out += text.toUtf8().toStdString();
            return;
        }
        *ascii++ = char(c.unicode());
    }
}

// Names compared where the reader looks at every attribute: the length first, then the units.
bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), std::size_t(a.size()) * sizeof(QChar)) == 0;
}

struct NumberedRow {
    qsizetype offset = 0; // of the row element in the text
    int number = 0;
};

// One attribute of a row, in the row's order.
struct RowValue {
    int column; // -1 for a name that is no column's
    QStringView name;
    QStringView value;
    std::optional<XmlCharFault> referenceFault;
    std::optional<XmlCharFault> literalFault;
};

// A row of the data waiting for its batch: its values, and the first element inside it.
struct QueuedRow {
    NumberedRow row;
    std::size_t firstValue = 0;
    std::size_t valueCount = 0;
    std::optional<QStringView> nested;
    bool clean = true; // every value known, given once and well-formed; no element inside
};

// One read of one text, streamed: the rows go from the text into the recordset's columns without
// a tree of them. Rows are numbered from 1 in document order over every row element of the data,
// pending originals and deleted rows included, so that a number finds the element in the text.
// The schema and pending changes, which are small, are read as trees.
class RowsetReader {
public:
    RowsetReader(QStringView text, std::span<const XmlCharFault> decodingFaults)
        : m_text(text), m_decodingFaults(decodingFaults), m_tokenizer(text, decodingFaults), m_locator(text)
    {
    }
    RecordsetPtr read();

private:
    void readDocument();
    void readSchema(const XmlTreeNode* schema);
    void readData(XmlTokenizer& tokenizer);
    void queueRow(XmlTokenizer& tokenizer);
    void loadQueuedRows(XmlTokenizer& tokenizer);
    bool loadBatch(std::size_t count);
    void loadRow(const NumberedRow& row, std::span<const RowValue> values, std::optional<QStringView> nested);
    void loadInsertedRow(const XmlTreeNode& node);
    void readUpdate(const XmlTreeNode& update);
    NumberedRow nextRow(const XmlTreeNode& node);
    // Returns the row's rs:forcenull attribute, or null when it has none (or may not have one).
    const XmlTreeAttribute* collect(const NumberedRow& row, const XmlTreeNode& node,
                                    std::vector<const XmlTreeAttribute*>& values, bool mayHoldForceNull);
    void refuseNestedRows(const NumberedRow& row, const XmlTreeNode& node, bool mayHoldForceNull) const;
    void forceNulls(const XmlTreeNode& forceNull, const NumberedRow& row);
    // The columns of an rs:forcenull attribute ("A B"), none of which the row may give a value;
    // after the row's attributes have been taken.
    std::vector<std::size_t> forcedNullColumns(const NumberedRow& row, QStringView list) const;

    // The column an attribute of the row names, refusing unknown names and a column given twice.
    std::size_t takeColumn(const NumberedRow& row, QStringView attributeName)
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
    // -1 when the name is no column's. Rows usually list their attributes in column order.
    int columnOf(QStringView attributeName)
    {
        const std::size_t next = m_nextColumn;
        const int column = next < m_columns.size() && sameText(m_columns[next].attributeName, attributeName)
                               ? int(next)
                               : lookUpColumn(attributeName);
        if (column >= 0)
            m_nextColumn = std::size_t(column) + 1;
        return column;
    }
    int lookUpColumn(QStringView attributeName) const { return m_columnByName.value(attributeName, -1); }
    void loadValue(std::size_t column, QStringView text, const std::optional<XmlCharFault>& referenceFault,
                   const std::optional<XmlCharFault>& literalFault, const NumberedRow& row);
    [[noreturn]] void failNoColumn(const NumberedRow& row, QStringView attributeName) const;
    [[noreturn]] void failTwice(const NumberedRow& row, std::size_t column) const;
    [[noreturn]] void failValue(const NumberedRow& row, std::size_t column, std::string_view value,
                                XmlValueCodec::Fault fault) const;
    [[noreturn]] void failAt(const NumberedRow& row, const QString& what) const;
    [[noreturn]] void failAt(qsizetype offset, const QString& what) const;

    QStringView m_text;
    std::span<const XmlCharFault> m_decodingFaults;
    XmlTokenizer m_tokenizer;
    XmlTextLocator m_locator;
    XmlRowsetNames m_names;
    QString m_rowName, m_insertName, m_updateName, m_deleteName, m_originalName, m_forceNullName;
    std::vector<XmlColumn> m_columns;
    std::vector<XmlValueCodec> m_codecs;
    QHash<QStringView, int> m_columnByName; // views of m_columns' names
    std::size_t m_nextColumn = 0;
    RecordsetPtr m_recordset;
    std::unique_ptr<Recordset::RowAppender> m_appender;
    std::vector<const XmlTreeAttribute*> m_values, m_originalValues; // pending updates: each column's
    std::vector<int> m_rowOfColumn;       // the last row that gave each column, to catch one given twice
    std::vector<int> m_queuedRowOfColumn; // the same while rows are queued
    std::string m_narrow;                 // values that are not texts, in UTF-8
    int m_rowCount = 0;
    // Plain rows are read in batches, field by field: the rows, their values in row order, and
    // each column's values of them side by side (no data: no attribute), QueueLength to a column.
    static constexpr std::size_t QueueLength = 256;
    std::vector<QueuedRow> m_queue;
    std::vector<RowValue> m_queuedValues;
    std::vector<QStringView> m_columnValues;
    std::vector<std::string_view> m_narrowValues;
    bool m_sized = false; // the rows to come are guessed from the length of the first batch
};

RecordsetPtr RowsetReader::read()
{
    try {
        readDocument();
    } catch (const EXmlError&) {
        // A text that is not well-formed is reported as such, wherever the rest went wrong.
        if (!m_tokenizer.failed())
            m_tokenizer.skipToEnd();
        throw;
    }
    return std::move(m_recordset);
}

void RowsetReader::readDocument()
{
    m_tokenizer.next(); // the root; a text without one is malformed
    std::vector<std::pair<QString, QString>> rootAttributes;
    for (const XmlTokenAttribute& attribute : m_tokenizer.attributes())
        rootAttributes.emplace_back(attribute.name.toString(), attribute.value.toString());
    m_names = XmlRowsetNames(rootAttributes);
    const QString schemaName = m_names.schema(u"Schema");
    const QString dataName = m_names.rowset(u"data");
    bool schemaRead = false;
    std::optional<qsizetype> dataLater; // data before the schema, read once the schema is
    bool dataSeen = false;
    while (m_tokenizer.next() == XmlTokenizer::Token::Start) {
        if (!schemaRead && m_tokenizer.name() == schemaName) {
            const XmlTreeNode schema = readXmlTree(m_tokenizer);
            readSchema(&schema);
            schemaRead = true;
        } else if (!dataSeen && m_tokenizer.name() == dataName) {
            dataSeen = true;
            if (schemaRead) {
                readData(m_tokenizer);
            } else {
                dataLater = m_tokenizer.offset();
                m_tokenizer.skipElement();
            }
        } else {
            m_tokenizer.skipElement();
        }
    }
    if (!schemaRead)
        readSchema(nullptr);
    m_tokenizer.skipToEnd();
    if (dataLater) {
        XmlTokenizer again(m_text, m_decodingFaults, *dataLater);
        again.next();
        readData(again);
    }
    m_appender.reset();
}

void RowsetReader::readSchema(const XmlTreeNode* schema)
{
    const XmlTreeNode* elementType = schema ? schema->child(m_names.schema(u"ElementType")) : nullptr;
    if (!elementType)
        throw EXmlError(u"recordset XML: the text has no row schema (%1 element with an %2)"_s.arg(
            m_names.schema(u"Schema"), m_names.schema(u"ElementType")));
    m_columns = readXmlColumns(*elementType, m_names, m_locator);

    const XmlTreeAttribute* rowName = elementType->attribute(u"name");
    m_rowName = m_names.row(rowName ? QStringView(rowName->value) : QStringView());
    m_insertName = m_names.rowset(u"insert");
    m_updateName = m_names.rowset(u"update");
    m_deleteName = m_names.rowset(u"delete");
    m_originalName = m_names.rowset(u"original");
    m_forceNullName = m_names.rowset(u"forcenull");

    m_recordset = Recordset::create();
    m_codecs.reserve(m_columns.size());
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const XmlColumn& column = m_columns[i];
        if (m_columnByName.contains(column.attributeName))
            throw EXmlError(
                u"recordset XML: the column name '%1' appears twice"_s.arg(messageExcerpt(column.def.name)));
        m_columnByName.insert(column.attributeName, int(i));
        try {
            m_recordset->appendField(column.def);
        } catch (const Exception& error) {
            throw EXmlError(
                u"recordset XML: column '%1': %2"_s.arg(messageExcerpt(column.def.name), error.message()));
        }
        m_codecs.emplace_back(column.def);
    }
    m_recordset->open();
    m_appender = std::make_unique<Recordset::RowAppender>(*m_recordset);
    m_values.assign(m_columns.size(), nullptr);
    m_originalValues.assign(m_columns.size(), nullptr);
    m_rowOfColumn.assign(m_columns.size(), 0);
    m_queuedRowOfColumn.assign(m_columns.size(), 0);
    m_queue.reserve(QueueLength);
    m_columnValues.resize(m_columns.size() * QueueLength);
}

// The data element's start tag was read: its rows up to its end tag.
void RowsetReader::readData(XmlTokenizer& tokenizer)
{
    while (tokenizer.next() == XmlTokenizer::Token::Start) {
        const QStringView name = tokenizer.name();
        if (name == m_rowName) {
            queueRow(tokenizer);
            continue;
        }
        loadQueuedRows(tokenizer); // the rows before come first, and so do their faults
        const qsizetype offset = tokenizer.offset();
        if (name == m_insertName) {
            for (const XmlTreeNode& inserted : readXmlTree(tokenizer).children)
                loadInsertedRow(inserted);
        } else if (name == m_updateName) {
            readUpdate(readXmlTree(tokenizer));
        } else if (name == m_deleteName) {
            for (const XmlTreeNode& deleted : readXmlTree(tokenizer).children)
                nextRow(deleted);
        } else {
            failAt(offset, u"unexpected element <%1> among the rows"_s.arg(messageExcerpt(name)));
        }
    }
    loadQueuedRows(tokenizer);
}

// A row's values are taken while the tokenizer has them at hand, and the row read to its end.
void RowsetReader::queueRow(XmlTokenizer& tokenizer)
{
    QueuedRow queued{{tokenizer.offset(), ++m_rowCount}, m_queuedValues.size(), 0, std::nullopt, true};
    m_nextColumn = 0;
    for (const XmlTokenAttribute& attribute : tokenizer.attributes()) {
        const int column = columnOf(attribute.name);
        m_queuedValues.push_back(
            {column, attribute.name, attribute.value, attribute.referenceFault, attribute.literalFault});
        if (column < 0 || m_queuedRowOfColumn[std::size_t(column)] == queued.row.number ||
            attribute.referenceFault || attribute.literalFault) {
            queued.clean = false;
            continue;
        }
        m_queuedRowOfColumn[std::size_t(column)] = queued.row.number;
    }
    queued.valueCount = m_queuedValues.size() - queued.firstValue;
    const int inside = tokenizer.depth();
    for (;;) {
        const XmlTokenizer::Token token = tokenizer.next();
        if (token == XmlTokenizer::Token::End && tokenizer.depth() < inside)
            break;
        if (token == XmlTokenizer::Token::Start && !queued.nested && tokenizer.depth() == inside + 1)
            queued.nested = tokenizer.name();
    }
    queued.clean = queued.clean && !queued.nested;
    m_queue.push_back(queued);
    if (m_queue.size() == QueueLength)
        loadQueuedRows(tokenizer);
}

// Field by field, each column's values go in at once. Anything amiss (an unknown or repeated
// attribute, nested rows, a faulty value) sends the batch row by row instead, which names the
// first fault in document order.
void RowsetReader::loadQueuedRows(XmlTokenizer& tokenizer)
{
    const std::size_t count = m_queue.size();
    if (count == 0)
        return;
    bool clean = std::all_of(m_queue.begin(), m_queue.end(), [](const QueuedRow& row) { return row.clean; });
    if (clean)
        clean = loadBatch(count);
    if (!m_sized && clean && count > 1) {
        // The rows' spacing in the text tells how many follow.
        m_sized = true;
        const double unitsPerRow =
            double(m_queue.back().row.offset - m_queue.front().row.offset) / double(count - 1);
        if (unitsPerRow > 0)
            m_appender->reserve(std::size_t(double(m_text.size() - m_queue.back().row.offset) / unitsPerRow));
    }
    if (!clean) {
        for (const QueuedRow& queued : m_queue) {
            loadRow(queued.row, std::span(m_queuedValues).subspan(queued.firstValue, queued.valueCount),
                    queued.nested);
        }
    }
    m_queue.clear();
    m_queuedValues.clear();
    tokenizer.releaseValues();
}

bool RowsetReader::loadBatch(std::size_t count)
{
    std::fill(m_columnValues.begin(), m_columnValues.end(), QStringView());
    for (std::size_t row = 0; row < count; ++row) {
        const QueuedRow& queued = m_queue[row];
        for (std::size_t i = 0; i < queued.valueCount; ++i) {
            const RowValue& value = m_queuedValues[queued.firstValue + i];
            m_columnValues[std::size_t(value.column) * QueueLength + row] = value.value;
        }
    }
    m_appender->beginBatch(count);
    bool clean = true;
    try {
        for (std::size_t column = 0; clean && column < m_codecs.size(); ++column) {
            const std::span<const QStringView> values(m_columnValues.data() + column * QueueLength, count);
            if (m_codecs[column].isText()) {
                m_appender->setTexts(int(column), values);
                continue;
            }
            m_narrow.clear();
            std::size_t units = 0;
            for (const QStringView value : values)
                units += std::size_t(value.size());
            m_narrow.reserve(units * 3); // views into it stay good while it is filled
            m_narrowValues.assign(count, std::string_view());
            for (std::size_t row = 0; row < count; ++row) {
                if (values[row].data() == nullptr)
                    continue;
                const std::size_t start = m_narrow.size();
                appendUtf8(m_narrow, values[row]);
                m_narrowValues[row] = std::string_view(m_narrow.data() + start, m_narrow.size() - start);
            }
            clean = m_codecs[column].loadBatch(m_narrowValues, *m_appender, int(column)) ==
                    XmlValueCodec::Fault::None;
        }
    } catch (const Exception&) {
        clean = false;
    }
    if (clean)
        m_appender->endBatch();
    else
        m_appender->cancelBatch();
    return clean;
}

void RowsetReader::loadValue(std::size_t column, QStringView text,
                             const std::optional<XmlCharFault>& referenceFault,
                             const std::optional<XmlCharFault>& literalFault, const NumberedRow& row)
{
    const XmlValueCodec& codec = m_codecs[column];
    const QString name = messageExcerpt(m_columns[column].def.name);
    if (referenceFault || (codec.isText() && literalFault)) {
        failAt(row, u"column '%1': the value holds %2"_s.arg(
                        name, (referenceFault ? referenceFault : literalFault)->describe()));
    }
    XmlValueCodec::Fault fault = XmlValueCodec::Fault::None;
    std::string_view value;
    try {
        if (codec.isText()) {
            m_appender->setText(int(column), text);
            return;
        }
        m_narrow.clear();
        appendUtf8(m_narrow, text);
        value = m_narrow;
        fault = codec.load(value, *m_appender, int(column));
    } catch (const Exception& error) {
        failAt(row, u"column '%1': %2"_s.arg(name, error.message()));
    }
    if (fault != XmlValueCodec::Fault::None)
        failValue(row, column, value, fault);
}

// The hot path of rows that need a closer look: each attribute straight into the appender, in
// the row's order.
void RowsetReader::loadRow(const NumberedRow& row, std::span<const RowValue> values,
                           std::optional<QStringView> nested)
{
    m_nextColumn = 0;
    for (const RowValue& value : values)
        loadValue(takeColumn(row, value.name), value.value, value.referenceFault, value.literalFault, row);
    if (nested)
        failAt(row, u"the row holds nested rows <%1>; hierarchical recordsets are not supported"_s.arg(
                        messageExcerpt(*nested)));
    m_appender->endRow();
}

// Rows of rs:insert may list columns made NULL in an rs:forcenull attribute.
void RowsetReader::loadInsertedRow(const XmlTreeNode& node)
{
    const NumberedRow row = nextRow(node);
    m_nextColumn = 0;
    const XmlTreeAttribute* forceNullList = nullptr;
    for (const XmlTreeAttribute& attribute : node.attributes) {
        if (attribute.name == m_forceNullName)
            forceNullList = &attribute;
        else
            loadValue(takeColumn(row, attribute.name), attribute.value, attribute.referenceFault,
                      attribute.literalFault, row);
    }
    if (forceNullList != nullptr)
        forcedNullColumns(row, forceNullList->value); // a missing attribute is NULL already
    refuseNestedRows(row, node, false);
    m_appender->endRow();
}

NumberedRow RowsetReader::nextRow(const XmlTreeNode& node)
{
    if (node.name != m_rowName)
        failAt(node.offset, u"the element <%1> is not a row"_s.arg(messageExcerpt(node.name)));
    return {node.offset, ++m_rowCount};
}

// An update holds each changed row twice: as it was (in rs:original) and the changed columns of
// it now; columns made NULL are listed by rs:forcenull, in the current row or beside it.
void RowsetReader::readUpdate(const XmlTreeNode& update)
{
    struct UpdatedRow {
        const XmlTreeNode* node;
        NumberedRow row;
    };
    std::vector<UpdatedRow> originals, currents;
    std::vector<const XmlTreeNode*> forceNullLists;
    for (const XmlTreeNode& child : update.children) {
        if (child.name.isEmpty())
            continue; // text
        if (child.name == m_originalName) {
            for (const XmlTreeNode& original : child.children)
                originals.push_back({&original, nextRow(original)});
        } else if (child.name == m_forceNullName) {
            forceNullLists.push_back(&child);
        } else {
            currents.push_back({&child, nextRow(child)});
        }
    }
    if (originals.size() != currents.size())
        failAt(update.offset, u"a pending update needs one original row per current row; it has %1 and %2"_s
                                  .arg(originals.size())
                                  .arg(currents.size()));
    for (std::size_t i = 0; i < currents.size(); ++i) {
        const NumberedRow& current = currents[i].row;
        collect(originals[i].row, *originals[i].node, m_originalValues, false);
        const XmlTreeAttribute* const forceNullList = collect(current, *currents[i].node, m_values, true);
        std::vector<bool> fromOriginal(m_values.size(), true);
        for (std::size_t column = 0; column < m_values.size(); ++column) {
            if (m_values[column] != nullptr) {
                m_originalValues[column] = m_values[column];
                fromOriginal[column] = false;
            }
        }
        if (forceNullList != nullptr) {
            for (const std::size_t column : forcedNullColumns(current, forceNullList->value))
                m_originalValues[column] = nullptr;
        }
        for (const XmlTreeNode& list : currents[i].node->children) {
            if (list.name == m_forceNullName)
                forceNulls(list, current);
        }
        for (const XmlTreeNode* list : forceNullLists)
            forceNulls(*list, current);
        for (std::size_t column = 0; column < m_originalValues.size(); ++column) {
            const XmlTreeAttribute* value = m_originalValues[column];
            if (value == nullptr)
                continue; // a missing attribute is NULL
            // Name the row the faulty value comes from: the current one or the one before it.
            loadValue(column, value->value, value->referenceFault, value->literalFault,
                      fromOriginal[column] ? originals[i].row : current);
        }
        m_appender->endRow();
    }
}

void RowsetReader::forceNulls(const XmlTreeNode& forceNull, const NumberedRow& row)
{
    for (const XmlTreeAttribute& attribute : forceNull.attributes) {
        const int column = columnOf(attribute.name);
        if (column < 0)
            failAt(row, u"rs:forcenull names '%1', which is no column"_s.arg(messageExcerpt(attribute.name)));
        m_originalValues[std::size_t(column)] = nullptr;
    }
}

std::vector<std::size_t> RowsetReader::forcedNullColumns(const NumberedRow& row, QStringView list) const
{
    std::vector<std::size_t> columns;
    for (qsizetype at = 0; at < list.size();) {
        if (isXmlBlank(list[at])) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < list.size() && !isXmlBlank(list[end]))
            ++end;
        const QStringView name = list.sliced(at, end - at);
        at = end;
        const int column = lookUpColumn(name);
        if (column < 0)
            failAt(row, u"rs:forcenull names '%1', which is no column"_s.arg(messageExcerpt(name)));
        if (m_rowOfColumn[std::size_t(column)] == row.number)
            failAt(row, u"column '%1' is given a value and made NULL by rs:forcenull"_s.arg(
                            messageExcerpt(m_columns[std::size_t(column)].def.name)));
        columns.push_back(std::size_t(column));
    }
    return columns;
}

void RowsetReader::refuseNestedRows(const NumberedRow& row, const XmlTreeNode& node,
                                    bool mayHoldForceNull) const
{
    for (const XmlTreeNode& child : node.children) {
        if (child.name.isEmpty() || (mayHoldForceNull && child.name == m_forceNullName))
            continue;
        failAt(row, u"the row holds nested rows <%1>; hierarchical recordsets are not supported"_s.arg(
                        messageExcerpt(child.name)));
    }
}

const XmlTreeAttribute* RowsetReader::collect(const NumberedRow& row, const XmlTreeNode& node,
                                              std::vector<const XmlTreeAttribute*>& values,
                                              bool mayHoldForceNull)
{
    std::fill(values.begin(), values.end(), nullptr);
    m_nextColumn = 0;
    const XmlTreeAttribute* forceNullList = nullptr;
    for (const XmlTreeAttribute& attribute : node.attributes) {
        if (mayHoldForceNull && attribute.name == m_forceNullName)
            forceNullList = &attribute;
        else
            values[takeColumn(row, attribute.name)] = &attribute;
    }
    refuseNestedRows(row, node, mayHoldForceNull);
    return forceNullList;
}

void RowsetReader::failNoColumn(const NumberedRow& row, QStringView attributeName) const
{
    failAt(row, u"the attribute '%1' names no column"_s.arg(messageExcerpt(attributeName)));
}

void RowsetReader::failTwice(const NumberedRow& row, std::size_t column) const
{
    failAt(row, u"column '%1' is given twice"_s.arg(messageExcerpt(m_columns[column].def.name)));
}

void RowsetReader::failValue(const NumberedRow& row, std::size_t column, std::string_view value,
                             XmlValueCodec::Fault fault) const
{
    failAt(row, u"column '%1': %2"_s.arg(messageExcerpt(m_columns[column].def.name),
                                         m_codecs[column].describe(fault, value)));
}

void RowsetReader::failAt(const NumberedRow& row, const QString& what) const
{
    throw EXmlError(
        u"recordset XML: row %1, %2 (%3)"_s.arg(QString::number(row.number), what, m_locator.at(row.offset)));
}

void RowsetReader::failAt(qsizetype offset, const QString& what) const
{
    throw EXmlError(u"recordset XML: %1 (%2)"_s.arg(what, m_locator.at(offset)));
}

} // namespace

RecordsetPtr readRecordsetXml(std::string_view bytes)
{
    const DecodedXmlText decoded = decodeXmlText(bytes);
    return RowsetReader(decoded.text, decoded.faults).read();
}

RecordsetPtr readRecordsetXml(QStringView text)
{
    return RowsetReader(text, {}).read();
}
