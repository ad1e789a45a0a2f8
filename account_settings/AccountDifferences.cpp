/*
 * Counts differing accounts by matching the two copies on account code. The verified rows go into
 * a hash of code to switches; each unverified row then looks up its code, is compared and strikes
 * the entry out, so what is left at the end exists in the verified copy only.
 */
#include "account_settings/AccountDifferences.h"

#include "data/Recordset.h"

#include <QHash>
#include <QString>

using namespace Qt::StringLiterals;

namespace {

struct SwitchColumns {
    explicit SwitchColumns(const Recordset& rows)
        : code(rows.requireField(u"VC_CODE")), xz(rows.requireField(u"XZTMP")),
          xs(rows.requireField(u"XSTMP"))
    {
    }
    int code;
    int xz;
    int xs;
};

// The account's two switches as one small number.
int switchesAt(const Recordset& rows, const SwitchColumns& columns, int position)
{
    // Bit 1 holds XZTMP and bit 2 XSTMP, so one comparison covers both: only XSTMP set gives 2,
    // both set give 3.
    return (rows.valueAt(position, columns.xz).toBool() ? 1 : 0) |
           (rows.valueAt(position, columns.xs).toBool() ? 2 : 0);
}

} // namespace

int countDifferingAccounts(const Recordset& verified, const Recordset& unverified)
{
    const SwitchColumns verifiedColumns(verified);
    QHash<QString, int> unmatched; // verified accounts not met in the unverified copy yet
    unmatched.reserve(verified.recordCount());
    // Record positions start at 1, so the count itself is the last valid one.
    for (int position = 1; position <= verified.recordCount(); ++position)
        unmatched.insert(verified.valueAt(position, verifiedColumns.code).toString(),
                         switchesAt(verified, verifiedColumns, position));

    const SwitchColumns columns(unverified);
    int differing = 0;
    for (int position = 1; position <= unverified.recordCount(); ++position) {
        const auto match = unmatched.constFind(unverified.valueAt(position, columns.code).toString());
        if (match == unmatched.cend()) {
            ++differing;
            continue;
        }
        differing += *match != switchesAt(unverified, columns, position) ? 1 : 0;
        // Comes after the comparison, because erasing ends the iterator's validity. A code that
        // came twice in the unverified copy would find no entry the second time and count as
        // differing.
        unmatched.erase(match);
    }
    return differing + static_cast<int>(unmatched.size());
}
