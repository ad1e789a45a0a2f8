/*
 * Decides which accounts are shown and which are expanded, and writes both flags straight into the
 * rows. Changes to the whole tree derive the flags from the row levels in one pass. Changes to a
 * branch find the account through m_accounts, then filter m_children on one parent at a time, with
 * a list of codes still to visit. The separate cursors let a lookup by code leave the walk over
 * children alone. select positions m_accounts, and the reads of flag, leaf and parent that follow
 * depend on that position.
 */
#include "account_settings/AccountTree.h"

#include "account_settings/FilterLiteral.h"

#include <QSet>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A level as its field reads it: NULL and numbers outside int raise Variant's error.
int levelOf(const std::optional<std::int64_t>& level)
{
    // The range is tested on the 64-bit value before the cast, which would otherwise cut
    // 4294967296 down to 0 and pass the row off as top level.
    if (level && *level >= std::numeric_limits<int>::min() && *level <= std::numeric_limits<int>::max())
        return int(*level);
    return level ? Variant(*level).toInt() : Variant().toInt();
}

} // namespace

AccountTree::AccountTree(const Recordset& rows)
    : m_accounts(rows.clone(false)), m_children(rows.clone(false)), m_code(rows.requireField(u"vc_code")),
      m_parent(rows.requireField(u"vc_parent")), m_level(rows.requireField(u"L_Level")),
      m_leaf(rows.requireField(u"L_Leaf")), m_expand(rows.requireField(u"B_Expand")),
      m_visible(rows.requireField(u"B_Visible"))
{
}

bool AccountTree::flag(const Recordset& rows, int field)
{
    const Variant value = rows.value(field);
    return !value.isNull() && value.toBool();
}

bool AccountTree::select(const QString& code) const
{
    // Zero means no match, so the cursor is moved only to a real position. Callers must test the
    // answer before they read the row.
    const int position = m_accounts->find({m_code}, {code}, {});
    if (position == 0)
        return false;
    m_accounts->setAbsolutePosition(position);
    return true;
}

bool AccountTree::hasChildren() const
{
    return (m_accounts->isNull(m_leaf) ? 0 : m_accounts->value(m_leaf).toInt()) == 0;
}

void AccountTree::setInitialState()
{
    showLevels(3);
}

const std::vector<int>& AccountTree::rowLevels()
{
    const std::uint64_t generation = m_accounts->fieldGeneration(m_level);
    if (m_levelsGeneration == generation)
        return m_levels;
    // Cleared before reading, so that a level which raises an error halfway leaves the list marked
    // as incomplete and the next call reads it again.
    m_levelsGeneration.reset();
    m_levels.clear();
    const Recordset& rows = *m_accounts;
    m_levels.reserve(std::size_t(rows.recordCount()));
    // Integer storage is read as a whole column, anything else value by value. Both ways keep row
    // order, so index i belongs to position i + 1.
    if (storageKindOf(rows.fieldDef(m_level).type) == StorageKind::Integer) {
        for (const std::optional<std::int64_t>& level : rows.integers(m_level))
            m_levels.push_back(levelOf(level));
    } else {
        for (int position = 1; position <= rows.recordCount(); ++position)
            m_levels.push_back(rows.valueAt(position, m_level).toInt());
    }
    m_levelsGeneration = generation;
    return m_levels;
}

void AccountTree::setFlagsByLevel(std::span<const int> levels, int deepestShown)
{
    std::vector<std::uint8_t> expanded(levels.size()), visible(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Strictly less for expanded, equal included for visible: with deepestShown 2, a level 2
        // row is shown but collapsed and a level 3 row gets neither flag.
        expanded[i] = levels[i] < deepestShown ? 1 : 0;
        visible[i] = levels[i] <= deepestShown ? 1 : 0;
    }
    m_accounts->setBooleans(m_expand, expanded);
    m_accounts->setBooleans(m_visible, visible);
}

void AccountTree::showLevels(int levels)
{
    // Turns a count from 1 into a level from 0: 3 gives 2, while 1, 0 and -4 all give 0, the top
    // level alone.
    const int deepestShown = std::max(levels, 1) - 1;
    try {
        // rowLevels finishes before the first flag is written, so when it raises an error the
        // handler can still write the rows it got through.
        setFlagsByLevel(rowLevels(), deepestShown);
    } catch (const EVariantError&) {
        // A level that is no integer ends the work there, the rows before it having their state.
        setFlagsByLevel(m_levels, deepestShown);
        throw;
    }
}

void AccountTree::expandAll()
{
    // The deepest level becomes 2147483646, so rows at lower levels get both flags, accounts
    // without children included.
    showLevels(std::numeric_limits<int>::max());
}

