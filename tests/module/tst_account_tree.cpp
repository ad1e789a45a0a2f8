// The account tree on its own, over a small chart in a recordset: no frame, no dataset, no widget.
// Each case prints the visible rows before and after one operation, "code|-" for an expanded
// account with children, "code|+" for a collapsed one and the bare code for an account without.
#include "account_settings/AccountTree.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

// GoogleTest finds this overload by argument-dependent lookup when a comparison of lists fails. It
// has to stand in the global namespace, where the list type lives; inside the unnamed namespace
// below the lookup would miss it.
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(u", ").toStdString() << '}';
}

namespace {

// Stands ahead of Chart and FirstLoad because both copy it while they are initialised, and objects
// of one file are initialised in the order they are defined.
const QString Quoted = u"10020102'x"_s; // a code that would end a quoted literal

// One row of the chart. The fields are independent: nothing here derives level or leaf from
// parent, so a new entry must be consistent by hand. Levels count from 0 at the top, and leaf is 0
// for an account that has children.
struct Account {
    QString code;
    QString parent; // empty at the top: NULL
    int level;
    int leaf;
};

//   1001                      leaf
//   1002
//     100201
//       10020101              level 2 with children: collapsed after a first load
//         1002010101
//           100201010101      leaf
//         1002010102          leaf
//       10020102'x
//         10020102'x01        leaf
//     100202                  leaf
//   2001
//     200101                  leaf
const std::vector<Account> Chart = {
    {u"1001"_s, {}, 0, 1},
    {u"1002"_s, {}, 0, 0},
    {u"100201"_s, u"1002"_s, 1, 0},
    {u"10020101"_s, u"100201"_s, 2, 0},
    {u"1002010101"_s, u"10020101"_s, 3, 0},
    {u"100201010101"_s, u"1002010101"_s, 4, 1},
    {u"1002010102"_s, u"10020101"_s, 3, 1},
    {Quoted, u"100201"_s, 2, 0},
    {Quoted + u"01", Quoted, 3, 1},
    {u"100202"_s, u"1002"_s, 1, 1},
    {u"2001"_s, {}, 0, 0},
    {u"200101"_s, u"2001"_s, 1, 1},
};

// Written to every row by default. The restore case for another account set passes FundId + 1 to
// restoreExpansion, so 4 meets previous rows that hold 3.
constexpr int FundId = 3;

// Every column is made nullable: top accounts have no parent, and both flags stay NULL until a
// tree writes them.
FieldDef field(const QString& name, AdoType type, int size = 0)
{
    return nullableField(name, type, size);
}

// The rows as a load builds them: the host's columns, then B_Expand and B_Visible still NULL.
RecordsetPtr chart(const std::vector<Account>& accounts = Chart, int fundId = FundId)
{
    RecordsetPtr rs = Recordset::create();
    // The order of the columns fixes the positions 0 to 4 that setValues uses below. The case of
    // the names is mixed on purpose of the tests too: visibleRows asks for vc_code and gets this
    // column, so lookups must ignore case.
    rs->appendField(field(u"VC_CODE"_s, AdoType::VarWChar, 20));
    rs->appendField(field(u"vc_parent"_s, AdoType::VarWChar, 20));
    rs->appendField(field(u"L_Level"_s, AdoType::Integer));
    rs->appendField(field(u"L_Leaf"_s, AdoType::Integer));
    rs->appendField(field(u"l_fundid"_s, AdoType::Integer));
    rs->appendField(field(u"B_Expand"_s, AdoType::Boolean, 1));
    rs->appendField(field(u"B_Visible"_s, AdoType::Boolean, 1));
    rs->open();
    for (const Account& a : accounts) {
        rs->addNew();
        // Positions 5 and 6, the two flags, are left out and so remain NULL, which is the state
        // setInitialState has to start from.
        rs->setValues({{0, a.code},
                       {1, a.parent.isEmpty() ? Variant() : Variant(a.parent)},
                       {2, a.level},
                       {3, a.leaf},
                       {4, fundId}});
    }
    rs->moveFirst();
    return rs;
}

// Renders the state from the stored flags alone, without asking the tree, so an error in the
// tree's own queries cannot hide one in what it wrote. Rows come out in recordset order, not
// sorted by code.
QStringList visibleRows(const Recordset& rows)
{
    // Works on a read-only clone, so that the filter and the cursor moves below leave those of the
    // caller's recordset as they were.
    const RecordsetPtr view = rows.clone(true);
    // A NULL flag does not match, so a chart without a state prints as an empty list. That is why
    // the first case of InitialStateByLevel expects {} before its operation.
    view->setFilter(u"B_Visible=true"_s);
    const int code = view->requireField(u"vc_code");
    const int leaf = view->requireField(u"L_Leaf");
    const int expand = view->requireField(u"B_Expand");
    QStringList printed;
    for (view->moveFirst(); !view->eof(); view->moveNext()) {
        QString row = view->value(code).toString();
        // The mark depends on L_Leaf, not on whether child rows exist. An account with leaf 0
        // prints "+" or "-" even when its children are hidden.
        if (view->value(leaf).toInt() == 0)
            row += view->value(expand).toBool() ? u"|-"_s : u"|+"_s;
        printed << row;
    }
    return printed;
}

using Step = std::function<void(AccountTree&)>;

// This helper and those after it only wrap a call. Nothing runs until the step is given a tree, so
// the case tables can list operations before any rows exist.
Step initial()
{
    return [](AccountTree& tree) { tree.setInitialState(); };
}
Step expand(const QString& code)
{
    // The code is captured by copy, because the step runs long after the argument it was made from
    // has gone.
    return [code](AccountTree& tree) { tree.setExpanded(code, true); };
}
Step collapse(const QString& code)
{
    return [code](AccountTree& tree) { tree.setExpanded(code, false); };
}
// Differs from collapse and expand in that the account's own expanded flag stays as it was: hiding
// the children of 1002 still prints "1002|-".
Step childrenVisible(const QString& code, bool visible)
{
    return [code, visible](AccountTree& tree) { tree.setChildrenVisible(code, visible); };
}
// Takes the code of the parent to open, not of the account to be shown: ancestors(Quoted) expands
// Quoted itself and brings up its child.
Step ancestors(const QString& parentCode)
{
    return [parentCode](AccountTree& tree) { tree.showAncestors(parentCode); };
}
// Takes the account that is to become visible. For 100201010101 it leads to the same rows as
// ancestors of its parent 1002010101.
Step account(const QString& code)
{
    return [code](AccountTree& tree) { tree.showAccount(code); };
}

// A first load's rows after the steps.
RecordsetPtr loadedAfter(const std::vector<Step>& steps, const std::vector<Account>& accounts = Chart,
                         int fundId = FundId)
{
    RecordsetPtr rows = chart(accounts, fundId);
    // The tree ends with this function, but its state lives on in B_Expand and B_Visible. The
    // returned rows are therefore enough to act as a previous load for restoreExpansion, or as the
    // start for a new tree.
    AccountTree tree(*rows);
    tree.setInitialState();
    for (const Step& step : steps)
        step(tree);
    return rows;
}

// Follows from the levels in Chart: 0 and 1 are expanded, 2 is visible but collapsed, and deeper
// ones are hidden. Of the 12 accounts, the three below 10020101 and the one below Quoted drop out,
// which leaves 8.
const QStringList FirstLoad{u"1001"_s,      u"1002|-"_s, u"100201|-"_s, u"10020101|+"_s,
                            Quoted + u"|+", u"100202"_s, u"2001|-"_s,   u"200101"_s};

// One operation with the rows expected on both sides of it. The initial state is not implied: a
// case that needs it must list initial() in setup.
struct Case {
    const char* name;
    std::vector<Step> setup; // on a chart without a state
    Step operation;
    QStringList before;
    QStringList after;
};

void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // Each case gets a chart of its own, so no case depends on what an earlier one left
        // behind.
        const RecordsetPtr rows = chart();
        AccountTree tree(*rows);
        for (const Step& step : c.setup)
            step(tree);
        // Checking the rows before the operation as well keeps a wrong setup from being taken for
        // a wrong operation.
        EXPECT_EQ(visibleRows(*rows), c.before) << c.name << ", before";
        c.operation(tree);
        EXPECT_EQ(visibleRows(*rows), c.after) << c.name << ", after";
    }
}

