/*
 * Builds the frame's images, actions, popup menu, data source and grid in code and ties their
 * events to the frame's methods. Two tables drive the work, one for actions and one for menu
 * items, and each row names the frame member to fill through a member pointer. The order counts:
 * images come before the lists that show them, actions before the menu items that look them up,
 * and the data source and menu before the grid that is given both. Code that uses these members
 * needs this to have run first.
 */
#include "data/TDataSource.h"
#include "grid/TDBGridEh.h"
#include "list_frame/Base_ListFrame.h"
#include "resources/ActionImages.h"
#include "ui/TActionList.h"
#include "ui/TImageList.h"
#include "ui/TMenuItem.h"
#include "ui/TPopupMenu.h"

using namespace Qt::StringLiterals;

namespace {

using FrameHandler = void (TBaseListFrame::*)(QObject* Sender);

// One row of the action table. Because the target member, the handlers and the starting state all
// sit in the row, an action is added by a row and a member, without touching the loop.
struct ActionLayout {
    TAction* TBaseListFrame::*member;
    QString name;
    QString caption;
    int imageIndex;
    QKeySequence shortCut;
    bool enabled;
    bool visible;
    FrameHandler execute;
    FrameHandler update; // none: the action keeps the state it is given
};

// One row of the menu table. Items are appended as they are read, so the order of the rows is the
// order in the menu.
struct MenuItemLayout {
    TMenuItem* TBaseListFrame::*member;
    QString name;
    // Points to the member, not to the action, and is resolved only when the item is made; by then
    // the action loop must have filled that member.
    TAction* TBaseListFrame::*action; // none for a separator
};

} // namespace

