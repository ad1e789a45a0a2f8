#pragma once

#include "data/filter/FilterBinder.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The rows a recordset shows, in its order. Shared by recordsets and the cache while nobody
// changes it; a recordset copies it before changing it.
class ViewRows {
public:
    static constexpr std::uint32_t NotShown = 0xFFFFFFFF;

    std::vector<std::uint32_t> rows;

    // The position of a table row in `rows`, NotShown when it is not there. A view in row order
    // (any filter without a sort) answers by a binary search, every row in row order at once;
    // other views build a map of positions on first use.
    std::uint32_t positionOf(std::uint32_t row) const
    {
        if (!m_positionsKnown)
            learnPositions();
        if (m_identity)
            return row < rows.size() ? row : NotShown;
        if (m_ascending)
            return searchPosition(row);
        return row < m_positions.size() ? m_positions[row] : NotShown;
    }
    void append(std::uint32_t row);
    void appendRange(std::uint32_t first, std::uint32_t count); // rows first .. first+count-1
    void erase(std::size_t position);
    std::size_t bytesHeld() const;

private:
    void learnPositions() const;
    void forgetPositions();
    std::uint32_t searchPosition(std::uint32_t row) const;

    mutable std::vector<std::uint32_t> m_positions;
    mutable bool m_positionsKnown = false;
    mutable bool m_ascending = false;
    mutable bool m_identity = false;
};

// What a table's views are evaluated for: the generation of its values, and that of its set of
// rows (RowTable::generation, RowTable::rowSetGeneration).
struct ViewStamp {
    std::uint64_t values = 0;
    std::uint64_t rowSet = 0;
};

// The last views evaluated over one table, keyed by criteria, sort and the table's generation,
// so that switching a filter off and on again without a change in between costs nothing. A view
// of every row in row order (no criteria, no sort) depends on the set of rows alone: it stays
// good through edits of values, so that clearing a filter after an edit costs nothing either.
class ViewCache {
public:
    struct Entry {
        QString criteria;
        QString sortKey;
        ViewStamp stamp;
        std::shared_ptr<ViewRows> view;
        std::shared_ptr<const BoundNode> filter; // null: no criteria

        bool isEveryRow() const { return !filter && sortKey.isEmpty(); }
        bool isCurrent(const ViewStamp& now) const
        {
            return isEveryRow() ? stamp.rowSet == now.rowSet : stamp.values == now.values;
        }
    };

    const Entry* find(const QString& criteria, const QString& sortKey, const ViewStamp& now);
    // The view of every row in row order, when it is current.
    const Entry* findEveryRow(const ViewStamp& now);
    void store(Entry entry);
    // Forgets views evaluated for earlier generations, which can never be asked for again.
    void dropStale(const ViewStamp& now);
    // Views held by the cache, and `own` when the cache does not hold it.
    std::size_t bytesHeld(const ViewRows* own) const;

private:
    static constexpr std::size_t Capacity = 8;
    std::vector<Entry> m_entries; // most recent last
};
