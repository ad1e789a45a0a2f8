#pragma once

#include "data/filter/FilterBinder.h"
#include "data/storage/ViewRows.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The last views evaluated over one table, keyed by criteria, sort and the table's generation,
// so that switching a filter off and on again without a change in between costs nothing.
class Q_DECL_HIDDEN ViewCache {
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
