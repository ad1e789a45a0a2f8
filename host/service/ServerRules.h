#pragma once

class Database;

// On PostgreSQL the server itself enforces the business rules: the functions of
// sql/postgres_rules.sql, owned by the tables' owner, are all an operator's role may use. Raised
// by one whenever those functions change.
inline constexpr int ServerRulesVersion = 6;

// The version of the rules the database holds, 0 for none; inside the caller's transaction.
int storedServerRulesVersion(Database& db);

// Installs or replaces the rules inside the caller's write transaction; needs the tables' owner,
// with the right to create roles. Operators of a database from before, whose passwords were
// hashes of ours, become roles without a password: they cannot log in until `qe-admin
// set-password` gives them a new one. Their rights are kept.
void installServerRules(Database& db);
