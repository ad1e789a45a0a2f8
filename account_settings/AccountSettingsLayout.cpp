/*
 * Builds the account frame's controls: two tabs, each with its own list frame and dataset, one for
 * the verified copy of the accounts and one for the unverified. buildAccountLayout creates the
 * parts and hands each set to setUpTable, which records it in that table's TableState and
 * configures the grid. Loading, cell clicks, search and status later reach the tabs through that
 * state, so it has to be filled before any of them runs.
 */
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "account_settings/TreeGlyphs.h"
#include "data/TADODataSet.h"
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"
#include "ui/TAction.h"
#include "ui/TImageList.h"
#include "ui/TMenuItem.h"
#include "ui/TPageControl.h"

using namespace Qt::StringLiterals;

namespace {

struct ColumnLayout {
    QString field;
    QString title;
    bool titleCentred;
    bool checkboxes;
    bool visible;
    int width; // 0: the grid's default
};

// XZ and XS hold the host's values and stay hidden; XZTMP and XSTMP are their Boolean working
// forms, shown as checkboxes. clickSwitches tells the columns apart by title, so a title changed
// here must change there too. XS and XSTMP share one title, but only XSTMP is visible.
const ColumnLayout AccountColumns[] = {
    {u"VC_CODE"_s, u"科目"_s, true, false, true, 447}, {u"XZ"_s, u"xz"_s, false, false, false, 0},
    {u"XZTMP"_s, u"可用头寸"_s, true, true, true, 66}, {u"XS"_s, u"显示"_s, false, false, false, 0},
    {u"XSTMP"_s, u"显示"_s, true, true, true, 0},
};

} // namespace

void TFramZEPLO_PLUS_List::buildAccountLayout()
{
    SetBounds(0, 0, 758, 453);
    DBGridEh1->hide();
    setAlign(DBGridEh1, alNone);
    NacAdd->SetVisible(false);
    NacEdit->SetVisible(false);
    NacDel->SetVisible(false);
    acUndo->SetCaption(u"拒绝复核"_s);
    acVerify->OnExecute = [this](QObject* sender) { acVerifyExecute(sender); };
    acUndo->OnExecute = [this](QObject* sender) { acUndoExecute(sender); };
    acFind->SetEnabled(false);
    acFind->SetVisible(false);

    ImageList_PortType = new TImageList(this, u"ImageList_PortType"_s, 20, 20);
    addTreeGlyphs(*ImageList_PortType);

    FDataSet_yfh = new TADODataSet(this);
    FDataSet_yfh->setObjectName(u"FDataSet_yfh"_s);
    FDataSet_wfh = new TADODataSet(this);
    FDataSet_wfh->setObjectName(u"FDataSet_wfh"_s);

    pagecontrol1 = new TPageControl(this, u"pagecontrol1"_s);
    setAlign(pagecontrol1, alClient);
    TabSheet1 = new TTabSheet(pagecontrol1, u"TabSheet1"_s);
    TabSheet1->SetCaption(u"已复核"_s);
    TabSheet2 = new TTabSheet(pagecontrol1, u"TabSheet2"_s);
    TabSheet2->SetCaption(u"未复核"_s);
    pagecontrol1->SetActivePageIndex(0);

    CrashAccountItems_yfh = new TBaseListFrame(this, u"CrashAccountItems_yfh"_s);
    // The flag goes out as vc_fhbz in this table's requests: "1" for the verified copy, "0" for
    // the unverified one.
    setUpTable(TAccountTable::Verified, TabSheet1, CrashAccountItems_yfh, FDataSet_yfh, u"1"_s);
    CrashAccountItems_wfh = new TBaseListFrame(this, u"CrashAccountItems_wfh"_s);
    setUpTable(TAccountTable::Unverified, TabSheet2, CrashAccountItems_wfh, FDataSet_wfh, u"0"_s);

    TDBGridEh* verified = CrashAccountItems_yfh->DBGridEh1;
    verified->OnDrawColumnCell = [this](QObject* sender, const QRect& rect, int dataCol, TColumnEh* column,
                                        TGridDrawState state) {
        CrashAccountItems_yfhDBGridEh1DrawColumnCell(sender, rect, dataCol, column, state);
    };
    verified->OnCellClick = [this](TColumnEh* column) { CrashAccountItems_yfhDBGridEh1CellClick(column); };
    TDBGridEh* unverified = CrashAccountItems_wfh->DBGridEh1;
    unverified->OnDrawColumnCell = [this](QObject* sender, const QRect& rect, int dataCol, TColumnEh* column,
                                          TGridDrawState state) {
        CrashAccountItems_wfhDBGridEh1DrawColumnCell(sender, rect, dataCol, column, state);
    };
    unverified->OnCellClick = [this](TColumnEh* column) { CrashAccountItems_wfhDBGridEh1CellClick(column); };
    // Comes last because it connects to pagecontrol1 and to each table's dsData, which it reaches
    // through the state setUpTable filled.
    watchStatus();
}

void TFramZEPLO_PLUS_List::setUpTable(TAccountTable table, TTabSheet* sheet, TBaseListFrame* frame,
                                      TADODataSet* dataSet, const QString& flag)
{
    TableState& state = stateOf(table);
    // ActiveTable compares the active page with the verified table's sheet to tell which copy is
    // in view, and MakeAccountCurrent turns to the sheet kept here.
    state.sheet = sheet;
    state.items = frame;
    state.dataSet = dataSet;
    state.flag = flag;
    frame->SetParent(sheet);
    frame->SetAlign(alClient);
    frame->dsData->SetDataSet(dataSet);
    frame->NacAdd->SetVisible(false);
    frame->NacEdit->SetVisible(false);
    frame->NacDel->SetVisible(false);
    frame->Nac_Sep2->SetVisible(false);

    addTreeMenuItems(frame, table);

    TDBGridEh* grid = frame->DBGridEh1;
    // The capture copies the list frame's own handler before the assignment replaces it. The tree
    // gets each key first, and a key that is 0 afterwards does not reach that handler.
    grid->OnKeyDown = [this, table, listKeys = grid->OnKeyDown](QObject* sender, int& key,
                                                                Qt::KeyboardModifiers shift) {
        treeKeyDown(table, key, shift);
        if (key != 0 && listKeys)
            listKeys(sender, key, shift);
    };
    grid->SetOptions(dgTitles | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgConfirmDelete |
                     dgCancelOnExit);
    // The account column is drawn by the frame; the other columns are drawn their default way
    // from the same handler.
    grid->SetDefaultDrawing(false);
    for (const ColumnLayout& layout : AccountColumns) {
        TColumnEh* column = grid->Columns().Add();
        column->SetFieldName(layout.field);
        column->Title().SetCaption(layout.title);
        if (layout.titleCentred)
            column->Title().SetAlignment(Qt::AlignHCenter);
        column->SetCheckboxes(layout.checkboxes);
        column->SetVisible(layout.visible);
        if (layout.width > 0)
            column->SetWidth(layout.width);
    }
}
