#pragma once

#include "account_settings/AccountTable.h"
#include "account_settings/AccountTree.h"
#include "account_settings/CopyReview.h"
#include "contract/PlugInContract.h"
#include "contract/WorkStatus.h"
#include "core/ScopedConnections.h"
#include "data/Recordset.h"
#include "list_frame/Base_ListFrame.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TADODataSet;
class TPageControl;
class TTabSheet;

// The account-settings frame that SHOW_ZEPLO_PLUS_LIST creates in a control of its creator. It
// holds no account set of its own: each refresh asks the creator's context callback which
// account set to show and what the operator may do, then loads the verified and the unverified
// table from the host into datasets of its own and shows each as a tree inside the grid of an
// embedded list frame.
//
// Layout (758 x 453): the frame's own grid is hidden; pagecontrol1 fills the frame with the tabs
// "已复核" (CrashAccountItems_yfh over FDataSet_yfh) and "未复核" (CrashAccountItems_wfh over
// FDataSet_wfh); ImageList_PortType holds the four tree glyphs. The frame owns all of them.
//
// Tree model of a table's dataset: the host's columns plus B_Expand, B_Visible, XZTMP, XSTMP and
// B_DiffView (what the changes-only view shows);
// rows in VC_CODE order, the grid showing those with B_Visible true. The tree's state and its
// operations are AccountTree's, written behind the dataset, whose filter is then set once; the
// account cell's parts are placed by AccountCellGeometry, for drawing and clicking alike.
// Expanding and collapsing change flags in memory only; nothing is sent to the host.
//
// Errors of the host's XML class, of value conversions and of recordset operations end a refresh
// and go on to the caller, after the datasets' control updates have been resumed.
//
// For its creator's presentation (IWorkStatus) it tells the account set and rights of the last
// context, the current tab's rows and accounts, how many accounts differ between the copies and
// when the latest load ended; the listener hears of loads, tab changes and re-filtered grids.
class TFramZEPLO_PLUS_List : public TBaseListFrame, public IWorkStatus {
    Q_OBJECT
    Q_INTERFACES(IWorkStatus)
public:
    explicit TFramZEPLO_PLUS_List(QObject* AOwner);
    ~TFramZEPLO_PLUS_List() override;

    // --- Components of the layout, owned by the frame.
    TPageControl* pagecontrol1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TBaseListFrame* CrashAccountItems_yfh = nullptr;
    TBaseListFrame* CrashAccountItems_wfh = nullptr;
    TADODataSet* FDataSet_yfh = nullptr;
    TADODataSet* FDataSet_wfh = nullptr;
    TImageList* ImageList_PortType = nullptr;

    // The last context received: empty and 0 until the first callback that answered true.
    const QString& FundID() const { return FFundID; }
    std::int32_t Grant() const { return FGrant; }
    std::int32_t Verify() const { return FVerify; }
    // What the main window reads: the last difference check that returned a row, and the
    // pending edits at the last CheckPendingEdit (EditorID counts only while PendingEdit).
    bool NoDifference() const { return FNoDifference; }
    bool PendingEdit() const { return FPendingEdit; }
    std::int32_t EditorID() const { return FEditorID; }
    bool Loaded(TAccountTable table) const;

    TBaseListFrame* ItemsFrame(TAccountTable table) const;
    TADODataSet* DataSetOf(TAccountTable table) const;
    // Every account of the table as last loaded, whatever the tree shows (a read-only clone
    // without a filter); nullptr while the table holds no recordset.
    const Recordset* AllRows(TAccountTable table) const;

    // The frame's own OnRefresh; the dataset is neither read nor changed. A false answer of the
    // callback (or no callback) ends it with nothing changed. The context is read from the root
    // element in the order FundID, iGrant, Verify: a value that is no integer raises
    // EVariantError, and the values read before it stay stored. Then reloads the verified table,
    // the unverified table, and asks for pending edits.
    void RefreshAll(TDataSet*& ADataSet);
    // OnRefresh of the embedded frames: reload the table, keeping its current account in view.
    void CrashAccountItems_yfhRefresh(TDataSet*& ADataSet);
    void CrashAccountItems_wfhRefresh(TDataSet*& ADataSet);

