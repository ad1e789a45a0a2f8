/*
 * Checks the "显示" submenu, through which a user hides and shows grid columns, and the sorting by a
 * click on a column title. The submenu tests open the real menu with mouse clicks, read its
 * visible entries as one line of text and compare the columns left visible. SetUp installs a popup
 * handler before a test switches the submenu on, so the frame has to keep calling that handler.
 * The path lookup that builds the menu items is also tested directly.
 */
#include "ListFrameFixture.h"
#include "ui/TMenuItem.h"
#include "ui/TPopupMenu.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixture;

namespace {

// The visible entries of a Qt menu as one line: "-" for separators, "[x]" for checked items.
QString shown(const QMenu& menu)
{
    QStringList items;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible())
            items << (action->isSeparator() ? u"-"_s
                                            : action->text() + (action->isChecked() ? u"[x]"_s : u""_s));
    }
    return items.join(u'|');
}

// Hidden actions are passed over, so the item of a column that is gone counts as not found. The
// text must match exactly, and the result is null when nothing does.
QAction* actionOf(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->isVisible() && action->text() == text)
            return action;
    }
    return nullptr;
}

class ColumnMenu : public ListFrameTest {
protected:
    void SetUp() override
    {
        frame->SetLookField(u"vc_code"_s);
        load(fourRows());
        show();
        // Installed while the submenu is still off, which makes it the handler the frame must call
        // when it adds its own and give back when switched off.
        menu()->OnPopup = [this](QObject*) { ++earlierPopups; };
    }

    TPopupMenu* menu() const { return frame->PopupMenu1; }
    QMenu* topMenu() const { return menu()->QtMenu(); }
    QMenu* showMenu() const
    {
        // Null as long as the menu has no visible "显示" entry, so callers check it or open the menu
        // first.
        const QAction* show = actionOf(*topMenu(), u"显示"_s);
        return show ? show->menu() : nullptr;
    }

    // A right click on a data cell, through the window as the system delivers it: the window
    // turns the press into the context-menu event that opens the menu.
    void openMenu()
    {
        TDBGridEh* grid = frame->DBGridEh1;
        // The click goes to the window handle, so the cell's centre is mapped from the grid to the
        // window.
        const QPoint point = grid->mapTo(&window, grid->CellRect(2, 2).center());
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, point);
        // The menu opens through further events and not within the click, so the test waits for
        // it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return topMenu()->isVisible(); }));
    }
    void closeMenu()
    {
        topMenu()->close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !topMenu()->isVisible(); }));
    }
    // Opens the menu and clicks the column's item in the "显示" submenu.
    void clickColumnItem(const QString& caption)
    {
        openMenu();
        QAction* show = actionOf(*topMenu(), u"显示"_s);
        ASSERT_NE(show, nullptr);
        // The submenu opens by a click on its entry and needs its own wait, since the geometry of
        // its items is of use only once it is shown.
        QTest::mouseClick(topMenu(), Qt::LeftButton, {}, topMenu()->actionGeometry(show).center());
        QMenu* sub = show->menu();
        ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }));
        QAction* item = actionOf(*sub, caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(item).center());
        // Choosing an item closes the whole menu; waiting for that lets the next call start from a
        // closed one.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !topMenu()->isVisible(); }));
    }
    QString visibleColumns() const
    {
        QStringList names;
        const TDBGridColumnsEh& columns = frame->DBGridEh1->Columns();
        for (int i = 0; i < columns.Count(); ++i) {
            if (columns[i]->Visible())
                names << columns[i]->FieldName();
        }
        return names.join(u'|');
    }

    // Counts openings, so a handler that is chained twice or lost shows up as a wrong number.
    int earlierPopups = 0;
};

