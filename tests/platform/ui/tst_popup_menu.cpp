/*
 * Checks popup menus made of items that each wrap a Qt action, from building and binding to
 * showing them. The fixture's form owns the menu, the action list and the items, while addItem
 * places an item below its parent in the menu. Most content checks compare the one-line text made
 * by shown. The right-click tests send a context menu event to a control tied to the menu by
 * setPopupMenu, which leads to OnPopup, the update of the actions and finally the display.
 */
#include "UiTestSupport.h"
#include "ui/TAction.h"
#include "ui/TActionList.h"
#include "ui/TForm.h"
#include "ui/TImageList.h"
#include "ui/TMenuItem.h"
#include "ui/TPopupMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The items of a Qt menu as one line: captions, "-" for separators, "*" for the default item,
// "[x]" for checked ones, hidden items left out.
QString shown(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (!action->isVisible())
            continue;
        // A separator always counts as "-", whatever label it carries, so labels need a check of
        // their own. Bold type stands for the default item. A menu with a default and a checked
        // item reads, for example, "查看|编辑*|名称[x]".
        QString text = action->isSeparator() ? u"-"_s : action->text();
        if (action->font().bold())
            text += u'*';
        if (action->isChecked())
            text += u"[x]"_s;
        items.append(text);
    }
    return items.join(u'|');
}

struct MenuFixture : testing::Test {
    TForm form{nullptr, u"form"_s};
    TActionList* list = new TActionList(&form, u"ActionList1"_s);
    TPopupMenu* menu = new TPopupMenu(&form, u"PopupMenu1"_s);

    TMenuItem* addItem(TMenuItem* parent, const QString& name, const QString& caption)
    {
        // The form is the owner, and the place in the menu comes only from Add, so an item can
        // leave the menu and still exist.
        auto* item = new TMenuItem(&form, name);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    }
    TAction* addAction(const QString& name, const QString& caption)
    {
        auto* action = new TAction(list, name);
        action->SetCaption(caption);
        return action;
    }
};

// A separator carries no label: Qt would draw a labelled one as an item reading "-", and keep it
// at the start of the menu, where hidden items before it leave it.
TEST_F(MenuFixture, SeparatorsAreLinesThatFoldAwayAtTheEdges)
{
    TMenuItem* hidden = addItem(menu->Items(), u"hidden"_s, u"看不见"_s);
    TMenuItem* first = addItem(menu->Items(), u"sep1"_s, u"-"_s);
    addItem(menu->Items(), u"a"_s, u"甲"_s);
    TMenuItem* middle = addItem(menu->Items(), u"sep2"_s, u"-"_s);
    // A shortcut normally becomes part of the action's text, as in "修改" followed by a tab and
    // "F2". On a separator even that must not produce a label.
    middle->SetShortCut(QKeySequence(Qt::Key_F2));
    addItem(menu->Items(), u"b"_s, u"乙"_s);
    // With the item before it hidden, sep1 is the first visible entry and has to fold away, while
    // sep2 still stands between two items.
    hidden->SetVisible(false);
    for (const TMenuItem* line : {first, middle}) {
        EXPECT_TRUE(line->QtAction()->isSeparator());
        EXPECT_EQ(line->QtAction()->text(), QString());
    }
    menu->Popup(10, 10);
    QMenu* shownMenu = menu->QtMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownMenu->isVisible(); }));
    // Qt gives an action that takes no room in the menu an empty rectangle.
    EXPECT_TRUE(shownMenu->actionGeometry(first->QtAction()).isEmpty()) << "folded at the start";
    EXPECT_FALSE(shownMenu->actionGeometry(middle->QtAction()).isEmpty());
    shownMenu->hide();
}