TEST(AccountTree, InitialStateByLevel)
{
    // The third case starts with 10020101 expanded and 1002 collapsed. Reaching FirstLoad from
    // there shows that setInitialState overwrites both flags from the level and keeps nothing of
    // the earlier state.
    check({
        {"levels 0 and 1 expanded, level 2 collapsed, deeper hidden", {}, initial(), {}, FirstLoad},
        {"a second time changes nothing", {initial()}, initial(), FirstLoad, FirstLoad},
        {"falls back from an expanded state",
         {initial(), expand(u"10020101"_s), collapse(u"1002"_s)},
         initial(),
         {u"1001"_s, u"1002|+"_s, u"2001|-"_s, u"200101"_s},
         FirstLoad},
    });
}

// The initial state is written field by field; each row gets what its level read as a field
// reads it gives, whatever the type the host sends the levels in, and a level that reads as no
// integer stops the work there with the rows before it done.
TEST(AccountTree, InitialStateFromLevelsOfEveryForm)
{
    // Hides the Case of the enclosing namespace within this test, since these cases vary the
    // column type and the raw levels instead of the steps.
    struct Case {
        const char* name;
        AdoType type;
        std::vector<Variant> levels;
        QString flags; // B_Expand/B_Visible per row, "-" for NULL
        bool fails;
    };
    // In the flags the first letter is B_Expand and the second B_Visible, so level 1 gives TT,
    // level 2 FT and level 3 FF. With the levels 0, 3, NULL, 1 the first two rows become TT and
    // FF, the third throws, and the fourth stays "--" although its own level is readable.
    const std::vector<Case> cases = {
        {"integers", AdoType::Integer, {0, 1, 2, 3, 7}, u"TT TT FT FF FF"_s, false},
        {"small integers", AdoType::SmallInt, {2, 1, 0}, u"FT TT TT"_s, false},
        {"texts", AdoType::VarWChar, {u"1"_s, u"3"_s, u" 2"_s}, u"TT FF FT"_s, false},
        {"decimals", AdoType::Numeric, {Decimal(1), Decimal(2)}, u"TT FT"_s, false},
        {"a NULL level", AdoType::Integer, {0, 3, Variant(), 1}, u"TT FF -- --"_s, true},
        {"a level beyond 32 bits", AdoType::BigInt, {1, std::int64_t(1) << 40, 0}, u"TT -- --"_s, true},
        {"a text that is no number", AdoType::VarWChar, {u"2"_s, u"x"_s}, u"FT --"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordsetPtr rows = Recordset::create();
        rows->appendField(field(u"VC_CODE"_s, AdoType::VarWChar, 20));
        rows->appendField(field(u"vc_parent"_s, AdoType::VarWChar, 20));
        // Only a text column needs a size, and a numeric one a precision; the other types go by
        // their type alone.
        FieldDef level = field(u"L_Level"_s, c.type, c.type == AdoType::VarWChar ? 10 : 0);
        if (c.type == AdoType::Numeric)
            level.precision = 10;
        rows->appendField(level);
        rows->appendField(field(u"L_Leaf"_s, AdoType::Integer));
        rows->appendField(field(u"B_Expand"_s, AdoType::Boolean, 1));
        rows->appendField(field(u"B_Visible"_s, AdoType::Boolean, 1));
        rows->open();
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            rows->addNew();
            // Position 1, the parent, is skipped and stays NULL in every row: the flags must come
            // from the level, not from the place in the tree.
            rows->setValues({{0, QString::number(i)}, {2, c.levels[i]}, {3, 1}});
        }
        AccountTree tree(*rows);
        if (c.fails)
            EXPECT_THROW(tree.setInitialState(), EVariantError);
        else
            EXPECT_NO_THROW(tree.setInitialState());
        QStringList flags;
        // Row positions count from 1, unlike the field positions, which count from 0.
        for (int position = 1; position <= rows->recordCount(); ++position) {
            QString pair;
            // B_Expand and B_Visible are fields 4 and 5 here because this recordset has no
            // l_fundid column; in chart() they are 5 and 6.
            for (const int flag : {4, 5}) {
                const Variant value = rows->valueAt(position, flag);
                pair += value.isNull() ? u"-"_s : value.toBool() ? u"T"_s : u"F"_s;
            }
            flags << pair;
        }
        EXPECT_EQ(flags.join(u' '), c.flags);
    }
}

