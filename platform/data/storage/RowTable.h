#pragma once

#include "data/storage/Bitmap.h"
#include "data/storage/Column.h"
#include "data/storage/HashIndex.h"
#include "data/storage/SortOrder.h"
#include "data/storage/TextOrder.h"
#include "data/storage/ViewCache.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// The rows shared by a recordset and its clones: the columns, which rows are deleted, the
// indexes and sort orders built over them, and the views evaluated last.
// Row ids are insertion order and never reused; a deleted row keeps its values (indexes still
// find their chains by them) but is part of no view.
class Q_DECL_HIDDEN RowTable {
public:
    // --- Schema
    void appendField(const FieldDef& def); // EDatabaseError when open, for a duplicate name or a refused type
    void open();
    bool isOpen() const { return m_open; }
    int fieldCount() const { return int(m_defs.size()); }
    const FieldDef& fieldDef(int field) const { return m_defs[std::size_t(field)]; }
    int fieldIndex(QStringView name) const;
    const std::vector<Column>& columns() const { return m_columns; }
    const Column& column(int field) const { return m_columns[std::size_t(field)]; }
    Column& column(int field) { return m_columns[std::size_t(field)]; }

    // --- Rows
    std::uint32_t rows() const { return m_rows; } // deleted ones included
    bool isDeleted(std::uint32_t row) const { return m_deleted.test(row); }
    const Bitmap& deleted() const { return m_deleted; }
    std::uint64_t generation() const { return m_generation; }
    // The generation of the field's last change, or of the last rows added or deleted when later.
    std::uint64_t fieldGeneration(int field) const
    {
        return std::max(m_columnChanged[std::size_t(field)], m_rowSetChanged);
    }
    std::uint64_t deletions() const { return m_deletions; }
    // Changes when rows are added or deleted, and only then: rows and deletions only grow.
    std::uint64_t rowSetGeneration() const { return m_rows + m_deletions; }
    ViewStamp viewStamp() const { return {m_generation, rowSetGeneration()}; }

    // Appending: rows begun are outside the table until committed; nothing else may change the
    // table in between.
    // The next rows: the cells appended to the columns for them since the last row begun, NULL
    // where a column got fewer. EDatabaseError when the table cannot hold them. The first row.
    std::uint32_t beginRows(std::uint32_t count);
    std::uint32_t beginRow() { return beginRows(1); }
    // Drops the cells appended for rows not begun yet.
    void dropUnbegunCells();
    // Begins one row per source row given: their cells, fitted to this table's fields (the source
    // has the same storage kinds in its first fields; it may be this table), NULL in the fields
    // beyond. All or nothing: EDatabaseError when a value does not fit, and nothing is appended.
    void beginRowsFrom(const RowTable& source, std::span<const std::uint32_t> rows);
    void commitRows(); // every begun row joins the table
    void reserve(std::uint32_t moreRows);
    // Room for the texts and bytes of `rows` rows in all, as much per row as the columns hold.
    void reserveVariableLike(std::uint32_t rows);
    void squeeze();

    // Values already converted for their fields; one generation step for all of them, none
    // when nothing changes.
    void setCells(std::uint32_t row, const std::vector<std::pair<int, Variant>>& converted);
    // One Boolean field of the first values.size() rows of a view, values[i] for its i-th row; one
    // generation step. The field is Boolean and not indexed, the view has that many rows.
    void setBools(int field, const ViewRows& view, std::span<const std::uint8_t> values);
    void deleteRow(std::uint32_t row);

    // --- Access paths
    HashIndex& index(int field); // built on first use; the field must be indexable
    // The index to find a value of the field with: the one built, else none for the field's first
    // lookup (a pass over the rows answers one lookup for less than building the index costs, and
    // a fresh load is often searched once, for the row that was current), else built now for the
    // second. The field must be indexable.
    HashIndex* lookupIndex(int field);
    // Takes copies of the earlier table's indexes on fields whose columns store the same cells as
    // this table's, for rows loaded again unchanged; neither table may have deleted rows.
    void carryIndexesFrom(const RowTable& earlier);
    // The index to answer an equality on the field with, when one is worth it: the field holds
    // many distinct values (a sample tells before an index is built). Null otherwise.
    HashIndex* equalityIndex(int field);
    std::shared_ptr<const SortOrder> sortOrder(const std::vector<SortKey>& keys);
    // The rows of a text field in the order of its texts ignoring case: built on first use, and
    // again once rows were added or the field's cells changed since.
    const TextOrder& textOrder(int field);
    ViewCache& viewCache() { return m_viewCache; }

    std::size_t bytesHeld(const ViewRows* ownView) const;
    std::size_t valueBytes() const;

private:
    bool isCurrent(const SortOrder& order) const;
    bool looksSelective(int field) const;

    bool m_open = false;
    std::vector<FieldDef> m_defs;
    std::vector<Column> m_columns;
    std::vector<std::uint64_t> m_columnChanged; // generation of each column's last change
    std::uint32_t m_rows = 0;
    Bitmap m_deleted;
    std::uint64_t m_generation = 0;
    std::uint64_t m_rowSetChanged = 0; // generation of the last rows added or deleted
    std::uint64_t m_deletions = 0;
    std::vector<std::unique_ptr<HashIndex>> m_indexes;
    std::vector<bool> m_lookedUpOnce; // per field, while it has no index
    bool m_anyIndex = false;
    std::vector<std::shared_ptr<const SortOrder>> m_sortOrders; // most recent last
    std::vector<std::unique_ptr<TextOrder>> m_textOrders;
    ViewCache m_viewCache;
};