TEST_F(MenuFixture, ItemsKeepTheirOrderThroughInsertDeleteAndFind)
{
    TMenuItem* root = menu->Items();
    TMenuItem* open = addItem(root, u"NacOpen"_s, u"查看"_s);
    TMenuItem* refresh = addItem(root, u"NacRefresh"_s, u"刷新(&R)"_s);
    auto* separator = new TMenuItem(&form, u"Nac_Sep2"_s);
    separator->SetCaption(u"-"_s);
    // Inserting at 1 pushes the refresh item to 2; the item added next goes to the end.
    root->Insert(1, separator);
    TMenuItem* show = addItem(root, u"NacShow"_s, u"显示"_s);
    addItem(show, u"NacColumn1"_s, u"科目代码"_s);

    EXPECT_EQ(shown(*menu->QtMenu()), u"查看|-|刷新(&R)|显示"_s);
    EXPECT_EQ(root->Find(u"刷新(r)"), refresh); // without "&", in any case
    // The search by name also goes down into submenus and ignores case.
    EXPECT_EQ(root->FindByName(u"nacColumn1")->Parent(), show);
    // Adding a first item below it has turned this item into the opener of a submenu.
    EXPECT_EQ(show->QtAction()->menu(), show->QtMenu());

    root->Delete(0); // out of the menu, not destroyed
    EXPECT_EQ(shown(*menu->QtMenu()), u"-|刷新(&R)|显示"_s);
    EXPECT_EQ(open->Parent(), nullptr);
    // A position past the end appends: three items are left, at 0 to 2, so this one gets 3.
    root->Insert(99, open);
    EXPECT_EQ(root->IndexOf(open), 3);

    delete show; // its items go with it
    EXPECT_EQ(root->FindByName(u"NacColumn1"), nullptr);
    EXPECT_EQ(shown(*menu->QtMenu()), u"-|刷新(&R)|查看"_s);
}

TEST_F(MenuFixture, BoundItemsKeepTheValuesTheyWereGivenOfTheirOwn)
{
    TAction* undo = addAction(u"acUndo"_s, u"撤销"_s);
    TAction* edit = addAction(u"acEdit"_s, u"编辑"_s);
    TMenuItem* undoItem = addItem(menu->Items(), u"NacUndo"_s, QString());
    TMenuItem* editItem = addItem(menu->Items(), u"NacEdit"_s, QString());
    // Both items still have an empty caption here and take the one of their action.
    undoItem->SetAction(undo);
    editItem->SetAction(edit);
    // A value that differs from the action's becomes the item's own and no longer follows it. This
    // holds for each property separately: editItem has its own shortcut and visibility but still
    // takes the new caption.
    undoItem->SetCaption(u"撤回"_s);   // its own caption
    editItem->SetShortCut(Qt::Key_F2); // its own shortcut
    editItem->SetVisible(false);       // hidden while its action is visible

    undo->SetCaption(u"拒绝复核"_s);
    edit->SetCaption(u"修改"_s);

    EXPECT_EQ(undoItem->Caption(), u"撤回"_s);
    EXPECT_EQ(editItem->Caption(), u"修改"_s);
    EXPECT_EQ(editItem->QtAction()->text(), u"修改\tF2"_s);
    EXPECT_FALSE(editItem->Visible());
    // Setting the same caption as the action ends the difference, so the next change of the action
    // reaches the item again.
    undoItem->SetCaption(u"拒绝复核"_s); // agreeing again, it follows again
    undo->SetCaption(u"复核"_s);
    EXPECT_EQ(undoItem->Caption(), u"复核"_s);
}

TEST_F(MenuFixture, OneDefaultItemPerLevelIsBoldAndCheckedItemsStayAsSet)
{
    TMenuItem* open = addItem(menu->Items(), u"NacOpen"_s, u"查看"_s);
    TMenuItem* edit = addItem(menu->Items(), u"NacEdit"_s, u"编辑"_s);
    TMenuItem* column = addItem(menu->Items(), u"NacColumn"_s, u"名称"_s);
    column->SetChecked(true);
    column->SetTag(3);
    int clickedTag = -1;
    column->OnClick = [&](QObject* sender) { clickedTag = static_cast<TMenuItem*>(sender)->Tag(); };

    open->SetDefault(true);
    // Takes the mark away from the item above, as a level has at most one default.
    edit->SetDefault(true);
    // Goes through the Qt action as a real click does. The item must still be checked afterwards,
    // because only SetChecked changes the mark.
    column->QtAction()->trigger(); // Qt would toggle a checkable action by itself

    EXPECT_FALSE(open->Default());
    EXPECT_EQ(menu->QtMenu()->defaultAction(), edit->QtAction());
    EXPECT_EQ(shown(*menu->QtMenu()), u"查看|编辑*|名称[x]"_s);
    EXPECT_EQ(clickedTag, 3);
}