TEST(AccountTree, ExpandAndCollapse)
{
    // Collapsing changes the expanded flag of the named account and the visibility of those below
    // it, but not their expanded flags. So after 100201 is collapsed, 1002010101 is hidden yet
    // still expanded, and expanding 100201 again gives back exactly the rows from before. Leaves,
    // unknown codes and codes in another case are ignored without an error.
    check({
        {"expanding a level-2 account shows its children",
         {initial()},
         expand(u"10020101"_s),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|+"_s, u"1002010102"_s,
          Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"a code with a quote",
         {initial()},
         expand(Quoted),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|+"_s, Quoted + u"|-", Quoted + u"01", u"100202"_s,
          u"2001|-"_s, u"200101"_s}},
        {"collapsing hides every visible descendant",
         {initial(), expand(u"10020101"_s), expand(u"1002010101"_s)},
         collapse(u"100201"_s),
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|-"_s, u"100201010101"_s,
          u"1002010102"_s, Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s},
         {u"1001"_s, u"1002|-"_s, u"100201|+"_s, u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"expanding again restores the inner expansion",
         {initial(), expand(u"10020101"_s), expand(u"1002010101"_s), collapse(u"100201"_s)},
         expand(u"100201"_s),
         {u"1001"_s, u"1002|-"_s, u"100201|+"_s, u"100202"_s, u"2001|-"_s, u"200101"_s},
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|-"_s, u"100201010101"_s,
          u"1002010102"_s, Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"collapsing a top account",
         {initial()},
         collapse(u"1002"_s),
         FirstLoad,
         {u"1001"_s, u"1002|+"_s, u"2001|-"_s, u"200101"_s}},
        {"expanding an expanded account changes nothing",
         {initial()},
         expand(u"100201"_s),
         FirstLoad,
         FirstLoad},
        {"collapsing a collapsed account changes nothing",
         {initial()},
         collapse(u"10020101"_s),
         FirstLoad,
         FirstLoad},
        {"an account without children", {initial()}, expand(u"100202"_s), FirstLoad, FirstLoad},
        {"a code of no account", {initial()}, expand(u"1003"_s), FirstLoad, FirstLoad},
        {"a code that differs in case only", {initial()}, expand(u"10020102'X"_s), FirstLoad, FirstLoad},
    });
}