    // Fetches the table and rebuilds its dataset; then asks whether the two tables differ.
    // Nothing at all happens while FundID is empty. A failed list call keeps what the dataset
    // showed; a call that yields no recordset leaves the dataset closed. CurrentCode (Null or a
    // code) is made visible when the new table holds it; a later load of the same account set
    // carries the expansion over (AccountTree::restoreExpansion, which leaves an account under a
    // collapsed ancestor hidden).
    void LoadAccounts(TAccountTable table, const Variant& CurrentCode);
    // Shows the children of the account ParentCode and expands it, then does the same for its
    // parent, up to the first ancestor already visible (AccountTree::showAncestors). Writes behind
    // the dataset, whose filter and view stay as they were: the caller sets the filter again to
    // show the change.
    void ExpandAncestors(TAccountTable table, const QString& ParentCode);
    // Re-reads who holds pending edits of the unverified table; true when the current operator
    // may change it (nobody holds edits, or the operator's own). A vc_llr that is no integer
    // raises EVariantError with PendingEdit left false.
    bool CheckPendingEdit();

    // Expands (true) or collapses (false) the table's current account; the current record
    // number and the filter stay as they were.
    void SetNodeExpanded(TAccountTable table, bool Value);
    // Shows or hides the children of the account Code and, below children that are expanded,
    // their descendants (AccountTree::setChildrenVisible). Writes behind the dataset, whose filter
    // and view stay as they were: the caller sets the filter again to show the change.
    void SetChildrenVisible(TAccountTable table, const QString& Code, bool Value);

    // --- Reviewing the pending changes. The actions are the frame's, so that a window hosting
    // the frame can bind them to its toolbar; each embedded grid's popup menu offers them.
    // The differences between the two copies found when a table was last loaded (CopyReview,
    // made once per load, also marks them and walks from one to the next).
    const std::vector<CopyComparison::Difference>& Differences() const { return m_review.differences(); }
    // "查看变更": the review of the pending changes (TFrmReviewChanges), shown modally.
    TAction* acReviewChanges = nullptr;
    // "报表预览": what the report takes from either copy (TFrmReportPreview), shown modally.
    TAction* acReportPreview = nullptr;
    // "只看差异", checked while on: both tabs show only the accounts that differ and their
    // ancestors, as a tree; switching off shows the tree with the expansion it had. Reloads keep
    // the view. Expander boxes do nothing while it is on.
    TAction* acChangesOnly = nullptr;
    // "下一处差异" (F8) and "上一处差异" (Shift+F8): the next or previous differing account in code
    // order on the active tab, wrapping at the ends, shown and made current.
    TAction* acNextDifference = nullptr;
    TAction* acPriorDifference = nullptr;
    void ReviewChanges();
    void PreviewReport();
    bool ChangesOnly() const { return m_changesOnly; }
    void SetChangesOnly(bool value);
    void GoToDifference(bool forward);
    // The table of the active tab: the verified one on the first tab.
    TAccountTable ActiveTable() const;
    // Shows the table's tab and makes the account current, expanding its ancestors when it is
    // hidden in a collapsed branch (the search, the review and the walk over the differences go
    // there this way). False, with the current account unchanged, when the table lacks the code
    // or does not show it (the changes-only view shows only what differs). The dataset's filter
    // is cleared meanwhile and put back in every case, also when an error goes on to the caller.
    bool MakeAccountCurrent(TAccountTable table, const QString& code);
    // --- The whole tree at once (both grids' popup menus) and the keyboard.
    // Every account shown and expanded; only the top level shown; the tree opened down to the
    // given level of accounts (1 the top level, as AccountTree::showLevels). The current account
    // stays current while shown, else its nearest shown ancestor becomes current. One pass over
    // the table and one re-filter; nothing is sent to the host.
    void expandAll(TAccountTable table);
    void collapseAll(TAccountTable table);
    void expandToLevel(TAccountTable table, int levels);
    // The current account and every account below it expanded.
    void expandBranch(TAccountTable table);
    // The keys of a table's grid, ahead of the grid's own handling; a key acted on is set to 0.
    // In the account column Right expands the current account or moves to its first child, Left
    // collapses it or moves to its parent. Anywhere keypad + and - expand and collapse, keypad *
    // expands the whole branch, Home and End go to the first and the last shown row, Space on a
    // switch cell is a click on its box (the same rules and calls), and Ctrl+Tab or
    // Ctrl+PageDown (Ctrl+Shift+Tab or Ctrl+PageUp) go to the next (previous) tab.
    void treeKeyDown(TAccountTable table, int& key, Qt::KeyboardModifiers shift);

