#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

class Database;

// One copy's entry of an account; type 0 when the copy has none.
struct CopyEntry {
    int type = 0;
    std::optional<std::int64_t> modifier; // operator ids, empty where there is none
    std::optional<std::int64_t> verifier;
};

// The entries of an account in both copies.
struct CodeEntries {
    QString code;
    CopyEntry unverified;
    CopyEntry verified;
};

// The entries of both copies of one set as the account list reads them (in code order), kept
// between calls against the set's entries version, which the database counts up with every change
// of an entry, whoever makes it (Schema.h). So the two lists of one refresh, one per copy, read
// the entries once, and so does every refresh until an entry changes.
class EntriesCache {
public:
    // The set's entries as the caller's transaction sees them, whose entries version (as the same
    // transaction read it, once the operator's access was checked) is `version`.
    const std::vector<CodeEntries>& entries(Database& db, int fundId, qint64 version);

private:
    void read(Database& db, int fundId);

    int m_fundId = 0;
    qint64 m_version = -1;
    std::vector<CodeEntries> m_entries;
};