TEST(AccountTree, WholeTreeAndBranches)
{
    // All 12 accounts, with every account that has children expanded.
    const QStringList all{u"1001"_s,         u"1002|-"_s,       u"100201|-"_s,   u"10020101|-"_s,
                          u"1002010101|-"_s, u"100201010101"_s, u"1002010102"_s, Quoted + u"|-",
                          Quoted + u"01",    u"100202"_s,       u"2001|-"_s,     u"200101"_s};
    const QStringList top{u"1001"_s, u"1002|+"_s, u"2001|+"_s};
    // The argument counts levels from 1 while L_Level counts from 0. Accounts with a level below n
    // are visible and those below n - 1 are expanded: with n = 2, 1002 at level 0 is expanded,
    // 100201 at level 1 is collapsed, and 10020101 at level 2 is hidden.
    auto levels = [](int n) { return Step([n](AccountTree& tree) { tree.showLevels(n); }); };
    // expandBranch sets the expanded flags down to the leaves even when the account is hidden.
    // Under a collapsed 1002 nothing of it shows at first; expanding 1002 then reveals the whole
    // branch at once.
    auto branch = [](const QString& code) {
        return Step([code](AccountTree& tree) { tree.expandBranch(code); });
    };
    check({
        {"expand all", {initial()}, [](AccountTree& tree) { tree.expandAll(); }, FirstLoad, all},
        {"collapse all, whatever was open",
         {initial(), expand(u"10020101"_s)},
         [](AccountTree& tree) { tree.collapseAll(); },
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|+"_s, u"1002010102"_s,
          Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s},
         top},
        {"level 2",
         {initial()},
         levels(2),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"100201|+"_s, u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"level 3 is the first load's state",
         {initial(), expand(u"10020101"_s)},
         levels(3),
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|+"_s, u"1002010102"_s,
          Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s},
         FirstLoad},
        {"level 4 collapses the fourth level",
         {initial()},
         levels(4),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|+"_s, u"1002010102"_s,
          Quoted + u"|-", Quoted + u"01", u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"a level below 1 counts as 1", {initial()}, levels(0), FirstLoad, top},
        {"a hidden branch opens once its account shows",
         {initial(), collapse(u"1002"_s), branch(u"100201"_s)},
         expand(u"1002"_s),
         {u"1001"_s, u"1002|+"_s, u"2001|-"_s, u"200101"_s},
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|-"_s, u"100201010101"_s,
          u"1002010102"_s, Quoted + u"|-", Quoted + u"01", u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"a shown branch opens to its leaves, others stay",
         {initial()},
         branch(u"100201"_s),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|-"_s, u"100201010101"_s,
          u"1002010102"_s, Quoted + u"|-", Quoted + u"01", u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"a leaf has no branch", {initial()}, branch(u"100202"_s), FirstLoad, FirstLoad},
    });
}

