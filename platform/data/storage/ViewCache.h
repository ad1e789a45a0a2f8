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

    // The position of a table row in `rows`, NotShown when it is not there. The map behind it
    // is built on first use, unless the view is every row in row order, which needs none.
    std::uint32_t positionOf(std::uint32_t row) const
    {
        if (!m_positionsKnown)
            learnPositions();
        if (m_identity)
            return row < rows.size() ? row : NotShown;
        return row < m_positions.size() ? m_positions[row] : NotShown;
    }
    void append(std::uint32_t row);
    void appendRange(std::uint32_t first, std::uint32_t count); // rows first .. first+count-1
    void erase(std::size_t position);
    std::size_t bytesHeld() const;

private:
    void learnPositions() const;
    void forgetPositions();

    mutable std::vector<std::uint32_t> m_positions;
    mutable bool m_positionsKnown = false;
    mutable bool m_identity = false;
};

// The last views evaluated over one table, keyed by criteria, sort and the table's generation,
// so that switching a filter off and on again without a change in between costs nothing.
class ViewCache {
public:
    struct Entry {
        QString criteria;
        QString sortKey;
        std::uint64_t generation = 0;
        std::shared_ptr<ViewRows> view;
        std::shared_ptr<const BoundNode> filter; // null: no criteria
    };

    const Entry* find(const QString& criteria, const QString& sortKey, std::uint64_t generation);
    void store(Entry entry);
    // Forgets views of earlier generations, which can never be asked for again.
    void dropStale(std::uint64_t generation);
    // Views held by the cache, and `own` when the cache does not hold it.
    std::size_t bytesHeld(const ViewRows* own) const;

private:
    static constexpr std::size_t Capacity = 8;
    std::vector<Entry> m_entries; // most recent last
};
