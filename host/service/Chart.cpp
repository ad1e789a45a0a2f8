/*
 * Checks a batch of new accounts against each other and a fund's stored chart, then inserts them
 * with computed levels and leaf flags if no problem is found. Both public functions that take a
 * list go through check(), which reads the stored levels, indexes the new codes and collects the
 * problems. LevelResolver works on those two maps and needs every parent to be in one of them, so
 * it runs only after the earlier checks have found nothing. addAccounts() takes the maps over from
 * check() and does not read the chart again.
 */
#include "service/Chart.h"

#include "core/MessageExcerpt.h"
#include "core/TextUtils.h"
#include "service/BulkInsert.h"
#include "service/Database.h"
#include "service/TextLimits.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Reports the first fault found, in the order empty, too long, bad character. The length counts
// UTF-16 units, so a character beyond U+FFFF counts as two.
QString textProblem(const QString& text, int maxLength, const QString& what)
{
    if (text.isEmpty())
        return u"%1为空"_s.arg(what);
    if (text.size() > maxLength)
        return u"%1超过 %2 个字符"_s.arg(what, QString::number(maxLength));
    // Goes by whole code points: as UTF-16, a format character such as U+E0001 would appear as two
    // surrogates and pass both tests.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control)
            return u"%1含控制字符"_s.arg(what);
        if (QChar::category(c) == QChar::Other_Format)
            return u"%1含不可见的格式字符 %2"_s.arg(what, codePointName(c));
    }
    return {};
}

// Levels of the new accounts, found by walking up their parents; OnCycle marks an account whose
// parents run in a circle or lead into one.
class LevelResolver {
public:
    // Lies outside the real levels, which start at 0, and differs from the private markers below.
    static constexpr int OnCycle = -4;

    // Keeps references only, so both maps and the account list must outlive the resolver and stay
    // unchanged while it is used.
    LevelResolver(const QHash<QString, int>& existingLevels, const QHash<QString, int>& newIndex,
                  const std::vector<AccountSpec>& accounts)
        : m_existing(existingLevels), m_newIndex(newIndex), m_accounts(accounts),
          m_levels(accounts.size(), Unknown)
    {
    }

    // Climbs from the account to the first ancestor with a known level, then numbers the climbed
    // path downwards. For C under B under A, with A at the top, the path is C, B, A and base is
    // -1, giving A 0, B 1 and C 2. Results stay in m_levels, so later calls stop at accounts
    // already numbered.
    int level(int index)
    {
        // Iterative, so that a deep chart cannot exhaust the stack.
        std::vector<int> path;
        int current = index;
        int base = 0; // the level of the first ancestor whose level is known
        while (true) {
            if (m_levels[current] != Unknown) {
                // Meeting a Visiting account means the climb has come back to its own path. A
                // stored OnCycle is passed on to everything below it.
                base = m_levels[current] == Visiting ? OnCycle : m_levels[current];
                break;
            }
            m_levels[current] = Visiting;
            path.push_back(current);
            const QString& parent = m_accounts[current].parent;
            if (parent.isEmpty()) {
                base = AboveTop;
                break;
            }
            // A stored ancestor ends the climb: under an existing account of level 2, the new
            // child gets 3.
            if (const auto existing = m_existing.constFind(parent); existing != m_existing.constEnd()) {
                base = *existing;
                break;
            }
            // value() gives 0 for an unknown code, which would quietly make the first account the
            // parent; check() rules that out beforehand.
            current = m_newIndex.value(parent);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            // OnCycle must not be counted up: -4 + 1 is -3, the Visiting marker.
            base = base == OnCycle ? OnCycle : base + 1;
            m_levels[*it] = base;
        }
        return m_levels[index];
    }

private:
    static constexpr int AboveTop = -1;
    static constexpr int Unknown = -2;
    static constexpr int Visiting = -3;

    const QHash<QString, int>& m_existing;
    const QHash<QString, int>& m_newIndex;
    const std::vector<AccountSpec>& m_accounts;
    std::vector<int> m_levels;
};

QHash<QString, int> loadLevels(Database& db, int fundId)
{
    QHash<QString, int> levels;
    QSqlQuery rows = db.run(u"SELECT code, level FROM qe_account WHERE fund_id = ?"_s, {fundId});
    while (rows.next())
        levels.insert(rows.value(0).toString(), rows.value(1).toInt());
    return levels;
}

// The whole check, keeping what the insert needs.
struct CheckedChart {
    QHash<QString, int> existingLevels;
    QHash<QString, int> newIndex; // code -> first position in the list
    std::vector<ChartProblem> problems;
};

