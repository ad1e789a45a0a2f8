#pragma once

#include "Qeobjutils.h"
#include "grid/GridTypes.h"
#include "list_frame/ListFrameTypes.h"
#include "ui/TAction.h"
#include "ui/TFrame.h"

#include <QStringList>
#include <memory>
#include <vector>

class ListSelection;
class Recordset;
class TActionList;
class TColumnEh;
class TDataSet;
class TDataSource;
class TDBGridEh;
class TImageList;
class TMenuItem;
class TPopupMenu;

// A frame that shows one dataset in its grid and keeps the user on the same row across reloads.
//
// The owner supplies the dataset through OnRefresh, names the key field or fields in LookField,
// and calls RefreshData after every change it makes; the frame then reloads through OnRefresh and
// goes back to the node that was current. The frame never owns the dataset. It owns its
// components (the layout below), its key-field list and its painting scratch object.
//
// Layout (557 x 343, font "宋体" 13 pixels): DBGridEh1 fills the frame, read-only, over dsData,
// with PopupMenu1; ActionList1 holds the ten actions, ImageList their images.
//
// Exceptions of OnRefresh, of locating and of the key check end a refresh after the cursor and
// the dataset's control updates have been restored; they go on to the caller.
class TBaseListFrame : public TFrame {
    Q_OBJECT
public:
    explicit TBaseListFrame(QObject* AOwner, const QString& name = QString());
    ~TBaseListFrame() override;

    // --- Components of the layout, owned by the frame.
    TDBGridEh* DBGridEh1 = nullptr;
    TDataSource* dsData = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TActionList* ActionList1 = nullptr;
    TImageList* ImageList = nullptr;
    TAction* acAdd = nullptr;
    TAction* acOpen = nullptr;
    TAction* acEdit = nullptr;
    TAction* acDel = nullptr;
    TAction* acUndo = nullptr;
    TAction* acVerify = nullptr;
    TAction* acUnVerify = nullptr;
    TAction* acRefresh = nullptr;
    TAction* acFind = nullptr;
    TAction* acClose = nullptr;
    TMenuItem* NacOpen = nullptr;
    TMenuItem* NacVerify = nullptr;
    TMenuItem* Nac_Sep1 = nullptr;
    TMenuItem* NacAdd = nullptr;
    TMenuItem* NacEdit = nullptr;
    TMenuItem* NacDel = nullptr;
    TMenuItem* NacUndo = nullptr;
    TMenuItem* Nac_SepCheck = nullptr;
    TMenuItem* NacUnVerify = nullptr;
    TMenuItem* Nac_Sep2 = nullptr;
    TMenuItem* NacRefresh = nullptr;
    TMenuItem* NacFind = nullptr;

    // --- Published properties, in the order stored settings apply them.
    const QString& ID() const { return m_ID; } // the owner's; the frame never reads it
    void SetID(const QString& value) { m_ID = value; }
    // Sorting by a click on a column title; a reload keeps the dataset's sort while it is on.
    bool SortEnabled() const { return m_SortEnabled; }
    void SetSortEnabled(bool value);
    // Whether the find action has its execute handler; see SetFindEnabled.
    bool FindEnabled() const;
    bool ColVisibility() const { return m_ColVisibility; }
    bool MultiSelect() const { return m_MultiSelect; }
    bool MultiSelectEx() const { return m_MultiSelectEx; }
    void SetMultiSelectEx(bool value) { m_MultiSelectEx = value; }
    const TCanSelectEvent& OnCanSelect() const { return m_OnCanSelect; }
    void SetOnCanSelect(TCanSelectEvent handler) { m_OnCanSelect = std::move(handler); }
    const TMultiSelectAction& MultiSelectAction() const { return m_MultiSelectAction; }
    void SetMultiSelectAction(TMultiSelectAction handler) { m_MultiSelectAction = std::move(handler); }
    // The key field names joined by ";". Writing trims the text, turns "," and "|" into ";" and
    // drops separators at both ends; "a,b", "a|b" and ";a;b;" all give the key fields a and b.
    // A blank text leaves LookField empty (no ids are read then) and the key fields as they were.
    const QString& LookField() const { return m_LookField; }
    void SetLookField(const QString& value);
    const TRefreshEvent& OnRefresh() const { return m_OnRefresh; }
    void SetOnRefresh(TRefreshEvent handler) { m_OnRefresh = std::move(handler); }
    const TAddNodeEvent& OnAddNode() const { return m_OnAddNode; }
    void SetOnAddNode(TAddNodeEvent handler) { m_OnAddNode = std::move(handler); }
    const TEditNodeEvent& OnEditNode() const { return m_OnEditNode; }
    void SetOnEditNode(TEditNodeEvent handler) { m_OnEditNode = std::move(handler); }
    const TEditNodeEvent& OnDelNode() const { return m_OnDelNode; }
    void SetOnDelNode(TEditNodeEvent handler) { m_OnDelNode = std::move(handler); }
    const TEditNodeEvent& OnOpenNode() const { return m_OnOpenNode; }
    // Assigning a handler shows the view action and its separator and makes NacOpen the default
    // item; removing it hides nothing.
    void SetOnOpenNode(TEditNodeEvent handler);
    bool VerifyEnabled() const { return m_VerifyEnabled; }
    TVerifyModes VerifyModes() const { return m_VerifyModes; }
    const TEditNodeEvent& OnVerifyNode() const { return m_OnVerifyNode; }
    void SetOnVerifyNode(TEditNodeEvent handler) { m_OnVerifyNode = std::move(handler); }
    const TEditNodeEvent& OnUndoNode() const { return m_OnUndoNode; }
    void SetOnUndoNode(TEditNodeEvent handler) { m_OnUndoNode = std::move(handler); }
    const TEditNodeEvent& OnUnVerifyNode() const { return m_OnUnVerifyNode; }
    void SetOnUnVerifyNode(TEditNodeEvent handler) { m_OnUnVerifyNode = std::move(handler); }
    bool bShowSerialNO() const { return m_bShowSerialNO; }