// A tree kept for its rows reads their levels once; after a level changed or a row deleted behind
// it, or a level it could not read, it must open the tree as a tree made anew does.
TEST(AccountTree, AKeptTreeReadsTheLevelsAgainOnceTheRowsChange)
{
    const RecordsetPtr rows = chart();
    AccountTree kept(*rows);
    kept.setInitialState();
    // A second, writable view of the same rows. Changes made through it reach neither the kept
    // tree nor the cursor of rows directly, so the tree has to notice them by itself.
    const RecordsetPtr other = rows->clone(false);
    const int code = other->requireField(u"vc_code");
    const int level = other->requireField(u"L_Level");
    // Moves the shared view to the account and returns it, ready for a change. The account must
    // exist; 1002 can no longer be looked up once the second case has deleted it.
    auto at = [&](const QString& account) {
        other->setAbsolutePosition(other->find({code}, {account}, {}));
        return other;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool fails = false;
    };
    // The cases build on each other, on the same rows and the same kept tree, so their order
    // matters: the third leaves 2001 without a level, and the fourth gives it one again to show
    // that the failed read has not spoilt the tree.
    const std::vector<Case> cases = {
        {"a level changed", [&] { at(u"100202"_s)->setValue(level, 0); }},
        {"a row deleted", [&] { at(u"1002"_s)->deleteCurrent(); }},
        {"a level that is no number", [&] { at(u"2001"_s)->setValue(level, Variant()); }, true},
        {"the level read again", [&] { at(u"2001"_s)->setValue(level, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        if (c.fails) {
            EXPECT_THROW(kept.showLevels(2), EVariantError);
            continue;
        }
        kept.showLevels(2);
        // Taken before the new tree runs, because that tree writes its flags into the same rows
        // and would overwrite the result of the kept one.
        const QStringList shown = visibleRows(*rows);
        AccountTree(*rows).showLevels(2);
        EXPECT_EQ(shown, visibleRows(*rows));
    }
}

TEST(AccountTree, NearestVisibleAccount)
{
    // 100201 is collapsed but still visible itself, so it answers with its own code. From
    // 100201010101 the search climbs past the hidden 1002010101 and 10020101 to reach it. An
    // unknown code gives an empty string.
    const RecordsetPtr rows = loadedAfter({collapse(u"100201"_s)});
    const AccountTree tree(*rows);
    EXPECT_EQ(tree.nearestVisible(u"100201"_s), u"100201"_s);
    EXPECT_EQ(tree.nearestVisible(u"100201010101"_s), u"100201"_s);
    EXPECT_EQ(tree.nearestVisible(u"9999"_s), QString());
}

TEST(AccountTree, ExpandingAnswersWhetherItChangedAnything)
{
    const RecordsetPtr rows = chart();
    AccountTree tree(*rows);
    tree.setInitialState();
    // True means that the flag really changed, so repeating the same call answers false. A leaf
    // and an unknown code also answer false, as there is nothing to expand.
    EXPECT_TRUE(tree.setExpanded(u"10020101"_s, true));
    EXPECT_FALSE(tree.setExpanded(u"10020101"_s, true));
    EXPECT_TRUE(tree.isExpanded(u"10020101"_s));
    EXPECT_TRUE(tree.setExpanded(u"10020101"_s, false));
    EXPECT_FALSE(tree.isExpanded(u"10020101"_s));
    EXPECT_FALSE(tree.setExpanded(u"100202"_s, true));
    EXPECT_FALSE(tree.setExpanded(u"1003"_s, true));
    EXPECT_TRUE(tree.isVisible(u"1001"_s));
    EXPECT_FALSE(tree.isVisible(u"1002010101"_s));
    EXPECT_FALSE(tree.isVisible(u"1003"_s));
}

TEST(AccountTree, ChildrenVisible)
{
    // Showing children is the one operation here that leaves an account marked "+" with its
    // children visible, as 10020101 is in the second case. Below the named account the flags
    // decide: in the third case 10020101 is collapsed and keeps its children hidden, while Quoted
    // is expanded and shows its child.
    check({
        {"hiding the children of a top account hides its branch, flags kept",
         {initial()},
         childrenVisible(u"1002"_s, false),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"2001|-"_s, u"200101"_s}},
        {"showing the children of a collapsed account leaves it collapsed",
         {initial()},
         childrenVisible(u"10020101"_s, true),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|+"_s, u"1002010101|+"_s, u"1002010102"_s,
          Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"showing goes on below expanded children only",
         {initial(), expand(Quoted), childrenVisible(u"100201"_s, false)},
         childrenVisible(u"100201"_s, true),
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"100202"_s, u"2001|-"_s, u"200101"_s},
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|+"_s, Quoted + u"|-", Quoted + u"01", u"100202"_s,
          u"2001|-"_s, u"200101"_s}},
        {"an account without children", {initial()}, childrenVisible(u"1001"_s, false), FirstLoad, FirstLoad},
    });
}