void TBaseListFrame::buildLayout()
{
    SetBounds(0, 0, 557, 343);
    SetLayoutFont(u"宋体"_s, -13);

    ImageList = new TImageList(this, u"ImageList"_s, 36, 34);
    addActionImages(*ImageList);
    ActionList1 = new TActionList(this, u"ActionList1"_s);
    ActionList1->SetImages(ImageList);
    const QKeySequence none;
    // acOpen starts enabled but hidden. acUndo, acVerify and acUnVerify start disabled and hidden
    // and have no update handler, so they stay that way until other code turns them on.
    const ActionLayout actions[] = {
        {&TBaseListFrame::acAdd, u"acAdd"_s, u"新建"_s, 15, QKeySequence(Qt::Key_Insert), true, true,
         &TBaseListFrame::acAddExecute, nullptr},
        {&TBaseListFrame::acOpen, u"acOpen"_s, u"查看"_s, 17, QKeySequence(Qt::Key_Return), true, false,
         &TBaseListFrame::acOpenExecute, &TBaseListFrame::acSelectUpdate},
        {&TBaseListFrame::acEdit, u"acEdit"_s, u"编辑"_s, 8, none, true, true, &TBaseListFrame::acEditExecute,
         &TBaseListFrame::acSelectUpdate},
        {&TBaseListFrame::acDel, u"acDel"_s, u"删除"_s, 0, QKeySequence(Qt::Key_Delete), true, true,
         &TBaseListFrame::acDelExecute, &TBaseListFrame::acSelectUpdate},
        {&TBaseListFrame::acUndo, u"acUndo"_s, u"撤销"_s, 0, none, false, false,
         &TBaseListFrame::acUndoExecute, nullptr},
        {&TBaseListFrame::acVerify, u"acVerify"_s, u"复核"_s, 1, none, false, false,
         &TBaseListFrame::acVerifyExecute, nullptr},
        {&TBaseListFrame::acUnVerify, u"acUnVerify"_s, u"取消复核"_s, 2, none, false, false,
         &TBaseListFrame::acUnVerifyExecute, nullptr},
        {&TBaseListFrame::acRefresh, u"acRefresh"_s, u"刷新"_s, 20, QKeySequence(Qt::Key_F5), true, true,
         &TBaseListFrame::acRefreshExecute, nullptr},
        {&TBaseListFrame::acFind, u"acFind"_s, u"查找"_s, 17, QKeySequence(Qt::CTRL | Qt::Key_F), true, true,
         &TBaseListFrame::acFindExecute, &TBaseListFrame::acFindUpdate},
        {&TBaseListFrame::acClose, u"acClose"_s, u"关闭"_s, 3, none, true, true,
         &TBaseListFrame::acCloseExecute, nullptr},
    };
    for (const ActionLayout& layout : actions) {
        auto* action = new TAction(ActionList1, layout.name);
        action->SetCaption(layout.caption);
        action->SetImageIndex(layout.imageIndex);
        action->SetShortCut(layout.shortCut);
        action->SetEnabled(layout.enabled);
        action->SetVisible(layout.visible);
        // The handler is copied into the lambda, because the table is a local array that is gone
        // when the action fires. Where the handler is virtual, the call through the member pointer
        // reaches a derived frame's override.
        action->OnExecute = [this, handler = layout.execute](QObject* sender) { (this->*handler)(sender); };
        if (layout.update)
            action->OnUpdate = [this, handler = layout.update](QObject* sender) { (this->*handler)(sender); };
        // From here on the menu table can reach the action through its member.
        this->*layout.member = action;
    }

    PopupMenu1 = new TPopupMenu(this, u"PopupMenu1"_s);
    PopupMenu1->SetImages(ImageList);
    // Every action above except acClose gets an item here.
    const MenuItemLayout items[] = {
        {&TBaseListFrame::NacOpen, u"NacOpen"_s, &TBaseListFrame::acOpen},
        {&TBaseListFrame::NacVerify, u"NacVerify"_s, &TBaseListFrame::acVerify},
        {&TBaseListFrame::Nac_Sep1, u"Nac_Sep1"_s, nullptr},
        {&TBaseListFrame::NacAdd, u"NacAdd"_s, &TBaseListFrame::acAdd},
        {&TBaseListFrame::NacEdit, u"NacEdit"_s, &TBaseListFrame::acEdit},
        {&TBaseListFrame::NacDel, u"NacDel"_s, &TBaseListFrame::acDel},
        {&TBaseListFrame::NacUndo, u"NacUndo"_s, &TBaseListFrame::acUndo},
        {&TBaseListFrame::Nac_SepCheck, u"Nac_SepCheck"_s, nullptr},
        {&TBaseListFrame::NacUnVerify, u"NacUnVerify"_s, &TBaseListFrame::acUnVerify},
        {&TBaseListFrame::Nac_Sep2, u"Nac_Sep2"_s, nullptr},
        {&TBaseListFrame::NacRefresh, u"NacRefresh"_s, &TBaseListFrame::acRefresh},
        {&TBaseListFrame::NacFind, u"NacFind"_s, &TBaseListFrame::acFind},
    };
    for (const MenuItemLayout& layout : items) {
        auto* item = new TMenuItem(this, layout.name);
        // The member pointer is tested, not the action behind it: a row with nullptr becomes a
        // separator line, which the caption "-" stands for.
        if (layout.action)
            item->SetAction(this->*layout.action);
        else
            item->SetCaption(u"-"_s);
        PopupMenu1->Items()->Add(item);
        this->*layout.member = item;
    }
    NacOpen->SetDefault(true);
    // Both items above this line belong to actions that start hidden, so a visible line would be
    // the first thing in the menu. Code that shows either action has to show the line as well.
    Nac_Sep1->SetVisible(false);
    // This shortcut and the caption below belong to the menu items alone: acEdit has no shortcut
    // and acUndo keeps the caption 撤销. They are set after the loop, so that they have the last
    // word over what SetAction brings along.
    NacEdit->SetShortCut(QKeySequence(Qt::Key_F2));
    NacUndo->SetCaption(u"撤回"_s);

    dsData = new TDataSource(this);
    dsData->setObjectName(u"dsData"_s);

    DBGridEh1 = new TDBGridEh(this, u"DBGridEh1"_s);
    DBGridEh1->SetDataSource(dsData);
    DBGridEh1->SetReadOnly(true);
    DBGridEh1->SetCtl3D(false);
    DBGridEh1->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                          dgConfirmDelete | dgCancelOnExit);
    DBGridEh1->SetOptionsEh(dghFixed3D | dghHighlightFocus | dghClearSelection | dghRowHighlight);
    DBGridEh1->SetPopupMenu(PopupMenu1);
    setPopupMenu(DBGridEh1, PopupMenu1);
    // The key is passed on by reference, so a change made by DBGridEh1KeyDown reaches the grid.
    DBGridEh1->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        DBGridEh1KeyDown(sender, key, shift);
    };
    // Font and colours are references too: what DBGridEh1GetCellParams writes into them is its
    // whole result.
    DBGridEh1->OnGetCellParams = [this](QObject* sender, TColumnEh* column, QFont& font, QColor& fontColor,
                                        QColor& background, TGridDrawState state) {
        DBGridEh1GetCellParams(sender, column, font, fontColor, background, state);
    };
    DBGridEh1->OnDrawColumnCell = [this](QObject* sender, const QRect& rect, int dataCol, TColumnEh* column,
                                         TGridDrawState state) {
        DBGridEh1DrawColumnCell(sender, rect, dataCol, column, state);
    };
    DBGridEh1->OnDblClick = [this](QObject* sender) { GridListDblClick(sender); };
    // The grid fills the frame, so its size follows the frame's and none is set here.
    setAlign(DBGridEh1, alClient);
}
