/*
 * Turns a sort text into keys, and keys into an order of all row ids with their ranks. The
 * constructor asks alreadySorted() first and stores nothing when the rows lie in order; otherwise
 * it sorts a list of ids, through sortByText() for a single text key and sortByKeys() for anything
 * else. All three have to agree on how cells compare and on where NULLs go, or the outcome would
 * depend on the path taken. The key list must not be empty, since its front is read.
 */
#include "data/storage/SortOrder.h"

#include "data/DataErrors.h"
#include "data/filter/FilterLexer.h"
#include "data/storage/CellCompare.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

std::vector<SortKey> parseSort(const QString& text, const std::vector<Column>& columns)
{
    using Kind = FilterToken::Kind;
    std::vector<SortKey> keys;
    if (text.trimmed().isEmpty())
        return keys;
    const std::vector<FilterToken> tokens = tokenizeFilter(text);
    std::size_t at = 0;
    // Each pass takes a field name, an optional direction, then End or a comma. A comma asks for
    // another name, so the text "Code," fails with "a field name is expected".
    for (;;) {
        const FilterToken& name = tokens[at];
        if (name.kind != Kind::Name && name.kind != Kind::BracketName)
            throw EFilterError(text, name.position, u"a field name is expected"_s);
        SortKey key;
        key.field = indexOfColumn(columns, name.text);
        if (key.field < 0)
            throw EFilterError(text, name.position, u"there is no field %1"_s.arg(name.text));
        ++at;
        if (tokens[at].isKeyword(u"asc") || tokens[at].isKeyword(u"desc")) {
            key.descending = tokens[at].isKeyword(u"desc");
            ++at;
        }
        keys.push_back(key);
        if (tokens[at].kind == Kind::End)
            return keys;
        if (tokens[at].kind != Kind::Comma)
            throw EFilterError(text, tokens[at].position, u"\",\", \"asc\" or \"desc\" is expected"_s);
        ++at;
    }
}

// Built from field numbers, so names spelled in different letter case, or with and without ASC,
// share one text.
QString sortKeyText(const std::vector<SortKey>& keys)
{
    QString out;
    for (const SortKey& key : keys) {
        if (!out.isEmpty())
            out += u',';
        out += QString::number(key.field) + (key.descending ? u" desc"_s : QString());
    }
    return out;
}

namespace {

// One text key: sorting (text, row) pairs reads each text where it lies instead of looking
// the row up first, which is what makes a sort by code as fast as sorting the strings.
void sortByText(std::vector<std::uint32_t>& rows, const Column& column, bool descending)
{
    // Points into the column's storage, so entries are valid only while the column is left alone.
    struct Entry {
        const QChar* text; // null for NULL
        std::uint32_t size;
        std::uint32_t row;
    };
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (const std::uint32_t row : rows) {
        if (column.isNull(row)) {
            entries.push_back({nullptr, 0, row});
        } else {
            const QStringView text = column.textAt(row);
            entries.push_back({text.data(), std::uint32_t(text.size()), row});
        }
    }
    auto ascending = [](const Entry& a, const Entry& b) {
        // A NULL is below any text, and two NULLs are equal.
        if (!a.text || !b.text)
            return !a.text && b.text;
        return QStringView(a.text, a.size).compare(QStringView(b.text, b.size)) < 0;
    };
    // Swapping the arguments, rather than negating the result, keeps equal texts equal, so that
    // the stable sort leaves them in row order.
    if (descending)
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const Entry& a, const Entry& b) { return ascending(b, a); });
    else
        std::stable_sort(entries.begin(), entries.end(), ascending);
    for (std::size_t i = 0; i < entries.size(); ++i)
        rows[i] = entries[i].row;
}

void sortByKeys(std::vector<std::uint32_t>& rows, const std::vector<SortKey>& keys,
                const std::vector<Column>& columns)
{
    std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const SortKey& key : keys) {
            const int order = compareCells(columns[std::size_t(key.field)], a, b);
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        // Equal in every key: false both ways round makes the stable sort keep the row order.
        return false;
    });
}

// Whether the rows are in the keys' order already, equal keys in row order: what a stable sort
// would leave as it is. One pass, comparing each row with the next.
bool alreadySorted(const std::vector<SortKey>& keys, const std::vector<Column>& columns, std::uint32_t rows)
{
    const Column& first = columns[std::size_t(keys.front().field)];
    if (keys.size() == 1 && first.kind() == StorageKind::Text && rows > 0) {
        // The usual sort by code: each text read once, NULLs first ascending and last descending.
        const bool descending = keys.front().descending;
        bool previousNull = first.isNull(0);
        QStringView previous = previousNull ? QStringView() : first.textAt(0);
        for (std::uint32_t row = 1; row < rows; ++row) {
            const bool null = first.isNull(row);
            if (null != previousNull) {
                // A NULL after a text is wrong ascending, a text after a NULL is wrong descending;
                // in both cases the two flags differ.
                if (null != descending)
                    return false;
            } else if (!null) {
                const QStringView text = first.textAt(row);
                const int order = previous.compare(text);
                if (descending ? order < 0 : order > 0)
                    return false;
                previous = text;
                continue;
            }
            previousNull = null;
            previous = null ? QStringView() : first.textAt(row);
        }
        return true;
    }
    for (std::uint32_t row = 1; row < rows; ++row) {
        for (const SortKey& key : keys) {
            const int order = compareCells(columns[std::size_t(key.field)], row - 1, row);
            if (order == 0)
                continue;
            if (key.descending ? order < 0 : order > 0)
                return false;
            // The first key that differs settles this pair; later keys count only among equals.
            break;
        }
    }
    return true;
}

} // namespace

SortOrder::SortOrder(std::vector<SortKey> keys, const std::vector<Column>& columns, std::uint32_t rows,
                     std::uint64_t generation)
    : m_keys(std::move(keys)), m_rowCount(rows), m_generation(generation)
{
    if (alreadySorted(m_keys, columns, rows))
        return; // the common case: data delivered sorted
    std::vector<std::uint32_t> order(rows);
    std::iota(order.begin(), order.end(), 0U);
    const Column& first = columns[std::size_t(m_keys.front().field)];
    if (m_keys.size() == 1 && first.kind() == StorageKind::Text)
        sortByText(order, first, m_keys.front().descending);
    else
        sortByKeys(order, m_keys, columns);
    for (std::uint32_t i = 0; i < rows && m_identity; ++i)
        m_identity = order[i] == i;
    if (m_identity)
        return;
    // The inverse of the order: {2, 0, 1} puts row 2 first, so the ranks are {1, 2, 0}.
    m_rank.resize(rows);
    for (std::uint32_t i = 0; i < rows; ++i)
        m_rank[order[i]] = i;
    // Moved last, as the loop above still reads it.
    m_rows = std::move(order);
}

std::size_t SortOrder::bytesHeld() const
{
    // Zero for an identity order, whose vectors were never sized; the keys are not counted.
    return (m_rows.capacity() + m_rank.capacity()) * sizeof(std::uint32_t);
}
