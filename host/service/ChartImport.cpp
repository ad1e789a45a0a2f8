/*
 * Reads CSV text into account specs, then checks or adds them inside one write transaction,
 * merging malformed lines and account problems into a single report. The text is parsed before the
 * transaction begins, so no lock is held meanwhile.
 */
#include "service/ChartImport.h"

#include "service/AccountSets.h"
#include "service/CsvText.h"
#include "service/Database.h"
#include "service/Transaction.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isHeader(const CsvRecord& record)
{
    static const QStringList header = {u"code"_s, u"name"_s, u"parent"_s};
    if (record.line != 1 || record.fields.size() != header.size())
        return false;
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (record.fields[i].trimmed().compare(header[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

ChartImportReport importChartCsv(Database& db, int fundId, QByteArrayView csvUtf8)
{
    const CsvParse csv = parseCsv(csvUtf8);
    ChartImportReport report;
    for (const CsvLineError& error : csv.errors)
        report.badLines.push_back({error.line, QString(), error.reason});

    std::vector<AccountSpec> accounts;
    for (const CsvRecord& record : csv.records) {
        if (isHeader(record))
            continue;
        if (record.fields.size() != 3) {
            report.badLines.push_back(
                {record.line, record.fields.value(0).trimmed(),
                 u"应为 3 列（科目代码,科目名称,上级科目代码），实为 %1 列"_s.arg(record.fields.size())});
            continue;
        }
        accounts.push_back({record.fields[0].trimmed(), record.fields[1].trimmed(),
                            record.fields[2].trimmed(), record.line});
    }

    Transaction transaction(db, Transaction::Kind::Write);
    loadAccountSet(db, fundId, true);
    // With a malformed line the import cannot succeed, but the remaining accounts are still
    // checked so that one run reports their problems too.
    const std::vector<ChartProblem> problems =
        report.badLines.empty() ? addAccounts(db, fundId, accounts) : checkAccounts(db, fundId, accounts);
    report.badLines.insert(report.badLines.end(), problems.begin(), problems.end());
    // Both groups are in line order by themselves; appending one to the other is not.
    std::stable_sort(report.badLines.begin(), report.badLines.end(),
                     [](const ChartProblem& a, const ChartProblem& b) { return a.line < b.line; });
    // Leaves without committing, so the import takes effect only when the report has no bad line.
    if (!report.badLines.empty())
        return report;
    transaction.commit();
    report.imported = int(accounts.size());
    return report;
}