    // --- The search for an account by the beginning of its code ("科目") or by a part of its
    // name ("名称", ignoring letter case).
    // Opens the find dialog on the table of the active tab (the verified one on the first tab,
    // the unverified one otherwise); nothing happens while that table is closed or empty.
    // acFindAccount runs it: Ctrl+F with the focus in the frame, but not on a grid, whose Ctrl+F
    // stays the grid's own filter.
    void NacFindClick(QObject* Sender);
    // The find callback of a table, raised by the find dialog (Sender) at every press of its find
    // button: makes the first account in code order that the dialog's find text finds in the
    // selected scope, taken literally, the current row, showing it first when it is hidden in a
    // collapsed branch, and remembers the text and scope for FindNext. A blank text or one that
    // finds nothing changes nothing. The dataset's filter is cleared while the account is looked
    // up and put back in every case, also when an error goes on to the caller.
    void FindAccount(TAccountTable table, QObject* Sender);
    // acFindNext (F3): the next account in code order after the current one on the active tab
    // that the last search's text finds in its scope, wrapping at the end; nothing before a
    // search.
    void FindNext();
    TAction* acFindAccount = nullptr;
    TAction* acFindNext = nullptr;
    // --- IWorkStatus; accountSetCaption stays empty: the frame knows only the id.
    WorkStatus status() override;
    void setStatusListener(std::function<void()> listener) override;

    // --- Handlers bound in the layout.
    void CrashAccountItems_yfhDBGridEh1DrawColumnCell(QObject* Sender, const QRect& Rect, int DataCol,
                                                      TColumnEh* Column, TGridDrawState State);
    void CrashAccountItems_wfhDBGridEh1DrawColumnCell(QObject* Sender, const QRect& Rect, int DataCol,
                                                      TColumnEh* Column, TGridDrawState State);
    // A cell click, on a table with rows. First the expander: a click on the box of an account
    // with children expands or collapses it (the box is where it is drawn at the row's height).
    // Then, for an operator with the right to change (bit 1 of iGrant), the switch columns: a
    // click on "可用头寸" or "显示" of the current account sends the change that the account's XZ
    // and XS call for and reloads the table on success; a failure is shown under the caption of
    // the change and reloads nothing. The verified table takes changes only while verification
    // is off, each click on a switch followed by the verification call with "0" that makes the
    // unverified table equal to it again. The unverified table takes changes while nobody else
    // holds pending edits, asked of the host before each column's rule and once more at the end.
    // Refused clicks show nothing.
    void CrashAccountItems_yfhDBGridEh1CellClick(TColumnEh* Column);
    void CrashAccountItems_wfhDBGridEh1CellClick(TColumnEh* Column);
    // The frame's verify and reject actions: the list frame's handler of the same name, then
    // DoVerify or DoReject. Neither asks for confirmation; the frame's creator enables them.
    void acVerifyExecute(QObject* Sender);
    void acUndoExecute(QObject* Sender);

private:
    friend QWidget* ::SHOW_ZEPLO_PLUS_LIST(QWidget* AParent, std::int32_t AReserved,
                                           TContextCallback ACallback, std::intptr_t AUserData);

