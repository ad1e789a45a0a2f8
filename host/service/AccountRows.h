#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <vector>

class Database;

// One copy's entry of an account; type 0 when the copy has none.
struct CopyEntry {
    int type = 0;
    QVariant modifier; // operator ids, NULL where there is none
    QVariant verifier;
};

// One account of the list with its entries in both copies.
struct AccountRow {
    QString code;
    QString name;
    QString parent;
    int level = 0;
    int leaf = 0;
    CopyEntry unverified;
    CopyEntry verified;
};

// What the account list of one set is made of: every account of the set in code order, each with
// its entries in the unverified and the verified copy. The set's entries are read first, in code
// order, then the chart is walked in the same order and the two are merged: two scans of covering
// indexes instead of two lookups per account. Runs inside the caller's transaction, which must
// see one state of the database across statements (Transaction::Kind::Snapshot).
class AccountRows {
public:
    AccountRows(Database& db, int fundId);
    bool next(); // false after the last account
    const AccountRow& row() const { return m_row; }

private:
    struct CodeEntries {
        QString code;
        CopyEntry unverified;
        CopyEntry verified;
    };

    std::vector<CodeEntries> m_entries;
    std::size_t m_nextEntry = 0;
    QSqlQuery m_chart;
    AccountRow m_row;
};

// Orders codes as both databases do (bytes of UTF-8, that is code points), not by UTF-16 unit.
int compareCodes(QStringView a, QStringView b);
