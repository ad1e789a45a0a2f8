/*
 * Reads one account set inside a single read transaction, joins its accounts to the entries of the
 * chosen copy, and turns each entry's type into two flags of a CSV line.
 */
#include "service/SettingsExport.h"

#include "core/Csv.h"
#include "service/AccountSets.h"
#include "service/Database.h"
#include "service/Transaction.h"

using namespace Qt::StringLiterals;

QByteArray exportSettingsCsv(Database& db, int fundId, bool verifiedCopy)
{
    Transaction transaction(db, Transaction::Kind::Read);
    loadAccountSet(db, fundId, false);
    QByteArray csv = csvLine({u"code"_s, u"name"_s, u"parent"_s, u"level"_s, u"leaf"_s, u"xz"_s, u"xs"_s});
    {
        // The verified test stands in ON, not WHERE, so an account without an entry still gives a
        // row, with a null jllx.
        QSqlQuery rows =
            db.run(u"SELECT a.code, a.name, a.parent_code, a.level, a.leaf, e.jllx FROM qe_account a"
                   " LEFT JOIN qe_cash_entry e ON e.fund_id = a.fund_id AND e.verified = ?"
                   " AND e.code = a.code WHERE a.fund_id = ? ORDER BY a.code"_s,
                   {int(verifiedCopy), fundId});
        while (rows.next()) {
            // Null counts as 0. A jllx of 1 gives xz 1 and xs 1, 2 gives 0 and 1, null gives 0 and
            // 0.
            const int type = rows.isNull(5) ? 0 : rows.value(5).toInt();
            csv += csvLine({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                            rows.value(3).toString(), rows.value(4).toString(), type == 1 ? u"1"_s : u"0"_s,
                            type != 0 ? u"1"_s : u"0"_s});
        }
    }
    transaction.commit();
    return csv;
}
