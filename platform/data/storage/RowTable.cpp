/*
 * Stores rows column by column under 32-bit row ids and keeps the structures that search and sort
 * them. Fields are appended first and open() builds a column for each. New rows then pass through
 * two stages: cells written to the columns are begun by extending m_deleted, and join the table
 * when commitRows() raises m_rows. Changes stamp a column or the row set with a fresh
 * m_generation, by which kept orders are found stale and rebuilt, whereas hash indexes are updated
 * in place.
 */
#include "data/storage/RowTable.h"

#include "data/DataErrors.h"
#include "data/storage/CellCompare.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr std::uint32_t MaxRows = 0xFFFFFFF0u;
constexpr std::size_t SortOrdersKept = 3;
} // namespace

void RowTable::appendField(const FieldDef& def)
{
    if (m_open)
        throw EDatabaseError(u"The field %1 cannot be appended to an open recordset"_s.arg(def.name));
    if (def.name.trimmed().isEmpty())
        throw EDatabaseError(u"A field needs a name"_s);
    if (fieldIndex(def.name) >= 0)
        throw EDatabaseError(u"The recordset has a field %1 already"_s.arg(def.name));
    ColumnType::of(def);
    m_defs.push_back(def);
}

void RowTable::open()
{
    if (m_open)
        throw EDatabaseError(u"The recordset is open already"_s);
    // The vector never grows after open(), so references to its elements, like the one a TextOrder
    // keeps, stay valid.
    m_columns.reserve(m_defs.size());
    for (const FieldDef& def : m_defs)
        m_columns.emplace_back(def);
    m_columnChanged.assign(m_defs.size(), 0);
    m_indexes.resize(m_defs.size());
    m_lookedUpOnce.resize(m_defs.size());
    m_textOrders.resize(m_defs.size());
    m_open = true;
}

