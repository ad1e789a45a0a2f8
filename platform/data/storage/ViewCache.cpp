#include "data/storage/ViewCache.h"

#include <algorithm>

const ViewCache::Entry* ViewCache::find(const QString& criteria, const QString& sortKey,
                                        std::uint64_t generation)
{
    dropStale(generation);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->criteria == criteria && it->sortKey == sortKey) {
            std::rotate(it, it + 1, m_entries.end());
            return &m_entries.back();
        }
    }
    return nullptr;
}

void ViewCache::store(Entry entry)
{
    dropStale(entry.generation);
    std::erase_if(m_entries,
                  [&](const Entry& e) { return e.criteria == entry.criteria && e.sortKey == entry.sortKey; });
    if (m_entries.size() == Capacity)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(std::move(entry));
}

void ViewCache::dropStale(std::uint64_t generation)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.generation != generation; });
}

std::size_t ViewCache::bytesHeld(const ViewRows* own) const
{
    std::size_t bytes = 0;
    bool ownCounted = own == nullptr;
    for (const Entry& e : m_entries) {
        bytes += e.view->bytesHeld();
        ownCounted = ownCounted || e.view.get() == own;
    }
    return ownCounted ? bytes : bytes + own->bytesHeld();
}
