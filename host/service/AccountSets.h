#pragma once

#include <QString>
#include <optional>

class Database;

// Account sets, the operators' access to them and the system parameters, inside the caller's
// transaction. Failures raise ServiceError with a text for the operator.

struct AccountSetState {
    int id = 0;
    std::optional<int> pendingEditor; // the operator holding pending edits of the unverified copy
};

// Adds an account set; the id must be positive, code and name not empty.
void addAccountSet(Database& db, int id, const QString& code, const QString& name);
// The set's state; with forChange its row stays locked until the transaction ends, which is what
// serialises writers of one set on PostgreSQL. Refuses an unknown set.
AccountSetState loadAccountSet(Database& db, int fundId, bool forChange);
// The operator's right bits on the set; refuses an operator who may not see the set.
int requireAccess(Database& db, int operatorId, int fundId);

// A system parameter of an account set (0: system-wide); empty when not set. Names are matched
// after upper-casing a to z.
std::optional<QString> systemParameter(Database& db, int fundId, const QString& name);
void setSystemParameter(Database& db, int fundId, const QString& name, const QString& value);
