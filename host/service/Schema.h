#pragma once

class Database;

// The tables of the business data, the same on every backend:
// - qe_operator: operators (id, name, and on SQLite the salted password hash or NULL for "cannot
//   log in"; on PostgreSQL the server checks the passwords of the operators' roles, and
//   has_password tells whether one has been set).
// - qe_account_set: account sets (id, code, name), the operator holding pending edits of the
//   unverified copy (NULL when the two copies are equal), differing_accounts: how many accounts
//   have entries that differ between the two copies, chart_version, counting the changes of the
//   set's chart, and entries_version, counting the changes of its entries (version 4); all kept
//   by triggers whoever writes the entries or the chart (entries keep their set, copy and code; a
//   change of them is refused).
// - qe_grant: right bits of an operator on an account set (1 change, 4 verify, 8 reject); a row,
//   even with no bit, lets the operator see the set.
// - qe_account: the chart of accounts per set (code, name, parent code, level from 0, leaf flag).
// - qe_cash_entry: cash-position entries per set and copy (verified 0/1): account code, record
//   type (1 counts as available position and is shown, 2 shown only), modifier, verifier, times.
// - qe_sys_param: system parameters per account set (0 holds the system-wide ones).
// - qe_audit: every change, verification and rejection, accepted or refused.
// Codes compare byte-wise on both backends, so lists come back in the same order everywhere.
// Covering indexes give the chart and both copies' entries of a set in code order from the
// index alone (version 2). On PostgreSQL the kept counts are updated once per statement
// (version 3; SQLite has no statement triggers and keeps its row triggers).
inline constexpr int SchemaVersion = 5;

// Creates the tables of a new database or upgrades an older one to SchemaVersion, and on
// PostgreSQL installs the server's rules (ServerRules.h), in one write transaction; a database
// already at both versions is only read. A database written by a newer
// program raises ServiceError and is left alone.
void ensureSchema(Database& db);