bool AccountTree::expandBranch(const QString& code)
{
    if (!select(code) || !hasChildren())
        return false;
    m_accounts->setValue(m_expand, true);
    // Below a hidden account the branch is only marked expanded: it shows once the account does.
    const bool shown = flag(*m_accounts, m_visible);
    QStringList pending{code};
    QSet<QString> reached{code};
    Recordset& children = *m_children;
    while (!pending.isEmpty()) {
        // The last code is taken first, so the walk goes deep before it goes wide. The order does
        // not affect the flags written.
        children.setFilter(u"vc_parent="_s + filterLiteral(pending.takeLast()));
        for (; !children.eof(); children.moveNext()) {
            const bool inner = (children.isNull(m_leaf) ? 0 : children.value(m_leaf).toInt()) == 0;
            // Flags are only turned on here: a child already visible below a hidden account stays
            // so, and an account without children keeps its B_Expand.
            children.setValues({{m_visible, shown || flag(children, m_visible)},
                                {m_expand, inner || flag(children, m_expand)}});
            const QString child = children.value(m_code).toString();
            if (inner && !reached.contains(child)) {
                reached.insert(child);
                pending << child;
            }
        }
    }
    return true;
}

QString AccountTree::nearestVisible(const QString& code) const
{
    // A code met twice means the parents form a loop in which no account is visible, and the
    // answer is then empty.
    QSet<QString> reached;
    QString account = code;
    while (!reached.contains(account) && select(account)) {
        if (flag(*m_accounts, m_visible))
            return account;
        reached.insert(account);
        account = m_accounts->value(m_parent).toString();
    }
    return QString();
}

bool AccountTree::setExpanded(const QString& code, bool expanded)
{
    if (!select(code) || !hasChildren() || flag(*m_accounts, m_expand) == expanded)
        return false;
    m_accounts->setValue(m_expand, expanded);
    setChildrenVisible(code, expanded);
    return true;
}

QStringList AccountTree::setChildren(const QString& code, bool visible)
{
    QStringList expanded;
    Recordset& children = *m_children;
    children.setFilter(u"vc_parent="_s + filterLiteral(code));
    for (; !children.eof(); children.moveNext()) {
        children.setValue(m_visible, visible);
        // expandAll marks accounts without children as well, so a code collected here may have
        // none; filtering on it then just finds no rows.
        if (flag(children, m_expand))
            expanded << children.value(m_code).toString();
    }
    return expanded;
}

void AccountTree::setChildrenVisible(const QString& code, bool visible)
{
    QStringList pending{code};
    QSet<QString> reached; // filled once the walk goes below the children
    while (!pending.isEmpty()) {
        const QString parent = pending.takeLast();
        // setChildren has finished with its filter when it answers, so m_children is free for the
        // next parent.
        for (const QString& child : setChildren(parent, visible)) {
            // The starting code has to be in the set before the first test, or a child that leads
            // back to it would start the walk over.
            if (reached.isEmpty())
                reached.insert(code);
            if (!reached.contains(child)) {
                reached.insert(child);
                pending << child;
            }
        }
    }
}

void AccountTree::showAncestors(const QString& parentCode)
{
    // Each step shows the account looked at before, so a loop of parents ends within one turn.
    QString parent = parentCode;
    for (;;) {
        // With 1001 hidden below a visible 10, a call for 1001 shows its children and expands it,
        // then does the same for 10, which makes 1001 visible, and stops there.
        setChildren(parent, true);
        if (!select(parent))
            return;
        m_accounts->setValue(m_expand, true);
        if (flag(*m_accounts, m_visible))
            return;
        parent = m_accounts->value(m_parent).toString();
    }
}

void AccountTree::showAccount(const QString& code)
{
    if (select(code) && !flag(*m_accounts, m_visible))
        showAncestors(m_accounts->value(m_parent).toString());
}

void AccountTree::restoreExpansion(const Recordset& previous, std::int64_t fundId)
{
    const RecordsetPtr expanded = previous.clone(true);
    expanded->setFilter(u"B_Expand=True and L_Level >= 1 and l_leaf=0 and l_fundid="_s +
                        QString::number(fundId));
    const int previousCode = expanded->requireField(u"vc_code");

    QStringList restored;  // in the previous rows' order
    QSet<QString> waiting; // restored, children not shown yet
    for (expanded->moveFirst(); !expanded->eof(); expanded->moveNext()) {
        const QString code = expanded->value(previousCode).toString();
        if (!waiting.contains(code) && select(code)) {
            // This pass only marks. The marks must all be in place before the next loop, because
            // setChildren names a child only when its B_Expand is set.
            m_accounts->setValue(m_expand, true);
            restored << code;
            waiting.insert(code);
        }
    }
    // A restored account shows its children once it is visible; a restored child then is, and
    // goes on at once, so the order of the previous rows does not matter.
    for (const QString& code : restored) {
        // If 100101 comes before its parent 1001 and is still hidden, it is passed over here, then
        // reached from 1001 once that account shows its children.
        if (!waiting.contains(code) || !isVisible(code))
            continue;
        waiting.remove(code);
        QStringList pending{code};
        while (!pending.isEmpty()) {
            for (const QString& child : setChildren(pending.takeLast(), true)) {
                // remove answers true only for a restored account not yet handled, which keeps the
                // walk to restored accounts and ends it on a loop.
                if (waiting.remove(child))
                    pending << child;
            }
        }
    }
}

bool AccountTree::isVisible(const QString& code) const
{
    return select(code) && flag(*m_accounts, m_visible);
}

bool AccountTree::isExpanded(const QString& code) const
{
    return select(code) && flag(*m_accounts, m_expand);
}