    // --- Rows and reloads.
    // Reloads and stays on the node that was current.
    void RefreshData();
    // Reloads through OnRefresh and goes to NodeID or, for Null, to the node current before. A
    // node that is gone leaves the user on its record number (or the last row) when NodeID was
    // given; without OnRefresh nothing happens.
    virtual void RefreshNode(const Variant& NodeID);
    // The id of the current row; Null when the dataset is closed or empty, or LookField is empty.
    // Hidden key columns and decimals of more than four places are read exactly, from the
    // dataset's recordset.
    Variant GetCurrentNodeID() const;

    // Raising the frame also gives it the focus and puts its action lists first for the window's
    // shortcut keys.
    void SetZOrder(bool topMost) override;

    // --- Columns of the grid.
    // The first column whose field name equals FieldName, ignoring case; when there is none and
    // CreateIfMissing is set, a new last column for that field with a centred title.
    TColumnEh* FindColumn(const QString& FieldName, bool CreateIfMissing);
    // Applies a column layout text such as "Width=30;Title=序号;Index=0": items separated by ";"
    // (by "," when the text has no ";"), keys WIDTH, TITLE, ALIGN(MENT), WORDWRAP, CHECKBOX(S),
    // AUTOWIDTH and INDEX in any case. The whole text is upper-cased (a to z only), so Latin titles
    // come out in capitals. Bad numbers, unknown keys, items without a value and an INDEX outside
    // the columns change nothing; Booleans are numbers or true/false, anything else keeps the setting.
    void ApplyColumnSpec(TColumnEh* Column, const QString& Settings);

    // --- Column menu
    // With the service on, the grid's popup menu gets a "显示" submenu, under a separator, with one
    // item per column title, checked while the column is visible; a click hides or shows that
    // column, but never hides the last visible one. The menu's earlier popup handler keeps running
    // first; switching off gives it back and hides the submenu and its separator.
    void SetColVisibility(bool value);
    // The item at a path of captions joined by "|" (compared ignoring case and "&"), from the
    // menu's top level down; missing levels are appended, owned by the menu, when Create is set,
    // and otherwise give none. The item found gets OnClick as its click handler.
    TMenuItem* FindOrAddMenuItem(TPopupMenu* Menu, const QString& Path, bool Create, TNotifyEvent OnClick);
    // Runs the earlier popup handler, then brings the "显示" submenu up to date with the columns.
    void GridPopupMenuPopup(QObject* Sender);
    // Hides or shows the column of the item's tag in the grid the menu was opened on.
    void ColumnMenuItemClick(QObject* Sender);

