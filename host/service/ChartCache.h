#pragma once

#include "service/VersionedRead.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class Database;

// The chart of accounts of one set as the account list reads it (code, name, parent, level,
// leaf, in code order), kept between calls against the set's chart version, which the database
// counts up with every change of the chart, whoever makes it (Schema.h). So the lists of one
// refresh, and of every refresh until the chart changes, read the chart once. Keeps the set
// listed last, compactly: its texts in one buffer, and a parent code that begins the account's
// own code (the usual chart) as that length of it.
class ChartCache {
public:
    class Chart {
    public:
        std::size_t size() const { return m_accounts.size(); }
        QStringView code(std::size_t i) const { return text(m_accounts[i].text, m_accounts[i].codeLength); }
        QStringView name(std::size_t i) const
        {
            const Account& a = m_accounts[i];
            return text(a.text + a.codeLength, a.nameLength);
        }
        QStringView parent(std::size_t i) const
        {
            const Account& a = m_accounts[i];
            return a.parentInCode ? text(a.text, a.parentLength)
                                  : text(a.text + a.codeLength + a.nameLength, a.parentLength);
        }
        int level(std::size_t i) const { return m_accounts[i].level; }
        int leaf(std::size_t i) const { return m_accounts[i].leaf; }

    private:
        friend class ChartCache;
        // The code, the name and, unless it begins the code, the parent, one after another.
        struct Account {
            std::uint32_t text;
            std::uint16_t codeLength, nameLength, parentLength;
            bool parentInCode;
            std::int8_t leaf;
            std::int32_t level;
        };
        QStringView text(std::uint32_t offset, std::uint16_t length) const
        {
            return QStringView(m_texts).sliced(offset, length);
        }
        QString m_texts;
        std::vector<Account> m_accounts;
    };

    // The set's chart as the caller's transaction sees it, whose chart version (as the same
    // transaction read it, once the operator's access was checked) is `version`.
    const Chart& chart(Database& db, int fundId, qint64 version);

private:
    static Chart read(Database& db, int fundId);

    VersionedRead<Chart> m_read;
};
