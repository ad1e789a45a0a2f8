// The whole tree at once: expanding and collapsing every account, opening it down to a level,
// expanding a branch, and the menu items of both grids that run them.
#include "account_settings/AccountView.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "data/DataSetScopes.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "ui/TMenuItem.h"
#include "ui/TPopupMenu.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int MenuLevels = 5;

// A null handler leaves the item without an action of its own, as for the separator and the head
// of the level submenu.
TMenuItem* addMenuItem(TMenuItem* parent, const QString& name, const QString& caption, TNotifyEvent onClick)
{
    auto* item = new TMenuItem(parent, name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

} // namespace

void TFramZEPLO_PLUS_List::changeWholeTree(TAccountTable table,
                                           const std::function<void(AccountTree&)>& change)
{
    TADODataSet* dataSet = DataSetOf(table);
    if (!hasRows(dataSet))
        return;
    // treeOf answers null when the dataset has no recordset, so the test for rows has to come
    // before this dereference.
    AccountTree& tree = *treeOf(table);
    // Read before the change, since the row may be gone from the view afterwards.
    const QString current = dataSet->FieldByName(u"vc_code")->AsString();
    const DisableControlsScope suspended(dataSet);
    ViewRestoreScope view(*dataSet);
    change(tree);
    // The tree writes behind the dataset, so the view has to be restored before Locate can search
    // the rows now shown.
    view.restore();
    // The changes-only view may still show an account that the tree now hides.
    if (dataSet->Locate(u"vc_code"_s, current, {}))
        return;
    // After a collapse of everything, an account at level 2 is hidden and the cursor goes to its
    // ancestor at the top level.
    const QString shown = tree.nearestVisible(current);
    if (!shown.isEmpty())
        dataSet->Locate(u"vc_code"_s, shown, {});
}

void TFramZEPLO_PLUS_List::expandAll(TAccountTable table)
{
    changeWholeTree(table, [](AccountTree& tree) { tree.expandAll(); });
}

void TFramZEPLO_PLUS_List::collapseAll(TAccountTable table)
{
    changeWholeTree(table, [](AccountTree& tree) { tree.collapseAll(); });
}

void TFramZEPLO_PLUS_List::expandToLevel(TAccountTable table, int levels)
{
    changeWholeTree(table, [levels](AccountTree& tree) { tree.showLevels(levels); });
}

void TFramZEPLO_PLUS_List::expandBranch(TAccountTable table)
{
    TADODataSet* dataSet = DataSetOf(table);
    if (!hasRows(dataSet))
        return;
    const int shownBefore = dataSet->RecordCount();
    const QString current = dataSet->FieldByName(u"vc_code")->AsString();
    // The code can be captured by reference because changeWholeTree runs the function before it
    // returns.
    changeWholeTree(table, [&current](AccountTree& tree) { tree.expandBranch(current); });
    // The growth in rows is the size of what appeared: from 20 to 26 rows with the cursor on
    // record 4, records 4 to 10 are asked into view.
    if (dataSet->RecordCount() > shownBefore)
        ItemsFrame(table)->DBGridEh1->scrollRecordsIntoView(
            dataSet->RecNo(), dataSet->RecNo() + dataSet->RecordCount() - shownBefore);
}

void TFramZEPLO_PLUS_List::addTreeMenuItems(TBaseListFrame* frame, TAccountTable table)
{
    TMenuItem* items = frame->PopupMenu1->Items();
    addMenuItem(items, u"NacTreeSep"_s, u"-"_s, nullptr);
    addMenuItem(items, u"NacExpandAll"_s, u"全部展开"_s, [this, table](QObject*) { expandAll(table); });
    addMenuItem(items, u"NacCollapseAll"_s, u"全部折叠"_s, [this, table](QObject*) { collapseAll(table); });
    TMenuItem* toLevel = addMenuItem(items, u"NacExpandToLevel"_s, u"展开到"_s, nullptr);
    // The level is captured by value, so each item keeps its own number after the loop variable is
    // gone.
    for (int level = 1; level <= MenuLevels; ++level)
        addMenuItem(toLevel, u"NacLevel%1"_s.arg(level), u"第%1级科目"_s.arg(level),
                    [this, table, level](QObject*) { expandToLevel(table, level); });
}
