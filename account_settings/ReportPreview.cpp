/*
 * Turns the rows of one account set into the two lists the report shows. The constructor copies
 * the rows into plain structs, walkTree puts them into tree order once, and sectionOf then runs
 * over that same order twice, first for the available switch and then for the shown one. Accounts
 * are referred to by their index in the copied vector throughout, so that vector must keep its
 * order and size while the walk is in use.
 */
#include "account_settings/ReportPreview.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace {

struct Account {
    QString code;
    QString name;
    QString parent;
    int level = 0;
    bool available = false;
    bool shown = false;
};

bool flag(const Variant& value)
{
    return !value.isNull() && value.toBool();
}

std::vector<Account> readAccounts(const Recordset& rows)
{
    // Looking the fields up before the loop makes a missing one fail even when there are no rows.
    // Positions in the loop below count from 1 up to and including recordCount.
    const int code = rows.requireField(u"vc_code");
    const int name = rows.requireField(u"VC_Name");
    const int parent = rows.requireField(u"vc_parent");
    const int level = rows.requireField(u"L_Level");
    const int available = rows.requireField(u"XZTMP");
    const int shown = rows.requireField(u"XSTMP");
    std::vector<Account> accounts;
    accounts.reserve(std::size_t(rows.recordCount()));
    for (int position = 1; position <= rows.recordCount(); ++position) {
        const Variant levelValue = rows.valueAt(position, level);
        accounts.push_back({rows.valueAt(position, code).toString(), rows.valueAt(position, name).toString(),
                            rows.valueAt(position, parent).toString(),
                            levelValue.isNull() ? 0 : int(levelValue.toInt64()),
                            flag(rows.valueAt(position, available)), flag(rows.valueAt(position, shown))});
    }
    return accounts;
}

// The accounts in tree order: depth first, siblings in code order, an account whose parent the
// rows lack at the top. Accounts that only a loop of parents reaches start walks of their own
// after the rest, so that every account is met once. parentOf names each one's parent in the
// walk, -1 at the top of one.
struct TreeWalk {
    std::vector<int> order;
    std::vector<int> parentOf;
};

TreeWalk walkTree(const std::vector<Account>& accounts)
{
    const int count = int(accounts.size());
    const auto byCode = [&accounts](int a, int b) { return accounts[a].code < accounts[b].code; };
    // With duplicate codes the last row wins the hash entry, so children attach to that one; the
    // earlier row still keeps its own place in the tree, without children.
    QHash<QString, int> positionOf;
    positionOf.reserve(count);
    for (int i = 0; i < count; ++i)
        positionOf.insert(accounts[i].code, i);
    std::vector<std::vector<int>> children(static_cast<std::size_t>(count));
    std::vector<int> tops;
    for (int i = 0; i < count; ++i) {
        const auto parent = positionOf.constFind(accounts[i].parent);
        // An account naming itself as its parent goes to the top, like one whose parent is not
        // found; otherwise nothing would reach it from the top.
        if (parent != positionOf.cend() && *parent != i)
            children[std::size_t(*parent)].push_back(i);
        else
            tops.push_back(i);
    }
    // Codes compare as text, character by character, so "10" sorts before "2".
    for (std::vector<int>& siblings : children)
        std::sort(siblings.begin(), siblings.end(), byCode);
    std::sort(tops.begin(), tops.end(), byCode);

    TreeWalk walk{{}, std::vector<int>(std::size_t(count), -1)};
    walk.order.reserve(std::size_t(count));
    std::vector<bool> met(std::size_t(count), false);
    std::vector<int> pending;
    // Depth first with a stack of its own instead of recursion, so a deep tree does not use up the
    // call stack. It can be called for an account met earlier, which then adds nothing.
    const auto walkFrom = [&](int top) {
        pending.push_back(top);
        while (!pending.empty()) {
            const int account = pending.back();
            pending.pop_back();
            if (met[std::size_t(account)])
                continue;
            met[std::size_t(account)] = true;
            walk.order.push_back(account);
            const std::vector<int>& below = children[std::size_t(account)];
            // Children are pushed in reverse because the stack hands out the last one first: for
            // 11 and 12, pushing 12 and then 11 visits 11 first.
            for (auto child = below.rbegin(); child != below.rend(); ++child) {
                // In a loop the walk comes back to its own start. Skipping met accounts leaves
                // that start's parentOf at -1, so a parent in the walk precedes its children in
                // order, which sectionOf relies on.
                if (!met[std::size_t(*child)]) {
                    walk.parentOf[std::size_t(*child)] = account;
                    pending.push_back(*child);
                }
            }
        }
    };
    for (const int top : tops)
        walkFrom(top);
    // If A has parent B and B has parent A, neither is a top and order falls short of count.
    // Trying each account in code order starts at A and puts B below it.
    if (int(walk.order.size()) < count) {
        std::vector<int> rest(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            rest[std::size_t(i)] = i;
        std::sort(rest.begin(), rest.end(), byCode);
        for (const int account : rest)
            walkFrom(account);
    }
    return walk;
}

ReportPreview::Section sectionOf(const std::vector<Account>& accounts, const TreeWalk& walk,
                                 const std::function<bool(const Account&)>& taken)
{
    std::vector<bool> inSection(accounts.size(), false);
    // Going backwards reaches children before their parents, so one pass carries a mark up the
    // whole chain. With 1 > 11 > 111 and only 111 taken, 111 marks 11, then 11 marks 1; the
    // section gets three lines, two of them context, and taken is 1.
    for (auto account = walk.order.rbegin(); account != walk.order.rend(); ++account) {
        const std::size_t at = std::size_t(*account);
        if (taken(accounts[at]))
            inSection[at] = true;
        if (inSection[at] && walk.parentOf[at] >= 0)
            inSection[std::size_t(walk.parentOf[at])] = true;
    }
    ReportPreview::Section section;
    for (const int account : walk.order) {
        const Account& row = accounts[std::size_t(account)];
        if (!inSection[std::size_t(account)])
            continue;
        const bool isTaken = taken(row);
        // The level is the one stored in the row, not the depth in the walk, so the two can differ
        // when the rows disagree.
        section.lines.push_back({row.code, row.name, row.level, !isTaken});
        section.taken += isTaken ? 1 : 0;
    }
    return section;
}

} // namespace

ReportPreview::ReportPreview(const Recordset& rows)
{
    const std::vector<Account> accounts = readAccounts(rows);
    const TreeWalk walk = walkTree(accounts);
    m_counted = sectionOf(accounts, walk, [](const Account& account) { return account.available; });
    m_shown = sectionOf(accounts, walk, [](const Account& account) { return account.shown; });
}
