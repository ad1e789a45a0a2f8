/*
 * Loads a set's chart into one text buffer with a small record per account, and hands it out by
 * set and version. The loading function is passed to m_read, which decides when to call it.
 */
#include "service/ChartCache.h"

#include "service/Database.h"
#include "service/SelectedRows.h"
#include "service/ServiceError.h"

using namespace Qt::StringLiterals;

const ChartCache::Chart& ChartCache::chart(Database& db, int fundId, qint64 version)
{
    return m_read.get(fundId, version, [&db, fundId] { return read(db, fundId); });
}

ChartCache::Chart ChartCache::read(Database& db, int fundId)
{
    Chart chart;
    // An operator's role on PostgreSQL reads no table; the server's function checks the access again.
    SelectedRows rows(db,
                      db.backend() == Backend::Postgres
                          ? u"SELECT code, name, parent_code, level, leaf FROM qe_api.list_chart(?)"_s
                          : u"SELECT code, name, parent_code, level, leaf FROM qe_account"
                            " WHERE fund_id = ? ORDER BY code"_s,
                      {fundId});
    auto place = [&chart, fundId](const QString& text) {
        // Lengths are stored in 16 bits and offsets in 32, so larger values are refused instead of
        // being cut off.
        if (text.size() > 0xFFFF || chart.m_texts.size() > qsizetype(0xFFFFFFFFu) - text.size())
            throw ServiceError(u"账套 %1 的科目表过大"_s.arg(fundId));
        chart.m_texts += text;
        return std::uint16_t(text.size());
    };
    while (rows.next()) {
        Chart::Account& account = chart.m_accounts.emplace_back();
        account.text = std::uint32_t(chart.m_texts.size());
        const QString code = rows.text(0);
        const QString parent = rows.text(2);
        // Code, name and parent must be appended in this order, because the accessors find each by
        // adding up the lengths before it.
        account.codeLength = place(code);
        account.nameLength = place(rows.text(1));
        // Code "100201" under "1002" stores only the length 4. An empty parent begins every code
        // and gets length 0.
        account.parentInCode = code.startsWith(parent);
        account.parentLength = account.parentInCode ? std::uint16_t(parent.size()) : place(parent);
        account.level = rows.integer(3);
        account.leaf = std::int8_t(rows.integer(4));
    }
    chart.m_accounts.shrink_to_fit();
    return chart;
}