// FirstLoad with 10020101 and 1002010101 expanded, which is the least that makes 100201010101
// visible. Quoted, beside that path, stays collapsed.
const QStringList DeepAccountShown{u"1001"_s,         u"1002|-"_s,       u"100201|-"_s,   u"10020101|-"_s,
                                   u"1002010101|-"_s, u"100201010101"_s, u"1002010102"_s, Quoted + u"|+",
                                   u"100202"_s,       u"2001|-"_s,       u"200101"_s};

TEST(AccountTree, ShowingAncestors)
{
    // In the first case 1002010101 is expanded although hidden, then its parent 10020101, which is
    // visible and ends the climb. The end of the climb is included: in the last case the visible
    // 1002 is collapsed, and without expanding it too the account would stay hidden.
    check({
        {"up to the first visible ancestor",
         {initial()},
         ancestors(u"1002010101"_s),
         FirstLoad,
         DeepAccountShown},
        {"a visible parent",
         {initial()},
         ancestors(Quoted),
         FirstLoad,
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|+"_s, Quoted + u"|-", Quoted + u"01", u"100202"_s,
          u"2001|-"_s, u"200101"_s}},
        {"a code of no account", {initial()}, ancestors(u"1003"_s), FirstLoad, FirstLoad},
        {"a hidden account is shown through its parent",
         {initial()},
         account(u"100201010101"_s),
         FirstLoad,
         DeepAccountShown},
        {"a visible account changes nothing", {initial()}, account(u"100202"_s), FirstLoad, FirstLoad},
        {"a hidden account under a collapsed branch",
         {initial(), expand(u"10020101"_s), collapse(u"1002"_s)},
         account(u"1002010102"_s),
         {u"1001"_s, u"1002|+"_s, u"2001|-"_s, u"200101"_s},
         // 1002 shows its children again; 100201 below it was expanded all along.
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|+"_s, u"1002010102"_s,
          Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s}},
    });
}

