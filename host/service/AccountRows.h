#pragma once

#include "service/ChartCache.h"

#include <QString>
#include <QStringView>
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

// One account of the list with its entries in both copies; the texts are the chart's.
struct AccountRow {
    QStringView code;
    QStringView name;
    QStringView parent;
    int level = 0;
    int leaf = 0;
    CopyEntry unverified;
    CopyEntry verified;
};

// What the account list of one set is made of: every account of the set in code order, each with
// its entries in the unverified and the verified copy. The set's entries are read in code order
// (a scan of a covering index) and merged with the chart, which is read in the same order or
// taken from the cache as long as it has not changed: no lookup per account. On PostgreSQL both
// come from the server's functions, which check the operator's access. Runs inside the
// caller's transaction, which must see one state of the database across statements
// (Transaction::Kind::Snapshot); the chart must outlive the rows.
class AccountRows {
public:
    AccountRows(Database& db, int fundId, const ChartCache::Chart& chart);
    std::size_t size() const { return m_chart.size(); }
    bool next(); // false after the last account
    const AccountRow& row() const { return m_row; }

private:
    struct CodeEntries {
        QString code;
        CopyEntry unverified;
        CopyEntry verified;
    };

    const ChartCache::Chart& m_chart;
    std::size_t m_nextAccount = 0;
    std::vector<CodeEntries> m_entries;
    std::size_t m_nextEntry = 0;
    AccountRow m_row;
};

// Orders codes as both databases do (bytes of UTF-8, that is code points), not by UTF-16 unit.
int compareCodes(QStringView a, QStringView b);
