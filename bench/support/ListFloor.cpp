/*
 * Runs plain SQL on one set, either copying its accounts out in code order or raising its version
 * counter.
 */
#include "bench/support/ListFloor.h"

#include "service/Database.h"
#include "service/SelectedRows.h"

#include <QString>
#include <vector>

using namespace Qt::StringLiterals;

std::size_t selectChartRows(Database& db, int fundId)
{
    struct ChartRow {
        QString code, name, parent;
        int level, leaf;
    };
    std::vector<ChartRow> rows;
    SelectedRows chart(
        db, u"SELECT code, name, parent_code, level, leaf FROM qe_account WHERE fund_id = ? ORDER BY code"_s,
        {fundId});
    while (chart.next())
        rows.push_back({chart.text(0), chart.text(1), chart.text(2), chart.integer(3), chart.integer(4)});
    // The rows are dropped here, and a set without accounts gives 0.
    return rows.size();
}

void markEntriesChanged(Database& db, int fundId)
{
    // Adding inside the statement needs no earlier read; an unknown id changes no row.
    db.run(u"UPDATE qe_account_set SET entries_version = entries_version + 1 WHERE id = ?"_s, {fundId});
}
