// Chart files for the administrator's import: any bytes, imported into an account set that holds a
// small chart. An import adds every account of the file, each one level below its parent, with the
// leaf flags true to the tree; or it reports bad lines, in line order and within the file, and adds
// nothing. A database error (anything raised) is a finding.
#include "FuzzCheck.h"
#include "FuzzDatabase.h"
#include "service/AccountSets.h"
#include "service/Chart.h"
#include "service/ChartImport.h"
#include "service/Transaction.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// Codes that an import may hang accounts under or clash with.
void addStartingChart(Database& db, int fundId)
{
    addAccountSet(db, fundId, u"F%1"_s.arg(fundId), u"导入测试"_s);
    QE_FUZZ_CHECK(addAccounts(db, fundId,
                              {{u"1002"_s, u"银行存款"_s, {}, 0},
                               {u"100201"_s, u"活期存款"_s, u"1002"_s, 0},
                               {u"Ab"_s, u"字母"_s, {}, 0}})
                      .empty());
}

int accountCount(Database& db, int fundId)
{
    return db.scalar(u"SELECT COUNT(*) FROM qe_account WHERE fund_id = ?"_s, {fundId}).toInt();
}

// Every account's level is its parent's plus one (0 at the top), and it is a leaf exactly when no
// account names it as parent.
void checkTree(Database& db, int fundId)
{
    struct Row {
        QString parent;
        int level = 0;
        bool leaf = false;
    };
    QHash<QString, Row> rows;
    QHash<QString, int> children;
    QSqlQuery query =
        db.run(u"SELECT code, parent_code, level, leaf FROM qe_account WHERE fund_id = ?"_s, {fundId});
    while (query.next()) {
        const Row row{query.value(1).toString(), query.value(2).toInt(), query.value(3).toInt() != 0};
        rows.insert(query.value(0).toString(), row);
        ++children[row.parent];
    }
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const Row& row = it.value();
        QE_FUZZ_CHECK(row.parent.isEmpty()
                          ? row.level == 0
                          : rows.contains(row.parent) && row.level == rows[row.parent].level + 1);
        QE_FUZZ_CHECK(row.leaf == !children.contains(it.key()));
    }
}

struct Chart {
    FuzzDatabase database{[](Database& db) { addStartingChart(db, 1); }};
    Database db{database.location()};
    int fundId = 1;

    // After an import that added accounts, the next input starts from the starting chart again.
    void startAfresh()
    {
        Transaction transaction(db, Transaction::Kind::Write);
        addStartingChart(db, ++fundId);
        transaction.commit();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Chart chart;
    const QByteArrayView csv(reinterpret_cast<const char*>(data), qsizetype(size));
    const int before = accountCount(chart.db, chart.fundId);
    const ChartImportReport report = importChartCsv(chart.db, chart.fundId, csv);
    const int after = accountCount(chart.db, chart.fundId);
    if (!report.badLines.empty()) {
        QE_FUZZ_CHECK(report.imported == 0 && after == before);
        const int lines = int(std::count(csv.begin(), csv.end(), '\n')) + 1;
        QE_FUZZ_CHECK(
            std::is_sorted(report.badLines.begin(), report.badLines.end(),
                           [](const ChartProblem& a, const ChartProblem& b) { return a.line < b.line; }));
        QE_FUZZ_CHECK(report.badLines.front().line >= 1 && report.badLines.back().line <= lines);
        for (const ChartProblem& problem : report.badLines)
            QE_FUZZ_CHECK(!problem.reason.isEmpty());
        return 0;
    }
    QE_FUZZ_CHECK(report.imported >= 0 && after == before + report.imported);
    if (report.imported > 0) {
        checkTree(chart.db, chart.fundId);
        chart.startAfresh();
    }
    return 0;
}
