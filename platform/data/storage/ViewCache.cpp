/*
 * Keeps a few evaluated views in a vector ordered by use, the least recent first. Lookups and
 * store() first drop entries that no longer fit the table's stamp, so what remains can be returned
 * on its key alone. The returned pointers lead into the vector and hold only until the next call
 * that changes it.
 */
#include "data/storage/ViewCache.h"

#include <algorithm>

const ViewCache::Entry* ViewCache::find(const QString& criteria, const QString& sortKey, const ViewStamp& now)
{
    dropStale(now);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->criteria == criteria && it->sortKey == sortKey) {
            // Moves the hit to the end and shifts the later entries down, which keeps their
            // relative order.
            std::rotate(it, it + 1, m_entries.end());
            return &m_entries.back();
        }
    }
    return nullptr;
}

const ViewCache::Entry* ViewCache::findEveryRow(const ViewStamp& now)
{
    dropStale(now);
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.isEveryRow(); });
    return it == m_entries.end() ? nullptr : &*it;
}

void ViewCache::store(Entry entry)
{
    dropStale(entry.stamp);
    // An entry with the same key goes first, so replacing it in a full cache evicts no other view.
    std::erase_if(m_entries,
                  [&](const Entry& e) { return e.criteria == entry.criteria && e.sortKey == entry.sortKey; });
    if (m_entries.size() == Capacity)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(std::move(entry));
}

void ViewCache::dropStale(const ViewStamp& now)
{
    std::erase_if(m_entries, [&](const Entry& e) { return !e.isCurrent(now); });
}

std::size_t ViewCache::bytesHeld(const ViewRows* own) const
{
    std::size_t bytes = 0;
    // A null view counts as already counted, so it is not dereferenced below.
    bool ownCounted = own == nullptr;
    for (const Entry& e : m_entries) {
        bytes += e.view->bytesHeld();
        ownCounted = ownCounted || e.view.get() == own;
    }
    return ownCounted ? bytes : bytes + own->bytesHeld();
}
