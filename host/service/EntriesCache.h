#pragma once

#include "service/VersionedRead.h"

#include <QString>
#include <QStringView>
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

// The entries of both copies of one set as the account list reads them (in code order), kept
// between calls against the set's entries version, which the database counts up with every change
// of an entry, whoever makes it (Schema.h). So the two lists of one refresh, one per copy, read
// the entries once, and so does every refresh until an entry changes. Keeps them compactly: the
// codes in one buffer, the operator ids as the database's 32-bit integers.
class EntriesCache {
public:
    // The accounts that have an entry in either copy, in code order.
    class Entries {
    public:
        std::size_t size() const { return m_accounts.size(); }
        QStringView code(std::size_t i) const
        {
            return QStringView(m_codes).sliced(m_accounts[i].code, m_accounts[i].codeLength);
        }
        CopyEntry unverified(std::size_t i) const { return m_accounts[i].copies[0].entry(); }
        CopyEntry verified(std::size_t i) const { return m_accounts[i].copies[1].entry(); }

    private:
        friend class EntriesCache;
        struct Copy {
            std::int32_t modifier = 0, verifier = 0;
            std::int8_t type = 0;
            bool hasModifier = false, hasVerifier = false;
            CopyEntry entry() const
            {
                return {type, hasModifier ? std::optional<std::int64_t>(modifier) : std::nullopt,
                        hasVerifier ? std::optional<std::int64_t>(verifier) : std::nullopt};
            }
        };
        struct Account {
            std::uint32_t code = 0;
            std::uint16_t codeLength = 0;
            Copy copies[2]; // unverified, verified
        };
        QString m_codes;
        std::vector<Account> m_accounts;
    };

    // The set's entries as the caller's transaction sees them, whose entries version (as the same
    // transaction read it, once the operator's access was checked) is `version`.
    const Entries& entries(Database& db, int fundId, qint64 version);

private:
    static Entries read(Database& db, int fundId);

    VersionedRead<Entries> m_read;
};