int RowTable::fieldIndex(QStringView name) const
{
    for (std::size_t i = 0; i < m_defs.size(); ++i) {
        if (QStringView(m_defs[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// m_deleted counts begun rows, m_rows only committed ones. With 10 rows begun so far and count 2,
// end is 12: a column that was given 11 cells gets one NULL, one that was given none gets two.
// Neither m_rows nor the generation moves yet.
std::uint32_t RowTable::beginRows(std::uint32_t count)
{
    const auto first = std::uint32_t(m_deleted.size());
    if (count > MaxRows - first)
        throw EDatabaseError(u"The recordset cannot hold more rows"_s);
    const std::uint32_t end = first + count;
    for (Column& column : m_columns) {
        if (column.rows() < end)
            column.appendNulls(end - column.rows());
    }
    if (count == 1)
        m_deleted.pushBack(false);
    else
        m_deleted.appendFill(count, false);
    return first;
}

void RowTable::dropUnbegunCells()
{
    const auto row = std::uint32_t(m_deleted.size());
    for (Column& column : m_columns) {
        if (column.rows() > row)
            column.dropCellsFrom(row);
    }
}

void RowTable::beginRowsFrom(const RowTable& source, std::span<const std::uint32_t> rows)
{
    Q_ASSERT(source.fieldCount() <= fieldCount());
    const auto first = std::uint32_t(m_deleted.size());
    if (rows.size() > MaxRows - first)
        throw EDatabaseError(u"The recordset cannot hold more rows"_s);
    // Tells the columns that the ids are exactly 0 to source.rows() - 1 in order; a reordered or
    // partial list clears it.
    bool everyRow = rows.size() == source.rows();
    for (std::size_t i = 0; everyRow && i < rows.size(); ++i)
        everyRow = rows[i] == i;
    // Taken for every column before the first append, so that a throw halfway restores the columns
    // already extended along with those not reached.
    std::vector<Column::Mark> marks;
    marks.reserve(m_columns.size());
    for (const Column& column : m_columns)
        marks.push_back(column.mark());
    try {
        for (int field = 0; field < fieldCount(); ++field) {
            if (field < source.fieldCount())
                column(field).appendCells(source.column(field), rows, everyRow);
            else
                column(field).appendNulls(std::uint32_t(rows.size()));
        }
    } catch (...) {
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_columns[i].rollback(marks[i]);
        throw;
    }
    m_deleted.appendFill(rows.size(), false);
}

void RowTable::commitRows()
{
    const auto physical = std::uint32_t(m_deleted.size());
    if (physical == m_rows)
        return;
    if (m_anyIndex) {
        for (const std::unique_ptr<HashIndex>& index : m_indexes) {
            if (!index)
                continue;
            for (std::uint32_t row = m_rows; row < physical; ++row)
                index->insert(row);
        }
    }
    // Moves only after the indexes took the rows, since their loop starts at the old count.
    m_rows = physical;
    m_rowSetChanged = ++m_generation;
}

void RowTable::reserve(std::uint32_t moreRows)
{
    const std::size_t rows = std::min<std::size_t>(std::size_t(m_deleted.size()) + moreRows, MaxRows);
    m_deleted.reserve(rows);
    for (Column& column : m_columns)
        column.reserve(std::uint32_t(rows), 0);
}

void RowTable::reserveVariableLike(std::uint32_t rows)
{
    for (Column& column : m_columns) {
        // rows is the total, not the increase. A column with 1,000 units in 100 rows, asked for
        // 400 rows, reserves about 1000 * 400 / 100 * 1.05 = 4,200. An empty column has no average
        // to go by and is skipped.
        if (column.rows() > 0 && column.rows() < rows)
            column.reserve(rows, std::size_t(double(column.varUnits()) * rows / column.rows() * 1.05));
    }
}

void RowTable::squeeze()
{
    m_deleted.squeeze();
    for (Column& column : m_columns)
        column.squeeze();
}

void RowTable::setCells(std::uint32_t row, const std::vector<std::pair<int, Variant>>& converted)
{
    const bool changes = std::any_of(converted.begin(), converted.end(), [&](const auto& cell) {
        return !column(cell.first).holds(row, cell.second);
    });
    if (!changes)
        return;
    const std::uint64_t generation = ++m_generation;
    for (const auto& [field, value] : converted) {
        Column& target = column(field);
        // Leaves the column's stamp alone when its cell stays the same, so orders over that field
        // remain usable.
        if (target.holds(row, value))
            continue;
        // The index finds a row's chain by the cell's value, so the row must leave it while the
        // old value is still there and re-enter after set().
        HashIndex* index = m_indexes[std::size_t(field)].get();
        if (index)
            index->remove(row);
        target.set(row, value);
        if (index)
            index->insert(row);
        if (target.compactIfWasteful() && index)
            index->refreshTexts();
        m_columnChanged[std::size_t(field)] = generation;
    }
}

void RowTable::setBools(int field, const ViewRows& view, std::span<const std::uint8_t> values)
{
    Q_ASSERT(column(field).kind() == StorageKind::Boolean && !m_indexes[std::size_t(field)]);
    Q_ASSERT(values.size() <= view.size());
    Column& target = column(field);
    if (view.isIdentity()) {
        target.setFirstBools(values);
    } else {
        view.forEachFrom(0, [&](std::size_t position, std::uint32_t row) {
            if (position >= values.size())
                return false;
            target.setBool(row, values[position] != 0);
            return true;
        });
    }
    // Stamped without comparing values, unlike in setCells(): writing the same Booleans still
    // makes orders over the field stale.
    m_columnChanged[std::size_t(field)] = ++m_generation;
}

// Only the bit and the counters change; columns, indexes and orders keep the row. Deleting a row
// twice would count it twice and make m_rows - m_deletions too small.
void RowTable::deleteRow(std::uint32_t row)
{
    Q_ASSERT(row < m_rows && !isDeleted(row));
    m_deleted.set(row, true);
    ++m_deletions;
    m_rowSetChanged = ++m_generation;
}

HashIndex& RowTable::index(int field)
{
    Q_ASSERT(isIndexable(column(field).kind()));
    std::unique_ptr<HashIndex>& index = m_indexes[std::size_t(field)];
    if (!index) {
        index = std::make_unique<HashIndex>(column(field), m_deleted, m_deletions);
        // commitRows() skips the indexes while this is false, so new rows would be missing from
        // this one.
        m_anyIndex = true;
    }
    return *index;
}

HashIndex* RowTable::lookupIndex(int field)
{
    if (HashIndex* built = m_indexes[std::size_t(field)].get())
        return built;
    if (!m_lookedUpOnce[std::size_t(field)]) {
        m_lookedUpOnce[std::size_t(field)] = true;
        return nullptr;
    }
    return &index(field);
}

void RowTable::carryIndexesFrom(const RowTable& earlier)
{
    if (&earlier == this || earlier.fieldCount() != fieldCount() || earlier.m_rows != m_rows ||
        earlier.m_deletions != 0 || m_deletions != 0)
        return;
    for (std::size_t field = 0; field < m_indexes.size(); ++field) {
        const std::unique_ptr<HashIndex>& built = earlier.m_indexes[field];
        // An index this table built itself is kept. A copy is bound to this table's column and
        // deletion bits.
        if (built && !m_indexes[field] && m_columns[field].storesSameAs(earlier.m_columns[field])) {
            m_indexes[field] = std::make_unique<HashIndex>(*built, m_columns[field], m_deleted, m_deletions);
            m_anyIndex = true;
        }
    }
}

HashIndex* RowTable::equalityIndex(int field)
{
    if (!isIndexable(column(field).kind()))
        return nullptr;
    if (HashIndex* built = m_indexes[std::size_t(field)].get()) {
        // Worth using from 16 distinct values, or when they make up half the live rows: with 20
        // live rows, 10 values pass and 9 do not.
        const std::size_t live = m_rows - m_deletions;
        const std::size_t distinct = built->distinctValues();
        return distinct >= 16 || distinct * 2 >= live ? built : nullptr;
    }
    return looksSelective(field) ? &index(field) : nullptr;
}

bool RowTable::looksSelective(int field) const
{
    constexpr std::uint32_t Samples = 128;
    const Column& c = column(field);
    // 1,000 rows give a step of 7, and sampling ends after 128 usable cells, at row 889 when none
    // is deleted or NULL. Below 128 rows the division gives 0, and the maximum keeps the loop
    // moving.
    const std::uint32_t step = std::max<std::uint32_t>(1, m_rows / Samples);
    std::vector<std::uint32_t> hashes;
    hashes.reserve(Samples);
    for (std::uint32_t row = 0; row < m_rows && hashes.size() < Samples; row += step) {
        if (!isDeleted(row) && !c.isNull(row))
            hashes.push_back(cellHash(c, row));
    }
    std::sort(hashes.begin(), hashes.end());
    const std::size_t sampled = hashes.size();
    const auto distinct = std::size_t(std::unique(hashes.begin(), hashes.end()) - hashes.begin());
    // Colliding hashes can only lower the distinct count. With no usable cell the answer is no, so
    // no index is built.
    return sampled > 0 && (distinct >= 16 || distinct * 2 >= sampled);
}

// Deletions do not matter, because an order includes deleted rows; only added rows or a change in
// a key column make it stale.
bool RowTable::isCurrent(const SortOrder& order) const
{
    return order.rowCount() == m_rows &&
           std::all_of(order.keys().begin(), order.keys().end(), [&](const SortKey& key) {
               return m_columnChanged[std::size_t(key.field)] <= order.generation();
           });
}

std::shared_ptr<const SortOrder> RowTable::sortOrder(const std::vector<SortKey>& keys)
{
    const QString key = sortKeyText(keys);
    for (auto it = m_sortOrders.begin(); it != m_sortOrders.end(); ++it) {
        if (sortKeyText((*it)->keys()) != key)
            continue;
        if (isCurrent(**it)) {
            // Moves the hit to the back, which leaves the least recently used order at the front,
            // to be evicted first.
            std::rotate(it, it + 1, m_sortOrders.end());
            return m_sortOrders.back();
        }
        m_sortOrders.erase(it);
        break;
    }
    if (m_sortOrders.size() == SortOrdersKept)
        m_sortOrders.erase(m_sortOrders.begin());
    m_sortOrders.push_back(std::make_shared<const SortOrder>(keys, m_columns, m_rows, m_generation));
    return m_sortOrders.back();
}

// The reference is good until a later call rebuilds the field's order.
const TextOrder& RowTable::textOrder(int field)
{
    Q_ASSERT(column(field).kind() == StorageKind::Text);
    std::unique_ptr<TextOrder>& order = m_textOrders[std::size_t(field)];
    if (!order || order->rowCount() != m_rows || m_columnChanged[std::size_t(field)] > order->generation())
        order = std::make_unique<TextOrder>(column(field), m_rows, m_generation);
    return *order;
}

std::size_t RowTable::bytesHeld(const ViewRows* ownView) const
{
    std::size_t bytes = m_deleted.bytesHeld() + m_viewCache.bytesHeld(ownView);
    for (const Column& column : m_columns)
        bytes += column.bytesHeld();
    for (const std::unique_ptr<HashIndex>& index : m_indexes)
        bytes += index ? index->bytesHeld() : 0;
    for (const std::shared_ptr<const SortOrder>& order : m_sortOrders)
        bytes += order->bytesHeld();
    for (const std::unique_ptr<TextOrder>& order : m_textOrders)
        bytes += order ? order->bytesHeld() : 0;
    return bytes;
}

std::size_t RowTable::valueBytes() const
{
    // Deleted rows keep their values, which no longer count. Reckoned here rather than at each
    // deletion, which would touch every column of the row.
    std::size_t bytes = 0;
    for (const Column& column : m_columns) {
        bytes += column.valueBytes();
        // Without deletions the column's own total is right, and the walk over its rows is spared.
        if (m_deletions == 0)
            continue;
        for (std::uint32_t row = 0; row < m_rows; ++row) {
            if (m_deleted.test(row) && !column.isNull(row))
                bytes -= column.valueBytesAt(row);
        }
    }
    return bytes;
}