// Gives each account at most one problem. Faults of the account itself come first, then missing
// parents, then cycles.
CheckedChart check(Database& db, int fundId, const std::vector<AccountSpec>& accounts)
{
    CheckedChart chart{loadLevels(db, fundId), {}, {}};
    std::vector<bool> bad(accounts.size(), false);
    // Also marks the account as bad, so that the parent pass does not report it a second time.
    const auto report = [&](int i, const QString& reason) {
        chart.problems.push_back({accounts[i].line, accounts[i].code, reason});
        bad[i] = true;
    };
    for (int i = 0; i < int(accounts.size()); ++i) {
        const AccountSpec& account = accounts[i];
        QString problem = accountCodeProblem(account.code);
        if (problem.isEmpty())
            problem = accountNameProblem(account.name);
        if (problem.isEmpty() && account.parent == account.code)
            problem = u"上级科目不能是科目自身"_s;
        if (problem.isEmpty() && chart.existingLevels.contains(account.code))
            problem = u"科目代码 %1 已在账套中"_s.arg(account.code);
        if (problem.isEmpty() && chart.newIndex.contains(account.code))
            problem = u"科目代码 %1 与第 %2 行重复"_s.arg(
                account.code, QString::number(accounts[chart.newIndex.value(account.code)].line));
        // A code is indexed even when its account has a fault, so that its children are not
        // reported for a missing parent as well. With duplicates the first position stays, and
        // later ones quote its line.
        if (!account.code.isEmpty() && !chart.newIndex.contains(account.code))
            chart.newIndex.insert(account.code, i);
        if (!problem.isEmpty())
            report(i, problem);
    }
    // Needs its own pass, because a parent may stand later in the list than its child.
    for (int i = 0; i < int(accounts.size()); ++i) {
        const QString& parent = accounts[i].parent;
        if (!bad[i] && !parent.isEmpty() && !chart.existingLevels.contains(parent) &&
            !chart.newIndex.contains(parent))
            report(i, u"上级科目 %1 不存在"_s.arg(messageExcerpt(parent)));
    }
    // With a missing parent or a duplicate code the climb would follow wrong links, so cycles are
    // sought only in an otherwise sound list.
    if (chart.problems.empty()) {
        LevelResolver levels(chart.existingLevels, chart.newIndex, accounts);
        for (int i = 0; i < int(accounts.size()); ++i) {
            if (levels.level(i) == LevelResolver::OnCycle)
                report(i, u"上级科目关系成环"_s);
        }
    }
    // The parent pass appends its problems after those of the first pass. A stable sort keeps that
    // order where lines are equal, as when all are 0.
    std::stable_sort(chart.problems.begin(), chart.problems.end(),
                     [](const ChartProblem& a, const ChartProblem& b) { return a.line < b.line; });
    return chart;
}

} // namespace

QString accountCodeProblem(const QString& code)
{
    return textProblem(code, MaxCodeLength, u"科目代码"_s);
}

QString accountNameProblem(const QString& name)
{
    return textProblem(name, MaxNameLength, u"科目名称"_s);
}

std::vector<ChartProblem> checkAccounts(Database& db, int fundId, const std::vector<AccountSpec>& accounts)
{
    return check(db, fundId, accounts).problems;
}

std::vector<ChartProblem> addAccounts(Database& db, int fundId, const std::vector<AccountSpec>& accounts)
{
    CheckedChart chart = check(db, fundId, accounts);
    if (!chart.problems.empty())
        return chart.problems;

    LevelResolver levels(chart.existingLevels, chart.newIndex, accounts);
    // Holds each parent once, however many children it has. The empty text of top-level accounts
    // may be among them but matches no new account, since empty codes were refused.
    QSet<QString> parents;
    for (const AccountSpec& account : accounts)
        parents.insert(account.parent);
    BulkInsert insert(db, u"qe_account"_s,
                      {u"fund_id"_s, u"code"_s, u"name"_s, u"parent_code"_s, u"level"_s, u"leaf"_s});
    for (int i = 0; i < int(accounts.size()); ++i) {
        const AccountSpec& account = accounts[i];
        // A top-level account's parent is the empty text, not NULL.
        const QString parent = account.parent.isEmpty() ? u""_s : account.parent;
        insert.addRow({fundId, account.code, account.name, parent, levels.level(i),
                       parents.contains(account.code) ? 0 : 1});
    }
    insert.finish();
    // New accounts already got their leaf flag on insert; only stored accounts that gain a child
    // need the update.
    QSqlQuery parentUpdate = db.prepare(u"UPDATE qe_account SET leaf = 0 WHERE fund_id = ? AND code = ?"_s);
    for (const QString& parent : parents) {
        if (chart.existingLevels.contains(parent))
            db.execute(parentUpdate, {fundId, parent});
    }
    db.refreshStatistics();
    return {};
}