TEST(AccountTree, RestoringThePreviousExpansion)
{
    // Members with a default may be left out at the end of a case; one that sets a later member
    // has to spell out those before it, hence the bare {} and FundId entries below.
    struct RestoreCase {
        const char* name;
        RecordsetPtr previous;
        QStringList after;
        std::vector<Step> before = {}; // on the new rows, after their initial state
        std::vector<Step> then = {};   // after the restoration
        int fundId = FundId;
        std::vector<Account> accounts = Chart; // of the new rows
    };
    // Listing children ahead of their parents in the previous rows checks that the restoration
    // does not rely on parents coming first.
    const std::vector<Account> reversed(Chart.rbegin(), Chart.rend());
    std::vector<Account> without10020101 = Chart;
    // Removes only the account itself. Its children stay in the new rows with a parent code that
    // matches no row, and must remain hidden.
    std::erase_if(without10020101, [](const Account& a) { return a.code == u"10020101"; });
    // The restoration adds expansion and never takes it away: 100201 and 2001, collapsed in the
    // previous rows, keep the expanded state the first load gave them.
    const std::vector<RestoreCase> cases{
        {"expanded accounts below the top come back, with their children",
         loadedAfter({expand(u"10020101"_s), expand(Quoted), collapse(u"1002010101"_s)}),
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, u"10020101|-"_s, u"1002010101|+"_s, u"1002010102"_s,
          Quoted + u"|-", Quoted + u"01", u"100202"_s, u"2001|-"_s, u"200101"_s}},
        {"accounts of levels 0 and 1 come back expanded whatever they were",
         loadedAfter({collapse(u"100201"_s), collapse(u"2001"_s)}), FirstLoad},
        // Restoring every expanded flag regardless showed 100201010101 beneath the collapsed 10020101, as
        // 1002010101 kept its expanded flag. The branch stays hidden, the flag kept.
        {"an expanded account under a collapsed ancestor stays hidden",
         loadedAfter({expand(u"10020101"_s), expand(u"1002010101"_s), collapse(u"10020101"_s)}), FirstLoad},
        {"and comes back with its children when the ancestor is expanded",
         loadedAfter({expand(u"10020101"_s), expand(u"1002010101"_s), collapse(u"10020101"_s)}),
         DeepAccountShown,
         {},
         {expand(u"10020101"_s)}},
        {"a child listed before its parent",
         loadedAfter({expand(u"10020101"_s), expand(u"1002010101"_s)}, reversed), DeepAccountShown},
        {"after the current account was shown",
         loadedAfter({expand(u"10020101"_s), expand(u"1002010101"_s), collapse(u"10020101"_s)}),
         DeepAccountShown,
         {account(u"1002010102"_s)}},
        {"another account set restores nothing",
         loadedAfter({expand(u"10020101"_s), expand(Quoted)}),
         FirstLoad,
         {},
         {},
         FundId + 1},
        {"an account the new rows lack shows none of its former children",
         loadedAfter({expand(u"10020101"_s)}),
         {u"1001"_s, u"1002|-"_s, u"100201|-"_s, Quoted + u"|+", u"100202"_s, u"2001|-"_s, u"200101"_s},
         {},
         {},
         FundId,
         without10020101},
    };
    for (const RestoreCase& c : cases) {
        const RecordsetPtr rows = chart(c.accounts);
        AccountTree tree(*rows);
        tree.setInitialState();
        for (const Step& step : c.before)
            step(tree);
        // Needs the initial state to be set first, as it builds on it. What shows is judged by the
        // new rows: if 10020101 was collapsed before but a step has since opened it, the restored
        // flag of 1002010101 shows its child as well.
        tree.restoreExpansion(*c.previous, c.fundId);
        for (const Step& step : c.then)
            step(tree);
        EXPECT_EQ(visibleRows(*rows), c.after) << c.name;
    }
}

