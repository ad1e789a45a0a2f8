#include "account_settings/AccountTree.h"

#include "account_settings/FilterLiteral.h"

#include <QSet>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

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

void AccountTree::showLevels(int levels)
{
    const int deepestShown = std::max(levels, 1) - 1;
    Recordset& rows = *m_accounts;
    // Field by field: the levels first, then each flag of every row at once. A NULL level, or one
    // that is no integer, ends the work there, the rows before it having their state.
    std::vector<std::uint8_t> expanded, visible;
    auto writeFlags = [&] {
        rows.setBooleans(m_expand, expanded);
        rows.setBooleans(m_visible, visible);
    };
    auto take = [&](int level) {
        expanded.push_back(level < deepestShown ? 1 : 0);
        visible.push_back(level <= deepestShown ? 1 : 0);
    };
    try {
        if (storageKindOf(rows.fieldDef(m_level).type) == StorageKind::Integer) {
            for (const std::optional<std::int64_t>& level : rows.integers(m_level))
                take(level ? Variant(*level).toInt() : Variant().toInt()); // as a field reads it
        } else {
            for (int position = 1; position <= rows.recordCount(); ++position)
                take(rows.valueAt(position, m_level).toInt());
        }
    } catch (...) {
        writeFlags();
        throw;
    }
    writeFlags();
}

void AccountTree::expandAll()
{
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
        children.setFilter(u"vc_parent="_s + filterLiteral(pending.takeLast()));
        for (; !children.eof(); children.moveNext()) {
            const bool inner = (children.isNull(m_leaf) ? 0 : children.value(m_leaf).toInt()) == 0;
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
        for (const QString& child : setChildren(parent, visible)) {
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
            m_accounts->setValue(m_expand, true);
            restored << code;
            waiting.insert(code);
        }
    }
    // A restored account shows its children once it is visible; a restored child then is, and
    // goes on at once, so the order of the previous rows does not matter.
    for (const QString& code : restored) {
        if (!waiting.contains(code) || !isVisible(code))
            continue;
        waiting.remove(code);
        QStringList pending{code};
        while (!pending.isEmpty()) {
            for (const QString& child : setChildren(pending.takeLast(), true)) {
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
