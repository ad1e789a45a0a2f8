/*
 * Compares the two copies once on construction and answers later questions from the stored result.
 * Each table gets its own list of codes, which both the marking and the walk between differences
 * use. That walk searches by halves, so the lists must stay in code order.
 */
#include "account_settings/CopyReview.h"

#include <algorithm>

using namespace Qt::StringLiterals;

CopyReview::CopyReview(const Recordset* verified, const Recordset* unverified)
    : m_differences(CopyComparison(verified, unverified).differences())
{
    if (verified != nullptr && unverified != nullptr)
        m_differingAccounts = static_cast<int>(m_differences.size());
    for (const TAccountTable table : AccountTables)
        m_codes[static_cast<std::size_t>(table)] =
            CopyComparison::codesHeldBy(m_differences, table == TAccountTable::Verified);
}

void CopyReview::markChanges(const Recordset& rows, TAccountTable table) const
{
    const RecordsetPtr all = rows.clone(false);
    const int code = all->requireField(u"vc_code");
    const int parent = all->requireField(u"vc_parent");
    std::vector<std::uint8_t> marks(std::size_t(all->recordCount()), 0);
    for (const QString& account : codesHeldBy(table)) {
        // Positions start at 1 and marks at 0. With accounts 1, 11, 111 and 112 in rows 1 to 4, of
        // which 111 and 112 differ, the first walk marks rows 3, 2 and 1; the second marks row 4
        // and stops at row 2.
        for (int position = all->find({code}, {account}, {}); position != 0 && marks[position - 1] == 0;) {
            marks[position - 1] = 1;
            const Variant parentCode = all->valueAt(position, parent);
            position = parentCode.isNull() ? 0 : all->find({code}, {parentCode}, {});
        }
    }
    all->setBooleans(all->requireField(u"B_DiffView"), marks);
}

std::optional<QString> CopyReview::nextDifference(TAccountTable table, const QString& current,
                                                  bool forward) const
{
    const std::vector<QString>& codes = codesHeldBy(table);
    if (codes.empty())
        return std::nullopt;
    if (forward) {
        // With codes 101, 103 and 105, going forward from 103 gives 105, and from 105 wraps to
        // 101.
        const auto next = std::upper_bound(codes.begin(), codes.end(), current);
        return next != codes.end() ? *next : codes.front();
    }
    // Going back from 104 lands on 105 and steps to 103; from 101 there is nothing before, so it
    // wraps to 105.
    const auto atOrAfter = std::lower_bound(codes.begin(), codes.end(), current);
    return atOrAfter != codes.begin() ? *std::prev(atOrAfter) : codes.back();
}
