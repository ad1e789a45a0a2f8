#include "service/EntriesCache.h"

#include "service/Database.h"
#include "service/SelectedRows.h"

using namespace Qt::StringLiterals;

const std::vector<CodeEntries>& EntriesCache::entries(Database& db, int fundId, qint64 version)
{
    if (fundId != m_fundId || version != m_version) {
        m_version = -1; // until the read is complete
        read(db, fundId);
        m_fundId = fundId;
        m_version = version;
    }
    return m_entries;
}

void EntriesCache::read(Database& db, int fundId)
{
    // An operator's role on PostgreSQL reads no table; the server's function checks the access again.
    SelectedRows rows(
        db,
        db.backend() == Backend::Postgres
            ? u"SELECT code, verified, jllx, modifier_id, verifier_id FROM qe_api.list_entries(?)"_s
            : u"SELECT code, verified, jllx, modifier_id, verifier_id FROM qe_cash_entry"
              " WHERE fund_id = ? ORDER BY code, verified"_s,
        {fundId});
    std::vector<CodeEntries> entries;
    while (rows.next()) {
        QString code = rows.text(0);
        if (entries.empty() || entries.back().code != code)
            entries.push_back({std::move(code), {}, {}});
        (rows.integer(1) != 0 ? entries.back().verified : entries.back().unverified) =
            CopyEntry{rows.integer(2), rows.optionalInteger(3), rows.optionalInteger(4)};
    }
    entries.shrink_to_fit();
    m_entries = std::move(entries);
}
