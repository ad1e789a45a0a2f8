#pragma once

#include "service/ChartCache.h"
#include "service/EntriesCache.h"

#include <QStringView>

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
// its entries in the unverified and the verified copy. The set's entries, in code order, are
// merged with the chart, in the same order: no lookup per account. Both are read by their caches
// (ChartCache.h, EntriesCache.h), which must outlive the rows.
class AccountRows {
public:
    AccountRows(const ChartCache::Chart& chart, const EntriesCache::Entries& entries);
    std::size_t size() const { return m_chart.size(); }
    bool next(); // false after the last account
    const AccountRow& row() const { return m_row; }

private:
    const ChartCache::Chart& m_chart;
    const EntriesCache::Entries& m_entries;
    std::size_t m_nextAccount = 0;
    std::size_t m_nextEntry = 0;
    AccountRow m_row;
};

// Orders codes as both databases do (bytes of UTF-8, that is code points), not by UTF-16 unit.
int compareCodes(QStringView a, QStringView b);
