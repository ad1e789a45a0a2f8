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

// Why the text cannot be an account's code or name; empty when it can. It must not be empty nor
// longer than MaxCodeLength or MaxNameLength, and hold no control character and no format
// character (Unicode category Cf: U+200B, U+FEFF, U+202E…), which shows as nothing or turns the
// text round on screen, so that two codes or names would look alike.
QString accountCodeProblem(const QString& code);
QString accountNameProblem(const QString& name);

// Checks new accounts against each other and the set's chart: each needs a code and a name
// (see accountCodeProblem and accountNameProblem), a code not yet in the set
// or earlier in the list, a parent in the set or the list, and no cycle of parents (looked for
// once everything else is sound). Returns the problems in list order, empty when all are sound.
std::vector<ChartProblem> checkAccounts(Database& db, int fundId, const std::vector<AccountSpec>& accounts);

// Adds the accounts when checkAccounts finds no problem, else adds nothing and returns the
// problems. Levels follow the parents (0 at the top); leaf flags of new and old accounts stay
// true to the tree. Runs inside the caller's write transaction; database failures raise ServiceError.
std::vector<ChartProblem> addAccounts(Database& db, int fundId, const std::vector<AccountSpec>& accounts);
