/*
 * Serves the entries of both copies of an account set from memory and queries the database when
 * the cached read does not fit the requested set and version. The reader folds rows of one copy
 * each into one record per account, relying on rows of the same code arriving next to each other.
 */
#include "service/EntriesCache.h"

#include "service/Database.h"
#include "service/SelectedRows.h"
#include "service/ServiceError.h"

using namespace Qt::StringLiterals;

const EntriesCache::Entries& EntriesCache::entries(Database& db, int fundId, qint64 version)
{
    return m_read.get(fundId, version, [&db, fundId] { return read(db, fundId); });
}

EntriesCache::Entries EntriesCache::read(Database& db, int fundId)
{
    // An operator's role on PostgreSQL reads no table; the server's function checks the access again.
    SelectedRows rows(
        db,
        db.backend() == Backend::Postgres
            ? u"SELECT code, verified, jllx, modifier_id, verifier_id FROM qe_api.list_entries(?)"_s
            : u"SELECT code, verified, jllx, modifier_id, verifier_id FROM qe_cash_entry"
              " WHERE fund_id = ? ORDER BY code, verified"_s,
        {fundId});
    Entries entries;
    // The ids arrive as 64-bit values and are stored in 32: 2147483648 would wrap to a negative
    // number, so it raises an error instead.
    auto id = [](const std::optional<std::int64_t>& value, std::int32_t& into) {
        if (value && std::int32_t(*value) != *value)
            throw ServiceError(u"数据库错误：操作员编号 %1 超出范围"_s.arg(*value));
        into = std::int32_t(value.value_or(0));
        return value.has_value();
    };
    while (rows.next()) {
        const QString code = rows.text(0);
        // Comparing with the last account is enough in code order: rows 1001/0, 1001/1, 1002/0
        // give two accounts, whose codes start at offsets 0 and 4 of the shared buffer.
        if (entries.m_accounts.empty() || entries.code(entries.m_accounts.size() - 1) != code) {
            if (code.size() > 0xFFFF || entries.m_codes.size() > qsizetype(0xFFFFFFFFu) - code.size())
                throw ServiceError(u"账套 %1 的科目表过大"_s.arg(fundId));
            Entries::Account& account = entries.m_accounts.emplace_back();
            account.code = std::uint32_t(entries.m_codes.size());
            account.codeLength = std::uint16_t(code.size());
            entries.m_codes += code;
        }
        Entries::Copy& copy = entries.m_accounts.back().copies[rows.integer(1) != 0 ? 1 : 0];
        copy.type = std::int8_t(rows.integer(2));
        copy.hasModifier = id(rows.optionalInteger(3), copy.modifier);
        copy.hasVerifier = id(rows.optionalInteger(4), copy.verifier);
    }
    entries.m_accounts.shrink_to_fit();
    entries.m_codes.squeeze();
    return entries;
}
