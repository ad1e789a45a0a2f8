#include "service/AccountRows.h"

#include "service/Database.h"
#include "service/SelectedRows.h"

using namespace Qt::StringLiterals;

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

CopyEntry entryOf(const SelectedRows& entries)
{
    return {entries.integer(2), entries.optionalInteger(3), entries.optionalInteger(4)};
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

AccountRows::AccountRows(Database& db, int fundId, const ChartCache::Chart& chart) : m_chart(chart)
{
    SelectedRows entries(
        db,
        db.backend() == Backend::Postgres
            ? u"SELECT code, verified, jllx, modifier_id, verifier_id FROM qe_api.list_entries(?)"_s
            : u"SELECT code, verified, jllx, modifier_id, verifier_id FROM qe_cash_entry"
              " WHERE fund_id = ? ORDER BY code, verified"_s,
        {fundId});
    while (entries.next()) {
        QString code = entries.text(0);
        if (m_entries.empty() || m_entries.back().code != code)
            m_entries.push_back({std::move(code), {}, {}});
        (entries.integer(1) != 0 ? m_entries.back().verified : m_entries.back().unverified) =
            entryOf(entries);
    }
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
    while (m_nextEntry < m_entries.size() && compareCodes(m_entries[m_nextEntry].code, m_row.code) < 0)
        ++m_nextEntry;
    if (m_nextEntry < m_entries.size() && m_entries[m_nextEntry].code == m_row.code) {
        m_row.unverified = m_entries[m_nextEntry].unverified;
        m_row.verified = m_entries[m_nextEntry].verified;
        ++m_nextEntry;
    } else {
        m_row.unverified = {};
        m_row.verified = {};
    }
    return true;
}
