#pragma once

#include "data/filter/FilterBinder.h"
#include "data/storage/ViewRows.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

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
class Q_DECL_HIDDEN ViewCache {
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