TEST_F(MenuFixture, ClickRunsTheOwnHandlerFirstAndNothingWhileDisabled)
{
    struct Case {
        const char* title;
        bool ownHandler;
        bool enabled;
        const char* expected;
    };
    const Case cases[] = {
        {"own handler", true, true, "item"},
        {"action only", false, true, "action"},
        {"disabled", true, false, ""},
    };
    for (const Case& test : cases) {
        QString ran;
        TAction* action = addAction(u"acOpen"_s, u"查看"_s);
        // Both handlers write to the same string, so it shows which ran last: "item" means that
        // the action's handler did not follow the item's own.
        action->OnExecute = [&](QObject*) { ran = u"action"_s; };
        TMenuItem* item = addItem(menu->Items(), u"NacOpen"_s, QString());
        item->SetAction(action);
        if (test.ownHandler)
            item->OnClick = [&](QObject*) { ran = u"item"_s; };
        // Set after binding, so that it applies to the item while the action stays enabled.
        item->SetEnabled(test.enabled);
        item->Click();
        EXPECT_EQ(ran, QString::fromLatin1(test.expected)) << test.title;
        // The item goes before the action it is bound to, and the next case starts with an empty
        // menu.
        delete item;
        delete action;
    }
}

TEST_F(MenuFixture, ARightClickRunsOnPopupWithThePopupComponentThenUpdatesAndShows)
{
    TAction* open = addAction(u"acOpen"_s, u"查看"_s);
    // Disables the action only when it is updated. Finding the item disabled later proves that the
    // update ran as part of showing the menu.
    open->OnUpdate = [](QObject* sender) { static_cast<TAction*>(sender)->SetEnabled(false); };
    addItem(menu->Items(), u"NacOpen"_s, QString())->SetAction(open);
    auto* grid = new QTableView(&form);
    grid->setObjectName(u"DBGridEh1"_s);
    setPopupMenu(grid, menu);
    QObject* componentSeen = nullptr;
    // Starts with the opposite of the expected value, so a handler that never runs makes the test
    // fail.
    bool visibleBefore = true;
    menu->OnPopup = [&](QObject* sender) {
        EXPECT_EQ(sender, menu);
        // The component has to be known before OnPopup runs, since a handler may fill the menu
        // according to the control clicked.
        componentSeen = menu->PopupComponent();
        visibleBefore = menu->QtMenu()->isVisible();
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // A scroll area gets its clicks in the viewport; the component is the grid itself.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            grid->viewport()->mapToGlobal(QPoint(5, 5)));
    // sendEvent returns after the event has been handled, so the results can be checked without
    // waiting.
    QCoreApplication::sendEvent(grid->viewport(), &click);

    EXPECT_EQ(componentSeen, grid);
    EXPECT_FALSE(visibleBefore);
    EXPECT_TRUE(menu->QtMenu()->isVisible());
    EXPECT_FALSE(menu->Items()->Items(0)->Enabled());
    menu->QtMenu()->close();
}

TEST_F(MenuFixture, AnErrorInOnPopupKeepsTheMenuClosed)
{
    addItem(menu->Items(), u"NacOpen"_s, u"查看"_s);
    auto* grid = new QTableView(&form);
    setPopupMenu(grid, menu);
    menu->OnPopup = [](QObject*) { throw std::runtime_error("no rows"); };
    // Collects the exception from the handler as a message, which would otherwise have to pass
    // through Qt's event delivery.
    CollectedHandlerErrors errors;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The menu key sends its event to the grid itself, not to the viewport, so this covers the
    // other way in.
    QContextMenuEvent click(QContextMenuEvent::Keyboard, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(grid, &click);

    EXPECT_EQ(errors.messages(), QStringList{u"no rows"_s});
    EXPECT_FALSE(menu->QtMenu()->isVisible());
}

TEST_F(MenuFixture, ItemsShowTheImagesOfTheMenu)
{
    TImageList images(&form, u"ImageList"_s, 16, 16);
    images.AddDrawn([](QPainter& painter, const QRect& bounds) { painter.fillRect(bounds, Qt::red); });
    TMenuItem* item = addItem(menu->Items(), u"NacAdd"_s, u"新建"_s);
    item->SetImageIndex(0);
    // An index without an image list gives no icon. The list assigned next must also reach items
    // that are already in the menu.
    EXPECT_TRUE(item->QtAction()->icon().isNull());

    menu->SetImages(&images);

    EXPECT_EQ(item->QtAction()->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST(PopupMenu, DestroyingTheMenuDetachesItFromItsControls)
{
    QWidget control;
    auto* menu = new TPopupMenu(nullptr, u"PopupMenu1"_s);
    setPopupMenu(&control, menu);
    EXPECT_EQ(popupMenuOf(&control), menu);
    delete menu;
    // The control outlives the menu and must get null here, not a pointer to a destroyed object.
    EXPECT_EQ(popupMenuOf(&control), nullptr);
}

} // namespace
