#include "service/AccountRows.h"

#include "service/Database.h"

using namespace Qt::StringLiterals;

QSqlQuery queryAccountRows(Database& db, int fundId)
{
    // clang-format off
    return db.run(
        u"SELECT a.code, a.name, a.parent_code, a.level, a.leaf,"
        "        u.jllx, v.jllx, u.modifier_id, v.modifier_id, v.verifier_id"
        " FROM qe_account a"
        " LEFT JOIN qe_cash_entry u ON u.fund_id = a.fund_id AND u.verified = 0 AND u.code = a.code"
        " LEFT JOIN qe_cash_entry v ON v.fund_id = a.fund_id AND v.verified = 1 AND v.code = a.code"
        " WHERE a.fund_id = ? ORDER BY a.code"_s,
        {fundId});
    // clang-format on
}
