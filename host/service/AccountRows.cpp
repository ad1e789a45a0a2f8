#include "service/AccountRows.h"

namespace {

// UTF-16 units mapped so that comparing them orders by code point: surrogates (pairs, beyond
// U+FFFF) above the units from U+E000 on.
char32_t codePointRank(char16_t unit)
{
    if (unit >= 0xE000)
        return unit - 0x800;
    if (unit >= 0xD800)
        return unit + 0x2000;
    return unit;
}

} // namespace

int compareCodes(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return codePointRank(x) < codePointRank(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

AccountRows::AccountRows(const ChartCache::Chart& chart, const EntriesCache::Entries& entries)
    : m_chart(chart), m_entries(entries)
{
}

bool AccountRows::next()
{
    if (m_nextAccount == m_chart.size())
        return false;
    const std::size_t account = m_nextAccount++;
    m_row.code = m_chart.code(account);
    m_row.name = m_chart.name(account);
    m_row.parent = m_chart.parent(account);
    m_row.level = m_chart.level(account);
    m_row.leaf = m_chart.leaf(account);
    // Entries of codes the chart lacks cannot be listed; they are passed over.
    while (m_nextEntry < m_entries.size() && compareCodes(m_entries.code(m_nextEntry), m_row.code) < 0)
        ++m_nextEntry;
    if (m_nextEntry < m_entries.size() && m_entries.code(m_nextEntry) == m_row.code) {
        m_row.unverified = m_entries.unverified(m_nextEntry);
        m_row.verified = m_entries.verified(m_nextEntry);
        ++m_nextEntry;
    } else {
        m_row.unverified = {};
        m_row.verified = {};
    }
    return true;
}