// The second opening must reuse the separator and submenu of the first. Off and on again must not
// chain the earlier handler a second time, so the count grows by one per opening, up to 4.
TEST_F(ColumnMenu, OpensWithOneShowSubmenuUnderOneSeparatorHoweverOften)
{
    frame->SetColVisibility(true);
    for (int opened = 1; opened <= 2; ++opened) {
        openMenu();
        EXPECT_EQ(earlierPopups, opened) << "the earlier handler runs once per opening";
        EXPECT_TRUE(shown(*topMenu()).endsWith(u"|-|显示"_s)) << shown(*topMenu()).toStdString();
        EXPECT_EQ(shown(*topMenu()).count(u"显示"_s), 1);
        ASSERT_NE(showMenu(), nullptr);
        EXPECT_EQ(shown(*showMenu()), u"vc_code[x]|vc_name[x]|l_part[x]|n_exact[x]");
        closeMenu();
    }

    frame->SetColVisibility(false);
    openMenu();
    EXPECT_EQ(earlierPopups, 3) << "switched off, the earlier handler is the menu's again";
    EXPECT_FALSE(shown(*topMenu()).contains(u"显示"_s));
    EXPECT_FALSE(shown(*topMenu()).endsWith(u"-"_s)) << "its separator is hidden with it";
    closeMenu();

    frame->SetColVisibility(true);
    // Column 1 is vc_name. It is hidden outside the menu, so the missing check mark shows that
    // marks are read from the columns at each opening.
    frame->DBGridEh1->Columns()[1]->SetVisible(false);
    openMenu();
    EXPECT_EQ(earlierPopups, 4) << "switched on again, the earlier handler still runs once";
    EXPECT_TRUE(shown(*topMenu()).endsWith(u"|-|显示"_s)) << shown(*topMenu()).toStdString();
    EXPECT_EQ(shown(*showMenu()), u"vc_code[x]|vc_name|l_part[x]|n_exact[x]");
    closeMenu();
}

// Three clicks leave l_part alone, and a click on it is refused so that the grid keeps a column.
// vc_name then returns to its old place before l_part, since hiding does not move columns.
TEST_F(ColumnMenu, ItemsHideAndShowTheirColumnsButNotTheLastVisibleOne)
{
    frame->SetColVisibility(true);
    clickColumnItem(u"vc_name"_s);
    EXPECT_EQ(visibleColumns(), u"vc_code|l_part|n_exact");
    clickColumnItem(u"vc_code"_s);
    clickColumnItem(u"n_exact"_s);
    EXPECT_EQ(visibleColumns(), u"l_part");

    clickColumnItem(u"l_part"_s);
    EXPECT_EQ(visibleColumns(), u"l_part") << "the last visible column stays";
    clickColumnItem(u"vc_name"_s);
    EXPECT_EQ(visibleColumns(), u"vc_name|l_part");
}

// The serial-number column gets an item while it exists. After it is removed its item must not
// appear, and the remaining items must again match their own columns.
TEST_F(ColumnMenu, ItemsOfColumnsThatAreGoneAreHidden)
{
    frame->SetColVisibility(true);
    frame->SetbShowSerialNO(true);
    openMenu();
    EXPECT_EQ(shown(*showMenu()), u"序号[x]|vc_code[x]|vc_name[x]|l_part[x]|n_exact[x]");
    closeMenu();

    frame->SetbShowSerialNO(false);
    openMenu();
    EXPECT_EQ(shown(*showMenu()), u"vc_code[x]|vc_name[x]|l_part[x]|n_exact[x]");
    closeMenu();
}

TEST_F(ColumnMenu, AnItemOutsideAGridMenuOrItsColumnsChangesNothing)
{
    frame->SetColVisibility(true);
    // The column items come into being with the first opening, so the menu is opened once before
    // the lookup, which is told not to create.
    openMenu();
    closeMenu();
    TMenuItem* name = frame->FindOrAddMenuItem(menu(), u"显示|vc_name"_s, false, nullptr);
    ASSERT_NE(name, nullptr);

    // An item's tag is the index of its column, so 0 to 3 are valid with four columns and 4 is the
    // first beyond them. In the third case tag 1 is valid, and just the component the menu was
    // opened on is wrong.
    struct Case {
        const char* what;
        int tag;
        QObject* openedOn;
    };
    QWidget notAGrid;
    for (const Case& c :
         {Case{"negative tag", -1, frame->DBGridEh1}, Case{"tag beyond the columns", 4, frame->DBGridEh1},
          Case{"menu opened elsewhere", 1, &notAGrid}}) {
        name->SetTag(c.tag);
        menu()->SetPopupComponent(c.openedOn);
        frame->ColumnMenuItemClick(name);
        EXPECT_EQ(visibleColumns(), u"vc_code|vc_name|l_part|n_exact") << c.what;
    }
    frame->ColumnMenuItemClick(frame->DBGridEh1);
    EXPECT_EQ(visibleColumns(), u"vc_code|vc_name|l_part|n_exact") << "a sender that is no item";
}

