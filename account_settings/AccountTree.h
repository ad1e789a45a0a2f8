#pragma once

#include "data/Recordset.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The tree state of one account table over the recordset that holds the
// table: which accounts are shown (B_Visible) and which are expanded (B_Expand), worked out from
// the host's columns vc_code, vc_parent, L_Level and L_Leaf. Field names are matched ignoring case;
// a missing one raises EDatabaseError naming it, at construction. Flags and L_Leaf are read as
// fields read them: a NULL flag is false, a NULL L_Leaf is 0.
//
// The state is the two columns and nothing else: a tree holds no data of its own, and a new one
// over the same rows goes on where another left off; the levels it keeps are read again once they
// or the set of rows change. B_Expand says that an account's children are
// meant to be shown; it keeps its value while the account is hidden, so that showing a branch again
// restores its inner expansion. An account has children when its L_Leaf is 0.
//
// Writing. Every operation writes the rows through writable clones of the tree's own, never
// through a dataset: the cursor, filter and sort of the given recordset and of every other view over the same
// rows stay as they are, and those views see the change once their filter is set again
// (Recordset.h). A caller that shows the table in a dataset sets the dataset's filter once after
// the operations it runs (TFramZEPLO_PLUS_List does). A read-only recordset raises EDatabaseError
// at the first write.
//
// Codes may hold quotes or any other character. An account is found by its exact code; its
// children are the rows whose vc_parent equals the code as the filter's criteria compare texts
// (ignoring case, FilterParser.h). Both lookups use the recordset's indexes, so every operation
// but those on the whole tree costs what the accounts it touches cost, not the size of the table;
// only a tree's first lookup by code lays out a list of every row once (4 bytes a row), and its
// first operation on the whole tree reads the levels (4 bytes a row), so keep a tree for as long
// as its rows rather than one per operation. Operations that go down the tree walk a
// list of the accounts reached, so a loop of parents in the data ends instead of going round.
class AccountTree {
public:
    // Over the rows of an open recordset that has the fields named above.
    explicit AccountTree(const Recordset& rows);

    // The initial state of a load by level: levels 0 and 1 shown and
    // expanded, level 2 shown and collapsed, any other level hidden and collapsed. A NULL level
    // raises EVariantError (rows before it have their state).
    void setInitialState();

    // The tree opened down to the `levels`-th level of accounts, counted from 1 for the top
    // (L_Level 0): those levels shown, all but the last of them expanded, deeper accounts hidden and
    // collapsed. One pass over the levels, whatever was expanded before; a NULL level raises
    // EVariantError as in setInitialState, which is showLevels(3). Levels below 1 count as 1.
    void showLevels(int levels);
    // Every account shown and expanded; only the top level shown, nothing expanded.
    void expandAll();
    void collapseAll() { showLevels(1); }
    // Expands the account and every account below it that has children, showing the whole
    // branch when the account is shown (a hidden one's branch shows once it does). Answers false and changes
    // nothing when no account has the code or it has no children.
    bool expandBranch(const QString& code);

    // The account itself when visible, else its nearest visible ancestor; empty when neither the
    // account nor any ancestor is shown (or no account has the code).
    QString nearestVisible(const QString& code) const;

    // Expands (true) or collapses (false) the account: sets its B_Expand and shows or hides its
    // children as setChildrenVisible does (the frame's SetNodeExpanded). Answers false and changes
    // nothing when no account has the code, the account has no children, or it already is so.
    bool setExpanded(const QString& code, bool expanded);

    // Shows (true) or hides (false) the children of the account and, below each child that is
    // expanded, its children in turn (the frame's SetChildrenVisible). So hiding hides every
    // descendant, and showing brings back the inner expansion; B_Expand never changes here.
    void setChildrenVisible(const QString& code, bool visible);

    // Shows the children of the account parentCode and expands it; when that account is itself
    // hidden, does the same for its parent, and so on up to the first ancestor already visible
    // or a code that matches no account (the frame's ExpandAncestors).
    void showAncestors(const QString& parentCode);

    // Makes an account visible by showing its ancestors (showAncestors with its vc_parent) when
    // it exists and is hidden (the account current before a reload). Nothing happens for a code that matches
    // no account or an account already visible.
    void showAccount(const QString& code);

    // Carries the expansion of a previous load of the same table over to these rows. The
    // previous rows that count satisfy "B_Expand=True and L_Level >= 1 and l_leaf=0
    // and l_fundid=" fundId: expanded accounts with children below the top level, of the account
    // set shown. Each such account that these rows hold is marked expanded, and its children are
    // shown once it is visible itself: from the start, or after a restored parent showed it,
    // whatever the order of the previous rows (the result is that of restoring in code order when
    // a child's code follows its parent's). A restored account under a collapsed ancestor stays
    // hidden, its branch too, and an account these rows lack shows nothing.
    // (Showing the children of every such account whatever its own visibility would bring an inner
    // account left expanded under a collapsed ancestor back with its children visible beneath the
    // collapsed one.)
    // `previous` is only read; its fields must include l_fundid as well.
    void restoreExpansion(const Recordset& previous, std::int64_t fundId);

    // The account's flags; false for a code that matches no account.
    bool isVisible(const QString& code) const;
    bool isExpanded(const QString& code) const;

private:
    // Moves m_accounts to the account with the code; false when no account has it.
    bool select(const QString& code) const;
    // The current row's flag, NULL as false.
    static bool flag(const Recordset& rows, int field);
    // Whether the current row of m_accounts has children (L_Leaf 0, NULL counting as 0).
    bool hasChildren() const;
    // The level of every row in the order of m_accounts, read again only once the levels or the
    // set of rows changed. A level that is no integer raises EVariantError, m_levels then holding
    // the levels before it.
    const std::vector<int>& rowLevels();
    // B_Expand and B_Visible of the first levels.size() rows of m_accounts from their levels.
    void setFlagsByLevel(std::span<const int> levels, int deepestShown);
    // Shows or hides the children of the account and answers the codes of those expanded.
    QStringList setChildren(const QString& code, bool visible);

    // Two writable clones: one never filtered, whose one view of every row lets an account be
    // found by its code through the index alone, and one filtered on one parent at a time.
    RecordsetPtr m_accounts;
    RecordsetPtr m_children;
    int m_code;
    int m_parent;
    int m_level;
    int m_leaf;
    int m_expand;
    int m_visible;
    // What rowLevels read, and the level field's generation then (none while not read whole).
    std::vector<int> m_levels;
    std::optional<std::uint64_t> m_levelsGeneration;
};
