#pragma once

#include <QString>
#include <vector>

class Database;

// Adding accounts to an account set's chart of accounts.

struct AccountSpec {
    QString code;
    QString name;
    QString parent; // empty for a top-level account
    int line = 0;   // where it came from, for reports (0 when not from a file)
};

struct ChartProblem {
    int line = 0;
    QString code;
    QString reason;
};

// Checks new accounts against each other and the set's chart: each needs a code and a name
// (without control characters, within MaxCodeLength and MaxNameLength), a code not yet in the set
// or earlier in the list, a parent in the set or the list, and no cycle of parents (looked for
// once everything else is sound). Returns the problems in list order, empty when all are sound.
std::vector<ChartProblem> checkAccounts(Database& db, int fundId, const std::vector<AccountSpec>& accounts);

// Adds the accounts when checkAccounts finds no problem, else adds nothing and returns the
// problems. Levels follow the parents (0 at the top); leaf flags of new and old accounts stay
// true to the tree. Runs inside the caller's write transaction; database failures raise ServiceError.
std::vector<ChartProblem> addAccounts(Database& db, int fundId, const std::vector<AccountSpec>& accounts);
