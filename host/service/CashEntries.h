#pragma once

#include <QString>
#include <optional>

class Database;

// The two copies of an account set's cash-position entries, inside the caller's transaction.
// An account has at most one entry per copy; its record type is 1 (available position, shown)
// or 2 (shown only).

bool accountExists(Database& db, int fundId, const QString& code);
std::optional<int> entryType(Database& db, int fundId, bool verified, const QString& code);
void insertEntry(Database& db, int fundId, bool verified, const QString& code, int type, int modifierId);
void updateEntry(Database& db, int fundId, bool verified, const QString& code, int type, int modifierId);
void deleteEntry(Database& db, int fundId, bool verified, const QString& code);

// True when both copies hold the same accounts with the same record types: the set's count of
// differing accounts, which the database keeps (Schema.h), is 0.
bool copiesEqual(Database& db, int fundId);
// Makes one copy equal to the other. Into the verified copy the entries keep their modifier and
// get the verifier; into the unverified copy they are taken as they stand.
void copyEntries(Database& db, int fundId, bool intoVerified, int operatorId);

// Keeps the pending editor of the set true to the copies: none while they are equal; otherwise
// the given editor when the set had none. Called after every change of either copy.
void settlePendingEditor(Database& db, int fundId, std::optional<int> editor);
