// The main window's frame: made after the first showing, bound to the toolbar, made again after
// a second showing but kept as it was when the window comes back from the taskbar, kept bound
// through a rebuild and a failed load or change; the toolbar's order, the navigation tree and the
// order of the keyboard focus. On the scripted host, and on the demo data for a database file that
// went away.
#include "AccountFrameSupport.h"
#include "DemoMainWindow.h"
#include "ui/TLabel.h"
#include "ui/TPanel.h"
#include "ui/TToolBar.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mainwindowtest;

namespace {

TEST_F(ScriptedWindow, ShowingMakesTheFrameLoadsItForTheFirstSetAndBindsTheToolbar)
{
    script(service, {});
    create();
    EXPECT_EQ(methods(service.calls()), QStringList{u"Get_Account_SysParam"_s});
    EXPECT_EQ(service.calls()[0].paramXml,
              uR"(<Param FundID="0" Param="JCSZ_YHTCBKMSZSFFH" Default="3" Desc=""/>)"_s);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->tvYwlb->Items()->Count(), 0);
    EXPECT_TRUE(frames().isEmpty());

    service.clearCalls();
    show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frames().size(), 1);
    EXPECT_FALSE(window->Panel1->isVisible());
    EXPECT_EQ(window->tvYwlb->Items()->Count(), 1);
    EXPECT_EQ(window->tvYwlb->Selected()->Text(), u"头寸表科目"_s);
    EXPECT_EQ(frame()->FundID(), u"101"_s);
    EXPECT_EQ(frame()->Grant(), 12);
    // The selector's list, the frame made (with its verification columns), then its first load.
    QStringList calls;
    for (const ScriptedBusinessService::Call& call : service.calls())
        calls.append(call.method + u' ' + call.paramXml);
    EXPECT_EQ(calls, QStringList({
                         uR"(qeHost_BookList <Param BookType="基金账套" EntryID="0"/>)"_s,
                         uR"(qeZEPLO_PLUS_CashAccount_changed_userid <Param FundID=""/>)"_s,
                         uR"(qeHost_Dictionary <Param Name="用户列表"/>)"_s,
                         uR"(qeZEPLO_PLUS_CashAccount_List <Param FundID="101" vc_fhbz="1"/>)"_s,
                         uR"(qeZEPLO_PLUS_CashAccount_is_no_same <Param FundID="101"/>)"_s,
                         uR"(qeZEPLO_PLUS_CashAccount_List <Param FundID="101" vc_fhbz="0"/>)"_s,
                         uR"(qeZEPLO_PLUS_CashAccount_is_no_same <Param FundID="101"/>)"_s,
                         uR"(qeZEPLO_PLUS_CashAccount_changed_userid <Param FundID="101"/>)"_s,
                     }));

    EXPECT_EQ(window->btnVerify->Action(), frame()->acVerify);
    EXPECT_EQ(window->btnUndo->Action(), frame()->acUndo);
    EXPECT_EQ(window->btnRefresh->Action(), frame()->acRefresh);
    EXPECT_EQ(window->btnClose->Action(), frame()->acClose);
    EXPECT_EQ(window->btnUndo->Caption(), u"拒绝复核"_s);
    EXPECT_EQ(frame()->acUndo->ImageIndex(), 2);
    EXPECT_EQ(window->Panel3->Height(), window->ToolBar1->Height() - 2);

    // The toolbar's buttons run the frame's actions: refresh reloads, close closes the window.
    service.clearCalls();
    QTest::mouseClick(window->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(service.callsOf(ListMethod).size(), 2u);
    QTest::mouseClick(window->btnClose, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ScriptedWindow, ShowingTheWindowAgainReplacesItsFrameInsteadOfPilingFramesUp)
{
    open({});
    QPointer<TFramZEPLO_PLUS_List> first = frame();
    ASSERT_FALSE(first.isNull());
    window->Close();
    show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(frames().size(), 1);
    EXPECT_EQ(window->btnVerify->Action(), frame()->acVerify);
    EXPECT_EQ(frame()->FundID(), u"101"_s);
}

// Coming back from the taskbar is no new show: the frame stays as the operator left it, and
// nothing is asked of the host.
TEST_F(ScriptedWindow, RestoringTheMinimisedWindowKeepsItsFrameAndCallsNothing)
{
    open({});
    const QPointer<TFramZEPLO_PLUS_List> shown = frame();
    ASSERT_FALSE(shown.isNull());
    shown->pagecontrol1->SetActivePageIndex(1);
    service.clearCalls();

    window->showMinimized();
    processPostedEvents();
    ASSERT_TRUE(window->isMinimized());
    window->showNormal();
    processPostedEvents();
    ASSERT_FALSE(window->isMinimized());
    ASSERT_EQ(frame(), shown.data());
    EXPECT_EQ(frames().size(), 1);
    EXPECT_EQ(shown->pagecontrol1->ActivePageIndex(), 1);
    EXPECT_EQ(window->btnRefresh->Action(), shown->acRefresh);
    EXPECT_EQ(methods(service.calls()), QStringList());
}

TEST_F(ScriptedWindow, RebuildRefillsTheTreeWithoutSelectingAndKeepsTheFrameOnScreenBound)
{
    HostState host;
    host.editor = Other;
    open(host);
    TFramZEPLO_PLUS_List* shown = frame();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(window->lblDesc->isVisible());
    service.clearCalls();

    auto* plugIn = qobject_cast<IPlugInForm*>(window);
    ASSERT_NE(plugIn, nullptr);
    EXPECT_EQ(plugIn->PlugInStatus(), 0);
    plugIn->Rebuild();
    processPostedEvents();
    runActionUpdates();
    EXPECT_EQ(window->tvYwlb->Items()->Count(), 1);
    EXPECT_EQ(window->tvYwlb->Selected(), nullptr);
    EXPECT_TRUE(service.calls().empty()) << "nothing is made or loaded";
    EXPECT_EQ(frames(), QList<TFramZEPLO_PLUS_List*>{shown});
    EXPECT_EQ(window->btnRefresh->Action(), shown->acRefresh);
    // No selected frame to go by: verify and reject are off, and so is the warning.
    EXPECT_FALSE(shown->acVerify->Enabled());
    EXPECT_FALSE(shown->acUndo->Enabled());
    EXPECT_FALSE(window->lblDesc->isVisible());

    QTest::mouseClick(window->btnRefresh, Qt::LeftButton);
    EXPECT_EQ(service.callsOf(ListMethod).size(), 2u) << "the frame on screen still refreshes";
}

TEST_F(ScriptedWindow, AFailedLoadIsReportedByTheFrameAloneAndTheFrameStaysBound)
{
    script(service, {});
    service.fail(ListMethod, u"列表失败"_s);
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    ASSERT_FALSE(boxes.shown().empty());
    for (const MessageBoxRecorder::Shown& box : boxes.shown())
        EXPECT_EQ(box.text, u"列表失败"_s);
    EXPECT_EQ(window->btnRefresh->Action(), frame()->acRefresh);
}

// The bar's buttons as they stand on screen, left to right; "|" for a separator.
QStringList toolbarOnScreen(const TToolBar& bar)
{
    QList<TToolButton*> shown;
    for (int i = 0; i < bar.ButtonCount(); ++i) {
        if (bar.Buttons(i)->isVisible())
            shown.append(bar.Buttons(i));
    }
    std::sort(shown.begin(), shown.end(),
              [](const TToolButton* a, const TToolButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const TToolButton* button : shown)
        texts << (button->IsSeparator() ? u"|"_s : button->text());
    return texts;
}

TEST_F(ScriptedWindow, TheToolbarStartsWithVerifyRejectRefreshAndCloseAndEndsWithTheAddedButtons)
{
    struct Case {
        const char* name;
        QString parameter;
        QStringList buttons;
    };
    const Case cases[] = {
        {"verification in force",
         u"2"_s,
         {u"复核"_s, u"拒绝复核"_s, u"|"_s, u"刷新"_s, u"|"_s, u"关闭"_s, u"|"_s, u"查看变更"_s,
          u"报表预览"_s}},
        {"verification off", u"3"_s, {u"刷新"_s, u"|"_s, u"关闭"_s, u"|"_s, u"报表预览"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostState host;
        host.parameter = c.parameter;
        open(host);
        EXPECT_EQ(toolbarOnScreen(*window->ToolBar1), c.buttons);
        delete std::exchange(window, nullptr);
    }
}

TEST_F(ScriptedWindow, GroupNodesCannotBeSelectedAndNothingCollapses)
{
    open({});
    TTreeNode* frameNode = window->tvYwlb->Selected();
    ASSERT_NE(frameNode, nullptr);
    auto* group = window->tvYwlb->Items()->AddChild<TYwlbNode>(nullptr, u"分组"_s);
    window->tvYwlb->Items()->AddChild<TYwlbNode>(group, u"子分组"_s);
    window->tvYwlb->SetSelected(group);
    EXPECT_EQ(window->tvYwlb->Selected(), frameNode);

    group->SetExpanded(true);
    group->SetExpanded(false);
    EXPECT_TRUE(group->Expanded());
}

// Tab leaves the grid after its last column for the selector, its button and the tabs, and comes
// back round to the grid; Shift+Tab goes the same way back.
TEST_F(ScriptedWindow, TabGoesFromTheGridToTheSelectorItsButtonAndTheTabs)
{
    open({});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    TDBGridEh* grid = frame()->CrashAccountItems_yfh->DBGridEh1;
    grid->setFocus();
    grid->SetSelectedIndex(0);
    auto focusName = [] {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    };
    auto walk = [&](Qt::KeyboardModifiers modifiers, int steps) {
        QStringList names;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            names << focusName() + u'@' + QString::number(grid->SelectedIndex());
        }
        return names;
    };
    const QStringList forward = walk({}, 6);
    EXPECT_EQ(forward, (QStringList{u"DBGridEh1@2"_s, u"DBGridEh1@4"_s, u"cbBookList@4"_s, u"btnEdit@4"_s,
                                    u"qt_tabwidget_tabbar@4"_s, u"DBGridEh1@4"_s}));
    const QStringList back = walk(Qt::ShiftModifier, 6);
    EXPECT_EQ(back, (QStringList{u"DBGridEh1@2"_s, u"DBGridEh1@0"_s, u"qt_tabwidget_tabbar@0"_s,
                                 u"btnEdit@0"_s, u"cbBookList@0"_s, u"DBGridEh1@0"_s}));
}

// The database file deleted under the open window: a click on a switch changes nothing, and the
// window says why instead of letting the change go into a file nobody reads again.
TEST_F(DemoWindow, AChangeAfterTheDatabaseFileWasDeletedIsRefusedInTheWindow)
{
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    const QString file = database.location().target;
    ASSERT_TRUE(QFile::remove(file));
    accountframe::clickCell(*frame(), TAccountTable::Unverified, u"1002"_s, u"可用头寸"_s);
    processPostedEvents();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, u"数据库文件 %1 已不存在，修改未保存"_s.arg(file));
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Critical);
}

} // namespace
