/*
 * Writes audit rows and reads them back, newest first. writeAudit inserts the row itself, while
 * recordRefusalOnServer leaves that to a server function. Operator and set numbers that are absent
 * travel as SQL NULL, through optionalInt on the way in and intOrNone on the way out.
 */
#include "service/AuditLog.h"

#include "service/Database.h"

using namespace Qt::StringLiterals;

namespace {

const QString AcceptedText = u"accepted"_s;
const QString RefusedText = u"refused"_s;

QVariant optionalInt(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

std::optional<int> intOrNone(const QSqlQuery& query, int column)
{
    // toInt() turns NULL into 0, which would pass for a real number, so NULL is tested first.
    return query.isNull(column) ? std::nullopt : std::optional<int>(query.value(column).toInt());
}

} // namespace

void writeAudit(Database& db, const AuditEntry& entry)
{
    // An empty loggedAt is bound as NULL, which makes COALESCE take the database clock.
    db.run(u"INSERT INTO qe_audit (logged_at, operator_id, method, fund_id, code, outcome, detail)"
           " VALUES (COALESCE(?, "_s +
               db.nowExpression() + u"), ?, ?, ?, ?, ?, ?)"_s,
           {entry.loggedAt.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(entry.loggedAt),
            optionalInt(entry.operatorId), entry.method, optionalInt(entry.fundId), entry.code,
            entry.outcome == AuditOutcome::Accepted ? AcceptedText : RefusedText, entry.detail});
}

void recordRefusalOnServer(Database& db, const AuditEntry& entry, RefusalReason reason)
{
    db.run(u"SELECT qe_api.record_refusal(?, ?, ?, ?)"_s,
           {entry.method, optionalInt(entry.fundId), entry.code,
            reason == RefusalReason::Parameters ? u"parameters"_s : u"failed"_s});
}

std::vector<AuditEntry> readAudit(Database& db, std::optional<int> fundId, int limit)
{
    // The column order must match the indexes read below and the member order of AuditEntry.
    const QString columns =
        u"SELECT id, logged_at, operator_id, method, fund_id, code, outcome, detail FROM qe_audit"_s;
    QSqlQuery query =
        fundId ? db.run(columns + u" WHERE fund_id = ? ORDER BY id DESC LIMIT ?"_s, {*fundId, limit})
               : db.run(columns + u" ORDER BY id DESC LIMIT ?"_s, {limit});
    std::vector<AuditEntry> entries;
    while (query.next()) {
        // An outcome text other than AcceptedText reads as refused.
        entries.push_back(
            {query.value(0).toLongLong(), query.value(1).toString(), intOrNone(query, 2),
             query.value(3).toString(), intOrNone(query, 4), query.value(5).toString(),
             query.value(6).toString() == AcceptedText ? AuditOutcome::Accepted : AuditOutcome::Refused,
             query.value(7).toString()});
    }
    return entries;
}
