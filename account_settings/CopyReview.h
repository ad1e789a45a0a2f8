#pragma once

#include "account_settings/AccountTable.h"
#include "account_settings/CopyComparison.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The review of the two copies as last loaded: the accounts that differ (CopyComparison), what
// the changes-only view marks in each copy, and the walk from one difference to the next. It
// knows no dataset and no widget: the frame makes one after each load and asks it.
//
// A copy holds the changed accounts and the ones only it has (the removed ones the verified
// copy, the added ones the unverified copy); the marks and the walk of a table go by those.
class CopyReview {
public:
    CopyReview() = default; // nothing loaded: nothing differs
    // Compares the copies' rows as CopyComparison does; either may be missing (not loaded).
    CopyReview(const Recordset* verified, const Recordset* unverified);

    // Every account that differs, in code order.
    const std::vector<CopyComparison::Difference>& differences() const { return m_differences; }
    // How many accounts differ while both copies are loaded; 0 while one is not.
    int differingAccounts() const { return m_differingAccounts; }
    // The differing accounts the table holds, in code order.
    const std::vector<QString>& codesHeldBy(TAccountTable table) const
    {
        return m_codes[static_cast<std::size_t>(table)];
    }

    // Writes the marks of the changes-only view into the table's rows (writable, with vc_code,
    // vc_parent and B_DiffView): B_DiffView true on each account the table holds that differs and
    // on its ancestors, false everywhere else. Written through a clone, as the account tree
    // writes, so that a dataset over the rows shows the marks once its filter is set again. The
    // walk up from an account ends at the first account marked, so a loop of parents ends too.
    void markChanges(const Recordset& rows, TAccountTable table) const;

    // The differing account of the table after (forward) or before `current` in code order,
    // wrapping at the ends; `current` need not differ itself. None when the table holds none.
    std::optional<QString> nextDifference(TAccountTable table, const QString& current, bool forward) const;

private:
    std::vector<CopyComparison::Difference> m_differences;
    int m_differingAccounts = 0;
    std::array<std::vector<QString>, std::size(AccountTables)> m_codes;
};