// A path names one level per part, divided by "|". Outer blanks are cut off; an ampersand stays in
// the caption of a new item but is ignored when comparing, so "TOOLS|subitem" finds "Sub&Item".
TEST_F(ColumnMenu, PathsAreFoundIgnoringCaseAndAcceleratorsAndCreatedOnlyWhenAsked)
{
    int clicks = 0;
    TMenuItem* created =
        frame->FindOrAddMenuItem(menu(), u"  &Tools|Sub&Item "_s, true, [&clicks](QObject*) { ++clicks; });
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Caption(), u"Sub&Item");
    EXPECT_EQ(created->Parent()->Caption(), u"&Tools");
    EXPECT_EQ(created->Parent()->Parent(), menu()->Items());

    // A lookup also writes the click handler it is given, so passing null here removes the counter
    // from the item it finds.
    EXPECT_EQ(frame->FindOrAddMenuItem(menu(), u"TOOLS|subitem"_s, false, nullptr), created);
    created->Click();
    EXPECT_EQ(clicks, 0) << "the lookup cleared the click handler";
    EXPECT_EQ(frame->FindOrAddMenuItem(menu(), u"Tools|Other"_s, false, nullptr), nullptr);
    EXPECT_EQ(frame->FindOrAddMenuItem(menu(), u"  "_s, true, nullptr), nullptr);
    EXPECT_EQ(frame->FindOrAddMenuItem(nullptr, u"Tools"_s, true, nullptr), nullptr);
    // Still one child: the failed search for "Other" left nothing behind.
    EXPECT_EQ(created->Parent()->Count(), 1);
}

// --- Title sorting.

TEST_F(ListFrameTest, AClickOnAnotherTitleSortsItInThePreviousDirection)
{
    show();
    frame->SetLookField(u"vc_code"_s);
    frame->SetSortEnabled(true);
    load(rowsOf(fourRows(), u"BDAC"_s));
    moveTo(u"C"_s);
    TDBGridEh* grid = frame->DBGridEh1;
    const auto titleOf = [grid](const char16_t* field) {
        return grid->Columns().FindByFieldName(field)->Index() + grid->IndicatorOffset();
    };
    // One digit per column, in column order: 0 for no mark, 1 for ascending and 2 for descending.
    const auto markers = [grid] {
        QString text;
        for (int i = 0; i < grid->Columns().Count(); ++i)
            text += QString::number(int(grid->Columns()[i]->Title().SortMarker()));
        return text;
    };

    // Two clicks on vc_name end in descending order. The first click on vc_code keeps that
    // direction, giving DCBA, and the second turns it round to ABCD, with the cursor on C
    // throughout.
    clickCell(titleOf(u"vc_name"), 0);
    clickCell(titleOf(u"vc_name"), 0);
    EXPECT_EQ(dataSet.Sort(), u"vc_name DESC");
    clickCell(titleOf(u"vc_code"), 0);
    EXPECT_EQ(dataSet.Sort(), u"vc_code DESC");
    EXPECT_EQ(shownCodes(), u"DCBA");
    EXPECT_EQ(markers(), u"2000") << "only the code column is marked, descending";
    clickCell(titleOf(u"vc_code"), 0);
    EXPECT_EQ(shownCodes(), u"ABCD");
    EXPECT_EQ(markers(), u"1000");
    EXPECT_EQ(current(), u"C");

    // A column without a field sorts nothing.
    TColumnEh* extra = frame->FindColumn(u"not_a_field"_s, true);
    // The added column makes five digits. Its title is clicked, but the sort and the mark stay
    // with vc_code.
    clickCell(extra->Index() + grid->IndicatorOffset(), 0);
    EXPECT_EQ(dataSet.Sort(), u"vc_code ASC");
    EXPECT_EQ(markers(), u"10000");
}

} // namespace
