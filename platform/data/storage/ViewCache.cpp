#include "data/storage/ViewCache.h"

#include <algorithm>

void ViewRows::learnPositions() const
{
    m_positionsKnown = true;
    m_identity = true;
    for (std::size_t i = 0; i < rows.size() && m_identity; ++i)
        m_identity = rows[i] == i;
    if (m_identity || rows.empty())
        return;
    m_positions.assign(std::size_t(*std::max_element(rows.begin(), rows.end())) + 1, NotShown);
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_positions[rows[i]] = std::uint32_t(i);
}

void ViewRows::append(std::uint32_t row)
{
    rows.push_back(row);
    if (!m_positionsKnown || (m_identity && row == rows.size() - 1))
        return;
    if (m_identity) {
        forgetPositions();
        return;
    }
    if (row >= m_positions.size())
        m_positions.resize(std::size_t(row) + 1, NotShown);
    m_positions[row] = std::uint32_t(rows.size() - 1);
}

void ViewRows::appendRange(std::uint32_t first, std::uint32_t count)
{
    // Rows that go on where an identity view ends keep it one; other views take them one by one.
    if (m_positionsKnown && !(m_identity && first == rows.size())) {
        rows.reserve(rows.size() + count);
        for (std::uint32_t row = first; row < first + count; ++row)
            append(row);
        return;
    }
    const std::size_t at = rows.size();
    rows.resize(at + count);
    for (std::uint32_t i = 0; i < count; ++i)
        rows[at + i] = first + i;
}

void ViewRows::erase(std::size_t position)
{
    rows.erase(rows.begin() + std::ptrdiff_t(position));
    forgetPositions();
}

void ViewRows::forgetPositions()
{
    m_positionsKnown = false;
    m_identity = false;
    m_positions = {};
}

std::size_t ViewRows::bytesHeld() const
{
    return (rows.capacity() + m_positions.capacity()) * sizeof(std::uint32_t);
}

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