    void buildAccountLayout();
    void buildAccountSearch();
    // The codes of the table's accounts the last search finds, in code order.
    std::vector<QString> foundCodes(const TADODataSet& dataSet) const;
    // Lets the status listener hear of tab changes and of what the grids' data sources announce.
    void watchStatus();
    // After a load: compares the copies anew, counts and marks the differing accounts, notes the
    // time and tells the listener.
    void noteLoad();
    void notifyStatus() const;
    // Notes the table's components and vc_fhbz in its state and lays out its list frame.
    void setUpTable(TAccountTable table, TTabSheet* sheet, TBaseListFrame* frame, TADODataSet* dataSet,
                    const QString& flag);
    void refreshTable(TAccountTable table, TDataSet*& ADataSet);
    RecordsetPtr fetchAccounts(TAccountTable table, bool& fetched);
    void replaceData(TAccountTable table, RecordsetPtr accounts, const Variant& currentCode);
    void restoreExpansion(const Recordset& previous, const RecordsetPtr& accounts) const;
    void checkDifference();
    void drawCell(TAccountTable table, const QRect& rect, int dataCol, TColumnEh* column,
                  TGridDrawState state);
    void drawAccountCell(TAccountTable table, const QRect& rect, TGridDrawState state);
    bool differsFromOther(TAccountTable table) const;
    // The cell under the mouse at the grid's last mouse event, and its column's title.
    struct ClickedCell {
        QPoint mouse;
        TGridCoord cell;
        QString title;
    };
    ClickedCell clickedCell(TAccountTable table) const;
    void cellClick(TAccountTable table);
    // The current cell of the table's grid, as a click on its middle would find it.
    ClickedCell currentCell(TAccountTable table) const;
    void expandOrEnter(TAccountTable table);
    void collapseOrLeave(TAccountTable table);
    bool switchTab(int key, Qt::KeyboardModifiers modifiers);
    // Runs a change of the whole tree behind the dataset, then sets its filter once and keeps
    // the current account, or its nearest shown ancestor, current.
    void changeWholeTree(TAccountTable table, const std::function<void(AccountTree&)>& change);
    void addTreeMenuItems(TBaseListFrame* frame, TAccountTable table);
    // A load of another account set than the last one starts both grids at their first row.
    void showFirstRows();
    void clickExpander(TAccountTable table, const ClickedCell& clicked);
    void clickSwitches(TAccountTable table, const ClickedCell& clicked);
    // Whether a click may change the table now: the verified one while verification is off, the
    // unverified one as CheckPendingEdit answers.
    bool mayChange(TAccountTable table);
    // The verification call: "1" verifies, "0" rejects (and re-synchronises the unverified
    // table after a direct change of the verified one). A failure is shown.
    void callVerification(const QString& flag);
    // Verifies or rejects the pending edits, then reloads both tables (the verified one first
    // after verifying, the unverified one first after rejecting, also after a failure) and asks
    // for pending edits.
    void DoVerify();
    void DoReject();
    // What the frame holds once per table, indexed by the table: the layout's components of that
    // table (TabSheet1, CrashAccountItems_yfh and FDataSet_yfh for the verified one, the _wfh ones
    // and TabSheet2 for the unverified one), its vc_fhbz in business calls ("1", "0"), the loaded
    // flag (FLoaded_yfh, FLoaded_wfh) and what each load renews.
    struct TableState {
        TTabSheet* sheet = nullptr;
        TBaseListFrame* items = nullptr;
        TADODataSet* dataSet = nullptr;
        QString flag;
        bool loaded = false;
        // A read-only clone of the rows without a filter, for the difference marking: a lookup
        // there notifies no grid.
        RecordsetPtr allRows;
        // The account tree, made once per recordset so that a click pays for no set-up.
        std::weak_ptr<Recordset> treeRows;
        std::optional<AccountTree> tree;
    };
    TableState& stateOf(TAccountTable table) { return m_tables[static_cast<std::size_t>(table)]; }
    const TableState& stateOf(TAccountTable table) const { return m_tables[static_cast<std::size_t>(table)]; }
    // The table's account tree over the recordset its dataset holds; nullptr without one.
    AccountTree* treeOf(TAccountTable table);

    TContextCallback FContextCallback = nullptr;
    std::intptr_t FCallbackData = 0;
    QString FFundID;
    std::int32_t FGrant = 0;
    std::int32_t FVerify = 0;
    bool FNoDifference = false;
    bool FPendingEdit = false;
    std::int32_t FEditorID = 0;
    std::array<TableState, std::size(AccountTables)> m_tables;

    void buildReviewActions();
    // Marks in both tables what the changes-only view shows, from the last comparison: kept with
    // every load, so that switching the view on costs one re-filter of each table.
    void markDifferences();
    // Shows the marked accounts on both tabs.
    void applyChangesOnly();
    bool m_changesOnly = false;
    // The last search's text and scope, for FindNext.
    QString m_findText;
    QString m_findField;
    std::function<void()> m_statusListener;
    CopyReview m_review;
    QDateTime m_lastRefresh;
    // While RefreshAll loads both tables, their loads are noted once, after the second.
    bool m_refreshingAll = false;
    bool m_loadToNote = false;
    // Last, so that the children's signals stop reaching the frame before anything else of it goes.
    ScopedConnections m_statusConnections;
};
