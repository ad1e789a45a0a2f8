#pragma once

#include <QString>
#include <optional>
#include <vector>

class Database;

// The audit trail: one row per change, verification or rejection, accepted or refused.

enum class AuditOutcome { Accepted, Refused };

struct AuditEntry {
    qint64 id = 0;
    QString loggedAt;              // database clock, "YYYY-MM-DDTHH:MM:SS.zzz"
    std::optional<int> operatorId; // none when nobody was logged in
    QString method;
    std::optional<int> fundId; // none when the parameter text did not name one
    QString code;              // the account, empty for calls on a whole set
    AuditOutcome outcome = AuditOutcome::Refused;
    QString detail; // what was done, or why it was refused
};

// Writes one row inside the caller's transaction, at the entry's time or, without one, now.
void writeAudit(Database& db, const AuditEntry& entry);

// Why the service refused a call before the server's rules saw it.
enum class RefusalReason {
    Parameters, // the parameter text could not be read
    Failed,     // the call could not be completed
};
// PostgreSQL: a row for a call the service refused, through the server's rules, which write it
// in the logged-in operator's name with their own text for the reason (never entry.detail), the
// set and the account only where the operator may see them.
void recordRefusalOnServer(Database& db, const AuditEntry& entry, RefusalReason reason);
// The newest rows first, at most `limit`, optionally of one account set.
std::vector<AuditEntry> readAudit(Database& db, std::optional<int> fundId, int limit);