TEST(AccountTree, ALoopOfParentsEnds)
{
    // Each account is the parent of another, so there is no top. All have level 3, so the initial
    // state hides all of them and a climb meets no visible ancestor to stop at.
    const std::vector<Account> loop{{u"A"_s, u"B"_s, 3, 0}, {u"B"_s, u"C"_s, 3, 0}, {u"C"_s, u"A"_s, 3, 0}};
    const RecordsetPtr rows = chart(loop);
    AccountTree tree(*rows);
    tree.setInitialState();
    tree.showAncestors(u"A"_s);
    EXPECT_EQ(visibleRows(*rows), (QStringList{u"A|-"_s, u"B|-"_s, u"C|-"_s}));
    // The children of A are C, then B, then A again, so the account itself is hidden along with
    // its branch. Its expanded flag does not bring it back.
    tree.setChildrenVisible(u"A"_s, false);
    EXPECT_EQ(visibleRows(*rows), QStringList{});
    // The previous rows are a temporary that lives until the call has returned. All three accounts
    // were expanded in them, yet with none visible in the new rows, nothing is shown.
    tree.restoreExpansion(*loadedAfter({ancestors(u"A"_s)}, loop), FundId);
    EXPECT_EQ(visibleRows(*rows), QStringList{});
}

TEST(AccountTree, WritesBehindOtherViews)
{
    const RecordsetPtr rows = chart();
    // Set while both flags are still NULL, so the view starts out empty and stays so until the
    // filter is set again.
    rows->setFilter(u"B_Visible=true"_s);
    AccountTree tree(*rows);
    tree.setInitialState();
    EXPECT_EQ(rows->recordCount(), 0) << "a view sees a change once its filter is set again";
    rows->setFilter(u"B_Visible=true"_s);
    // An arbitrary place other than the first, so that a tree moving the caller's cursor would be
    // noticed.
    rows->setAbsolutePosition(3);
    tree.setExpanded(u"10020101"_s, true);
    EXPECT_EQ(rows->absolutePosition(), 3);
    EXPECT_EQ(rows->filter(), u"B_Visible=true"_s);
    // Expanding 10020101 makes two more accounts visible, 10 in all, but this view still counts
    // the 8 that matched when its filter was last set.
    EXPECT_EQ(rows->recordCount(), int(FirstLoad.size()));
}

TEST(AccountTree, MissingFieldsAndReadOnlyRows)
{
    RecordsetPtr bare = Recordset::create();
    bare->appendField(field(u"vc_code"_s, AdoType::VarWChar, 20));
    bare->open();
    // Written out instead of EXPECT_THROW because the message is checked too: the constructor
    // itself must fail and name the field that is absent.
    try {
        AccountTree tree(*bare);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& error) {
        EXPECT_TRUE(error.message().contains(u"vc_parent"_s)) << error.message().toStdString();
    }
    const RecordsetPtr readOnly = chart()->clone(true);
    // Construction over read-only rows has to succeed, since an exception here would fail the
    // test; the error is due at the first write.
    AccountTree tree(*readOnly);
    EXPECT_THROW(tree.setInitialState(), EDatabaseError);
}

} // namespace