    // --- Painting
    // Row numbers in a first, frozen column "序号" in the place of the row indicator. Switching it
    // on also stops title sorting, while SortEnabled keeps reading true: writing SortEnabled false
    // and true brings sorting back. Switching it off brings back neither.
    void SetbShowSerialNO(bool value);
    // Backgrounds from the host's shared settings block, read at every paint: highlighted rows
    // (the current row, or the selected ones with MultiSelect), even rows, other rows; the pending
    // font colour for rows whose "state" is not verified while VerifyEnabled is on. Without the
    // block, the grid's palette gives the colours.
    void DBGridEh1GetCellParams(QObject* Sender, TColumnEh* Column, QFont& AFont, QColor& AFontColor,
                                QColor& Background, TGridDrawState State);
    // Paints text cells (the row number in "_SerialNO") and check boxes; a "_Select" box of a row
    // that OnCanSelect refuses is empty and greyed.
    void DBGridEh1DrawColumnCell(QObject* Sender, const QRect& Rect, int DataCol, TColumnEh* Column,
                                 TGridDrawState State);

private:
    bool isPaintedRowHighlighted(TGridDrawState state) const;
    bool isPaintedCheckBoxEnabled(const TColumnEh& column) const;

public:
    // --- Multi-selection.
    // Switching on adds the check-box column _Select (after _SerialNO when shown, else first,
    // frozen), takes the grid's title clicks and mouse-downs and selects the current row;
    // switching off drops the selection, the column and those handlers. Either starts afresh.
    virtual void SetMultiSelect(bool value);
    // The selected node ids in the order they were selected; none while MultiSelect is off.
    const TVariantList* SelectedNodes() const;
    // Ticks the _Select box of a row whose id is selected.
    void SelectColumnGetCellParams(TColumnEh* Sender, bool EditMode, TColCellParamsEh& Params);
    // A click on the _Select title clears the selection or, when nothing is selected, selects
    // every row OnCanSelect allows.
    void GridTitleClick(TColumnEh* Column);
    // Raised after the grid made the clicked row current. On _Select (any button) or with Ctrl
    // the row is toggled; with Shift the rows from the anchor to it become the selection; a
    // plain click selects the row alone (toggles it with MultiSelectEx); other buttons only
    // forget the anchor. OnCanSelect may veto each row.
    void GridMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // --- Handlers bound in the layout.
    void acRefreshExecute(QObject* Sender);
    // Ctrl+C copies the shown text of the current cell (pick-list texts, not stored codes).
    void DBGridEh1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // Sorts by the clicked column's field and stays on the current node.
    void GridTitleBtnClick(QObject* Sender, int ACol, TColumnEh* Column);
    // Sorts the grid's ADO dataset by one field: ascending first, reversed by a further click on
    // the same field; the title markers follow. Does nothing for other or closed datasets. The name
    // is taken by value: sorting may rebuild a grid's default columns, and a column's name with them.
    void SortGridByField(TDBGridEh* grid, QString fieldName);

    // --- Actions and node events.
    // Which node an action is about. The current-row rule (view, edit): the first selected node
    // while MultiSelect is on and something is selected, otherwise the current node. The
    // selected-row rule (delete, verify, undo, cancel verification): with MultiSelect on the first
    // selected node, Null when nothing is selected; otherwise the current node.
    Variant currentRowNodeID() const;
    Variant selectedRowNodeID() const;
    // Gives the find action its handler acFindExecute (true) or takes it away (false); without
    // it acFindUpdate keeps the action disabled.
    void SetFindEnabled(bool value);
    // The execute handlers of the actions. Each hands its node to the owner's node event; a
    // missing event, or a rule that gives Null, does nothing. When the event answers true the
    // frame reloads and goes to that node (RefreshNode); add goes to the node its event left, or
    // stays on the current row. Errors of an event leave the list as it was and propagate.
    // A derived frame that runs more on one of these actions rebinds the action's OnExecute to
    // its own handler, which calls the frame's handler of the same name first.
    void acAddExecute(QObject* Sender);
    void acOpenExecute(QObject* Sender); // the event's answer is not used
    void acEditExecute(QObject* Sender);
    void acDelExecute(QObject* Sender);
    void acVerifyExecute(QObject* Sender);
    void acUndoExecute(QObject* Sender);
    void acUnVerifyExecute(QObject* Sender);
    // Closes the form the frame is in; nothing without one.
    void acCloseExecute(QObject* Sender);
    // View, edit and delete are enabled exactly when the dataset is open and not empty, the
    // action has an execute handler and not (MultiSelect is on and nothing is selected).
    void acSelectUpdate(QObject* Sender);
    // Find is enabled exactly when the dataset is open and not empty and it has its handler.
    void acFindUpdate(QObject* Sender);
    // A double click on a cell below the title row runs the popup menu's default item as a click
    // on it would: NacEdit falls back to acEdit, NacOpen to acOpen. As laid out that is view.
    void GridListDblClick(QObject* Sender);

