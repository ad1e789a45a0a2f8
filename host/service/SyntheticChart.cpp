/*
 * Generates an account tree in memory and stores it as a new account set with cash entries, in one
 * write transaction. The codes depend only on the count, so equal counts give equal charts.
 */
#include "service/SyntheticChart.h"

#include "service/AccountSets.h"
#include "service/BulkInsert.h"
#include "service/Chart.h"
#include "service/Database.h"
#include "service/ServiceError.h"
#include "service/Transaction.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int Fanout = 10;
constexpr int DeepestLevel = 4;

// Adds an account and then its children, depth first, until the count is reached. A count of 7
// gives 1001, 100101, 10010101, 1001010101 and then the leaves 100101010101 to 100101010103.
void addSubtree(std::vector<AccountSpec>& accounts, int count, const QString& code, const QString& parent,
                int level)
{
    accounts.push_back({code, u"合成科目"_s + code, parent, 0});
    for (int child = 1; level < DeepestLevel && child <= Fanout && int(accounts.size()) < count; ++child)
        addSubtree(accounts, count, code + u"%1"_s.arg(child, 2, 10, QChar(u'0')), code, level + 1);
}

} // namespace

void generateSyntheticAccountSet(Database& db, int fundId, int count)
{
    if (count <= 0)
        throw ServiceError(u"科目数应为正整数"_s);
    std::vector<AccountSpec> accounts;
    accounts.reserve(std::size_t(count));
    // A full tree holds 1+10+100+1000+10000 = 11111 accounts, so 1002 is begun only for larger
    // counts.
    for (int root = 1001; int(accounts.size()) < count; ++root)
        addSubtree(accounts, count, QString::number(root), QString(), 0);

    Transaction transaction(db, Transaction::Kind::Write);
    addAccountSet(db, fundId, u"SYN%1"_s.arg(fundId), u"合成账套 %1（%2 个科目）"_s.arg(fundId).arg(count));
    const std::vector<ChartProblem> problems = addAccounts(db, fundId, accounts);
    // Throwing here leaves the transaction uncommitted, so the account set just added is rolled
    // back too.
    if (!problems.empty())
        throw ServiceError(u"合成科目表有误：%1"_s.arg(problems.front().reason));
    BulkInsert entries(db, u"qe_cash_entry"_s, {u"fund_id"_s, u"verified"_s, u"code"_s, u"jllx"_s});
    for (int i = 0; i < count; ++i) {
        // Index 7 gets type 1, index 5 type 2 and index 1 no entry; index 35 gets type 1, because
        // 7 is tested first.
        const int type = i % 7 == 0 ? 1 : i % 5 == 0 ? 2 : 0;
        for (int verified = 0; type != 0 && verified <= 1; ++verified)
            entries.addRow({fundId, verified, accounts[std::size_t(i)].code, type});
    }
    entries.finish();
    db.refreshStatistics();
    transaction.commit();
}
