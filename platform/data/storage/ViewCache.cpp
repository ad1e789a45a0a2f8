#include "data/storage/ViewCache.h"

#include <algorithm>
#include <functional>

void ViewRows::learnPositions() const
{
    m_positionsKnown = true;
    m_ascending = std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<>()) == rows.end();
    // Ascending and ending at the last position: every row from the first one on.
    m_identity = m_ascending && (rows.empty() || rows.back() == rows.size() - 1);
    if (m_ascending)
        return;
    m_positions.assign(std::size_t(*std::max_element(rows.begin(), rows.end())) + 1, NotShown);
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_positions[rows[i]] = std::uint32_t(i);
}

std::uint32_t ViewRows::searchPosition(std::uint32_t row) const
{
    const auto it = std::lower_bound(rows.begin(), rows.end(), row);
    return it != rows.end() && *it == row ? std::uint32_t(it - rows.begin()) : NotShown;
}

void ViewRows::append(std::uint32_t row)
{
    const bool inRowOrder = rows.empty() || row > rows.back();
    rows.push_back(row);
    if (!m_positionsKnown)
        return;
    if (m_ascending) {
        if (inRowOrder)
            m_identity = m_identity && row == rows.size() - 1;
        else
            forgetPositions();
        return;
    }
    if (row >= m_positions.size())
        m_positions.resize(std::size_t(row) + 1, NotShown);
    m_positions[row] = std::uint32_t(rows.size() - 1);
}

void ViewRows::appendRange(std::uint32_t first, std::uint32_t count)
{
    // A view in row order stays one when the rows go on after its last; others take them one by one.
    if (m_positionsKnown && !m_ascending) {
        rows.reserve(rows.size() + count);
        for (std::uint32_t row = first; row < first + count; ++row)
            append(row);
        return;
    }
    if (m_positionsKnown && count > 0) {
        if (rows.empty() || first > rows.back())
            m_identity = m_identity && first == rows.size();
        else
            forgetPositions();
    }
    const std::size_t at = rows.size();
    rows.resize(at + count);
    for (std::uint32_t i = 0; i < count; ++i)
        rows[at + i] = first + i;
}

void ViewRows::erase(std::size_t position)
{
    rows.erase(rows.begin() + std::ptrdiff_t(position));
    if (m_positionsKnown && m_ascending)
        m_identity = m_identity && position == rows.size();
    else
        forgetPositions();
}

void ViewRows::forgetPositions()
{
    m_positionsKnown = false;
    m_ascending = false;
    m_identity = false;
    m_positions = {};
}

std::size_t ViewRows::bytesHeld() const
{
    return (rows.capacity() + m_positions.capacity()) * sizeof(std::uint32_t);
}

const ViewCache::Entry* ViewCache::find(const QString& criteria, const QString& sortKey, const ViewStamp& now)
{
    dropStale(now);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->criteria == criteria && it->sortKey == sortKey) {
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
    bool ownCounted = own == nullptr;
    for (const Entry& e : m_entries) {
        bytes += e.view->bytesHeld();
        ownCounted = ownCounted || e.view.get() == own;
    }
    return ownCounted ? bytes : bytes + own->bytesHeld();
}