    // --- Filtering.
    // The find action's handler (its presence is what FindEnabled reads): asks for up to ten
    // conditions on the visible data columns (TSelectForm) and, after OK, deletes every loaded
    // row that fails one from the dataset, under the host's wait window; the next reload brings
    // them back. A row of a column with a pick list passes when its stored value is one of the
    // keys MatchPickListKeys gives. Errors of the walk end it with the rows removed so far gone,
    // controls resumed and the wait window closed, and go on to the caller.
    void acFindExecute(QObject* Sender);
    // The keys of the column's pick-list entries whose text passes the condition against A, each
    // followed by ";" (FilterConditions.h); "" for a column index outside the grid's columns.
    static QString MatchPickListKeys(const TDBGridEh& grid, int columnIndex, const QString& A,
                                     const QString& code);

    // --- Verification.
    // Verification on adds the state, modifier and verifier columns (the state column first
    // after _Select with MultiSelect, else after _SerialNO with bShowSerialNO, else at 0), one
    // more frozen column, and shows acVerify and the actions of VerifyModes; off takes them away
    // again. It can be on only while VerifyModes is not empty. The user columns show the names
    // of the host dictionary "用户列表" (empty lists without the host).
    virtual void SetVerifyEnabled(bool Value);
    // Ignored while verification is off. The empty set switches verification off; otherwise
    // acUndo shows exactly for vmUndo and acUnVerify for vmUnVerify.
    virtual void SetVerifyModes(TVerifyModes Value);

protected:
    // The key values of the dataset's active record.
    Variant ReadNodeID(const TDataSet& dataSet) const;
    // The stored key values of the row at a position of the recordset's view.
    Variant ReadNodeID(const Recordset& recordset, int position) const;
    // The same for many rows: the key fields' columns (EDatabaseError for a missing one) found once.
    std::vector<int> keyColumnsOf(const Recordset& recordset) const;
    Variant ReadNodeID(const Recordset& recordset, const std::vector<int>& keyColumns, int position) const;
    // Whether keys must be read from the recordset: a hidden key column, or a decimal key of more
    // than four places (which the field would round). EDatabaseError for a key field the dataset
    // does not define.
    bool CheckRecordsetKeys() const;
    // Drops selected ids that the reload removed or that may no longer be selected.
    void PruneSelection();
    // The id of the dataset's active record: the row being painted while the grid paints,
    // otherwise the current row.
    Variant ActiveNodeID() const;

    const QStringList& KeyFields() const { return FKeyFields; }
    bool ReadsKeysFromRecordset() const { return FReadKeysFromRecordset; }

private:
    void buildLayout();

    // --- Multi-selection: the marks and their rules are ListSelection's; the frame reads the
    // clicked rows and walks the records.
    bool ownerAllows(const Variant& nodeID) const;
    // Appends the allowed ids of the records firstRecNo to lastRecNo (0: to the end), in the
    // dataset's order (select all: in the rows' own order under the filter).
    void selectRecords(int firstRecNo, int lastRecNo, bool inSortOrder);
    void selectRecordsOf(const Recordset& recordset, int firstRecNo, int lastRecNo, bool inSortOrder);
    void selectRecordsOf(TDataSet& dataSet, int firstRecNo, int lastRecNo);

    TDataSet* openDataSet() const;
    void returnTo(TDataSet& dataSet, const Variant& target, int fallbackRecNo);

    // --- Actions and node events.
    bool hasOpenRows() const;
    bool selectionEmpty() const;
    void editNode(const TEditNodeEvent& event, const Variant& NodeID);
    void runAsDefaultItem(TMenuItem* item, TAction* fallback);

    // --- Verification.
    int stateColumnIndex();
    void addVerifyColumns();
    void removeVerifyColumns();
    void showVerifyActions();

    QStringList FKeyFields;
    // FSelectedNodes and FAnchorRecNo, while MultiSelect is on.
    std::unique_ptr<ListSelection> m_selection;
    TNotifyEvent FOldOnPopup;
    std::unique_ptr<TColCellParamsEh> FCellParams;
    bool FReadKeysFromRecordset = false;

    QString m_ID;
    bool m_SortEnabled = false;
    bool m_ColVisibility = false;
    bool m_MultiSelect = false;
    bool m_MultiSelectEx = false;
    TCanSelectEvent m_OnCanSelect;
    TMultiSelectAction m_MultiSelectAction;
    QString m_LookField;
    TRefreshEvent m_OnRefresh;
    TAddNodeEvent m_OnAddNode;
    TEditNodeEvent m_OnEditNode;
    TEditNodeEvent m_OnDelNode;
    TEditNodeEvent m_OnOpenNode;
    bool m_VerifyEnabled = false;
    TVerifyModes m_VerifyModes{vmUnVerify};
    TEditNodeEvent m_OnVerifyNode;
    TEditNodeEvent m_OnUndoNode;
    TEditNodeEvent m_OnUnVerifyNode;
    bool m_bShowSerialNO = false;
};
