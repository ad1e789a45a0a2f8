// The module's main window, made through SHOW_ZEPLO_PLUS and shown offscreen: on the scripted
// service where a case needs the host's answers or its exact calls, and on a real SQLite service
// for the whole flow.
#include "AccountFrameSupport.h"
#include "ModuleTestSupport.h"
#include "Qepubedit.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "account_settings/ReportPreviewDialog.h"
#include "account_settings/ReviewChangesDialog.h"
#include "data/TADODataSet.h"
#include "grid/TDBGridEh.h"
#include "main_window/QeZEPLO_PLUSFrm.h"
#include "qefaLib/BusinessService.h"
#include "service/DemoDatabase.h"
#include "service/SqlBusinessService.h"
#include "tests/host/service/TestDatabase.h"
#include "tests/support/ScriptedBusinessService.h"
#include "ui/ActionUpdates.h"
#include "ui/TLabel.h"
#include "ui/TPageControl.h"
#include "ui/TPanel.h"
#include "ui/TToolBar.h"
#include "ui/WindowMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// These two stand outside the unnamed namespace because GoogleTest looks for PrintTo in the
// namespace of the printed type, and the Qt types live in the global one. They make failures show
// readable text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{' << texts.join(u", ").toStdString() << '}';
}

namespace {

const QString ListMethod = u"qeZEPLO_PLUS_CashAccount_List"_s;

// The operator logged in to the host in the scripted cases; 9 and 11 are others.
constexpr int Me = 7;
constexpr int Other = 9;
constexpr int Third = 11;

// A nullable column for a scripted answer. Texts get a size of 60; the other types need none and
// get 0.
FieldDef field(const char* name, AdoType type)
{
    return nullableField(QString::fromLatin1(name), type, type == AdoType::VarWChar ? 60 : 0);
}

// What the scripted host says.
struct HostState {
    std::optional<QString> parameter = u"2"_s; // none: the host has no such parameter
    // The rights as a sum: in the cases below 4 allows verifying and 8 rejecting, so 12 allows
    // both, while 1 is the right to change alone.
    int grant = 12;
    // Whether the verified and the unverified copy differ. Without a difference there is nothing
    // to verify or reject.
    bool differ = true;
    std::optional<int> editor; // of the pending edits
    // The account sets on offer, given as numbers in text form, because each serves as both id and
    // code.
    QStringList sets = {u"101"_s, u"102"_s};
};

// Puts the whole host state into the service's answers. A test may call it again with a changed
// state while the window is open; the window sees the change at its next calls.
void script(ScriptedBusinessService& service, const HostState& host)
{
    // A missing parameter is an answer without rows, not an empty value.
    std::vector<std::vector<Variant>> parameter;
    if (host.parameter)
        parameter.push_back({*host.parameter});
    service.answer(u"Get_Account_SysParam"_s,
                   recordsetText({field("VC_VALUE", AdoType::VarWChar)}, parameter));
    std::vector<std::vector<Variant>> books;
    for (const QString& set : host.sets)
        books.push_back({Variant(set.toInt()), Variant(set), Variant(u"基金"_s + set), Variant(host.grant)});
    service.answer(u"qeHost_BookList"_s,
                   recordsetText({field("L_FUNDID", AdoType::Integer), field("VC_CODE", AdoType::VarWChar),
                                  field("VC_NAME", AdoType::VarWChar), field("L_GRANT", AdoType::Integer)},
                                 books));
    // Names only two of the operators. The name of the third can therefore only come from the
    // answer about pending edits.
    service.answer(u"qeHost_Dictionary"_s,
                   recordsetText({field("VC_KEY", AdoType::VarWChar), field("VC_TEXT", AdoType::VarWChar)},
                                 {{QString::number(Me), u"张三"_s}, {QString::number(Other), u"李四"_s}}));
    // The same single row answers the list call for the verified copy and for the unverified one.
    service.answer(ListMethod,
                   recordsetText({field("VC_CODE", AdoType::VarWChar), field("VC_Name", AdoType::VarWChar),
                                  field("vc_parent", AdoType::VarWChar), field("L_Level", AdoType::Integer),
                                  field("L_Leaf", AdoType::Integer), field("l_fundid", AdoType::Integer),
                                  field("XZ", AdoType::VarWChar), field("XS", AdoType::VarWChar)},
                                 {{u"1002"_s, u"银行存款"_s, QString(), 0, 1, 101, u"1"_s, u"1"_s}}));
    service.answer(u"qeZEPLO_PLUS_CashAccount_is_no_same"_s,
                   recordsetText({field("CC", AdoType::Integer)}, {{host.differ ? 1 : 0}}));
    std::vector<std::vector<Variant>> editor;
    std::vector<std::vector<Variant>> holder;
    // Two methods tell who holds the edits, one with the id alone and one with name and time. They
    // are filled from the same editor so that they agree, and both stay empty when nothing is
    // pending.
    if (host.editor) {
        editor.push_back({*host.editor});
        const QString name = *host.editor == Me ? u"张三"_s : *host.editor == Other ? u"李四"_s : u"王五"_s;
        holder.push_back({*host.editor, name, TDateTime::fromParts(2026, 5, 1, 9, 30)});
    }
    service.answer(u"qeZEPLO_PLUS_CashAccount_changed_userid"_s,
                   recordsetText({field("vc_llr", AdoType::Integer)}, editor));
    service.answer(u"qeHost_PendingEdit"_s, recordsetText({field("L_OPERATOR", AdoType::Integer),
                                                           field("VC_OPERATOR", AdoType::VarWChar),
                                                           field("D_SINCE", AdoType::DBTimeStamp)},
                                                          holder));
}

// Lets the window finish what its showing queued: the posted message that makes the frame, and
// what that posts in turn.
void settle()
{
    // Handling one message may post the next, so a single pass is not enough. The number of rounds
    // is fixed, which means a longer chain would not be finished here.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QStringList methods(const std::vector<ScriptedBusinessService::Call>& calls)
{
    QStringList names;
    for (const ScriptedBusinessService::Call& call : calls)
        names.append(call.method);
    return names;
}

// Compares without regard to case, since field names are spelt in both ways here, such as "state"
// and "VC_FHR".
bool hasColumn(TDBGridEh* grid, const QString& fieldName)
{
    for (int i = 0; i < grid->Columns().Count(); ++i) {
        if (grid->Columns().Items(i)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

class MainWindow : public testing::Test {
protected:
    // The operator has to be known before a window is made, because the state of the buttons
    // depends on who is logged in.
    MainWindow() { setCurrentUserID(Me); }
    ~MainWindow() override
    {
        // A test that closed its own window has set the pointer to null, and deleting null does
        // nothing. The operator is reset so that the next test does not inherit it.
        delete window;
        setCurrentUserID(0);
    }

    void create()
    {
        // Starts at -1 so that a call which never reports a status fails the check instead of
        // passing by chance.
        std::int32_t status = -1;
        window = static_cast<TFrmZEPLO_PLUS*>(SHOW_ZEPLO_PLUS(u"", 0, &status));
        ASSERT_EQ(status, 0);
    }
    // Showing only posts the message that makes the frame, so this waits for the window, lets the
    // queue run, and then updates the actions. Without the last step the buttons and the warning
    // could still show their earlier state.
    void show()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
        runActionUpdates();
    }
    // The frame of the selected node.
    TFramZEPLO_PLUS_List* frame() const
    {
        // Null if no node is selected, or if the selected node has no frame.
        const auto* node = static_cast<TYwlbNode*>(window->tvYwlb->Selected());
        return node ? node->ListFrame.data() : nullptr;
    }
    QList<TFramZEPLO_PLUS_List*> frames() const
    {
        // Only direct children count, so that frames nested deeper would not be mistaken for the
        // window's own.
        return window->findChildren<TFramZEPLO_PLUS_List*>(Qt::FindDirectChildrenOnly);
    }

    MessageBoxRecorder boxes;
    TFrmZEPLO_PLUS* window = nullptr;
};

class ScriptedWindow : public MainWindow {
protected:
    void open(const HostState& host)
    {
        // The answers must be in place first: making the window already asks the host for the
        // verification parameter.
        script(service, host);
        create();
        show();
    }
    ScriptedBusinessService service;
};

// Takes apart what open() does in one go, to tell the calls made on creation from those made on
// showing.
TEST_F(ScriptedWindow, ShowingMakesTheFrameLoadsItForTheFirstSetAndBindsTheToolbar)
{
    script(service, {});
    create();
    // Creation asks for the parameter and nothing else: no tree, no frame and no data until the
    // window is shown.
    EXPECT_EQ(methods(service.calls()), QStringList{u"Get_Account_SysParam"_s});
    EXPECT_EQ(service.calls()[0].paramXml,
              uR"(<Param FundID="0" Param="JCSZ_YHTCBKMSZSFFH" Default="3" Desc=""/>)"_s);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->tvYwlb->Items()->Count(), 0);
    EXPECT_TRUE(frames().isEmpty());

    // Drops the call made on creation, so the list below holds just what showing causes.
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
    // The order is part of the check. The empty FundID belongs to the time when the frame exists
    // but no set has reached it yet. After that, each of the two copies is loaded (vc_fhbz 1, then
    // 0) and followed by a comparison, and the holder of the edits is asked for last.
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

    // The toolbar buttons carry the frame's own action objects, so enabling or running an action
    // works through the button as well.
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
    // One refresh loads both copies, hence two list calls.
    EXPECT_EQ(service.callsOf(ListMethod).size(), 2u);
    QTest::mouseClick(window->btnClose, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// Tab leaves the grid after its last column for the selector, its button and the tabs, and comes
// back round to the grid; Shift+Tab goes the same way back.
TEST_F(ScriptedWindow, TabGoesFromTheGridToTheSelectorItsButtonAndTheTabs)
{
    open({});
    window->activateWindow();
    // Focus only moves in an active window, so the keys must not be sent before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    TDBGridEh* grid = frame()->CrashAccountItems_yfh->DBGridEh1;
    grid->setFocus();
    grid->SetSelectedIndex(0);
    auto focusName = [] {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    };
    // Presses Tab and notes after each step which widget has the focus and which grid column is
    // selected. The column is read even when the focus is elsewhere, to show that the grid keeps
    // its place.
    auto walk = [&](Qt::KeyboardModifiers modifiers, int steps) {
        QStringList names;
        for (int i = 0; i < steps; ++i) {
            // The key goes to whatever has the focus now, not to the grid each time, so the walk
            // follows the focus through the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            names << focusName() + u'@' + QString::number(grid->SelectedIndex());
        }
        return names;
    };
    const QStringList forward = walk({}, 6);
    // From column 0, Tab stops at columns 2 and 4 and then leaves. The grid keeps column 4 while
    // the focus is away, so the sixth step comes back to "@4". Backwards it goes over 2 to 0,
    // leaves, and returns to "@0".
    EXPECT_EQ(forward, (QStringList{u"DBGridEh1@2"_s, u"DBGridEh1@4"_s, u"cbBookList@4"_s, u"btnEdit@4"_s,
                                    u"qt_tabwidget_tabbar@4"_s, u"DBGridEh1@4"_s}));
    const QStringList back = walk(Qt::ShiftModifier, 6);
    EXPECT_EQ(back, (QStringList{u"DBGridEh1@2"_s, u"DBGridEh1@0"_s, u"qt_tabwidget_tabbar@0"_s,
                                 u"btnEdit@0"_s, u"cbBookList@0"_s, u"DBGridEh1@0"_s}));
}

TEST_F(ScriptedWindow, TheVerificationParameterDecidesTheButtonsTheContextAndTheColumns)
{
    struct Case {
        const char* name;
        std::optional<QString> parameter;
        bool inForce;
    };
    // Only the values 1 and 2 put verification in force; 3, a missing parameter and a text that is
    // no number all leave it off.
    const Case cases[] = {
        {"3: off", u"3"_s, false},
        {"missing: off", std::nullopt, false},
        {"no integer: off", u"abc"_s, false},
        {"2: by the rules", u"2"_s, true},
        {"1: shown, never enabled", u"1"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostState host;
        host.parameter = c.parameter;
        open(host);
        ASSERT_NE(frame(), nullptr);
        EXPECT_EQ(window->IsVerifyEnabled(), c.inForce);
        // Read by name as well, since the value must also be available as a Qt property.
        EXPECT_EQ(window->property("IsVerifyEnabled").toBool(), c.inForce);
        for (TToolButton* button : {window->btnVerify, window->btnUndo, window->btn3})
            EXPECT_EQ(button->isVisible(), c.inForce) << button->objectName().toStdString();
        EXPECT_EQ(frame()->Verify(), c.inForce ? 1 : 0) << "the context's Verify";
        EXPECT_EQ(frame()->VerifyEnabled(), c.inForce);
        // The second mode depends on the parameter too: in force, the list of modes holds vmUndo,
        // otherwise vmUnVerify.
        EXPECT_EQ(frame()->VerifyModes(), c.inForce ? TVerifyModes{vmUndo} : TVerifyModes{vmUnVerify});
        EXPECT_EQ(hasColumn(frame()->DBGridEh1, u"state"_s), c.inForce);
        EXPECT_EQ(hasColumn(frame()->DBGridEh1, u"VC_FHR"_s), c.inForce);
        // Sets the member to null as it deletes the window, so the next round starts without one
        // and the destructor does not delete it a second time.
        delete std::exchange(window, nullptr);
    }
}

// The bar's buttons as they stand on screen, left to right; "|" for a separator.
QStringList toolbarOnScreen(const TToolBar& bar)
{
    QList<TToolButton*> shown;
    for (int i = 0; i < bar.ButtonCount(); ++i) {
        if (bar.Buttons(i)->isVisible())
            shown.append(bar.Buttons(i));
    }
    // Sorted by position, because the order of the indexes need not be the order on screen, and it
    // is the latter the test is about.
    std::sort(shown.begin(), shown.end(),
              [](const TToolButton* a, const TToolButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const TToolButton* button : shown)
        texts << (button->IsSeparator() ? u"|"_s : button->text());
    return texts;
}

// With verification off, the verify, reject and review buttons go, and with them the separator
// after the first two. The nine entries shrink to five, without a separator left standing at the
// front.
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

// The two buttons need parameter 2, differing copies, the matching right, and edits that are not
// the operator's own. The warning is independent of the rights and of the difference: it needs
// only parameter 2 and edits held by another operator. That is why the row with equal copies has
// both buttons off but the warning on.
TEST_F(ScriptedWindow, VerifyAndRejectFollowTheParameterTheDifferenceTheRightsAndThePendingEdits)
{
    struct Case {
        const char* name;
        QString parameter;
        bool differ;
        int grant;
        std::optional<int> editor;
        bool verify;
        bool reject;
        bool warning;
    };
    const Case cases[] = {
        {"nothing pending, both rights", u"2"_s, true, 12, std::nullopt, true, true, false},
        {"pending by me", u"2"_s, true, 12, Me, false, false, false},
        {"pending by another, verify right only", u"2"_s, true, 4, Other, true, false, true},
        {"pending by another, reject right only", u"2"_s, true, 8, Other, false, true, true},
        {"copies equal", u"2"_s, false, 12, Other, false, false, true},
        {"change right only", u"2"_s, true, 1, std::nullopt, false, false, false},
        {"parameter 1", u"1"_s, true, 12, Other, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostState host;
        host.parameter = c.parameter;
        host.differ = c.differ;
        host.grant = c.grant;
        host.editor = c.editor;
        open(host);
        ASSERT_NE(frame(), nullptr);
        // Action and button are both checked, so a button that lost its link to the action would
        // be noticed.
        EXPECT_EQ(frame()->acVerify->Enabled(), c.verify);
        EXPECT_EQ(window->btnVerify->isEnabled(), c.verify);
        EXPECT_EQ(frame()->acUndo->Enabled(), c.reject);
        EXPECT_EQ(window->btnUndo->isEnabled(), c.reject);
        EXPECT_EQ(window->lblDesc->isVisible(), c.warning);
        // The note goes with the warning and is empty without it. Name and time come from the
        // scripted answer about the pending edits.
        EXPECT_EQ(window->lblDesc->Hint(), c.warning ? u"修改人：李四，自 2026-05-01 09:30 起"_s : QString());
        delete std::exchange(window, nullptr);
    }
}

// The note follows the holder of the edits: another operator took them between two updates (the
// first one's were rejected meanwhile), and the warning names that one.
TEST_F(ScriptedWindow, TheWarningsNoteNamesWhoeverHoldsTheEditsNow)
{
    HostState host;
    host.editor = Other;
    open(host);
    ASSERT_TRUE(window->lblDesc->isVisible());
    EXPECT_EQ(window->lblDesc->Hint(), u"修改人：李四，自 2026-05-01 09:30 起"_s);

    // The host changes its mind while the window is open. The window learns of it through the
    // refresh, and the update after it renews the note.
    host.editor = Third;
    script(service, host);
    QTest::mouseClick(window->btnRefresh, Qt::LeftButton);
    runActionUpdates();
    EXPECT_EQ(frame()->EditorID(), Third);
    EXPECT_TRUE(window->lblDesc->isVisible());
    // The user list has no entry for this operator, so the name must have been fetched again with
    // the holder of the edits.
    EXPECT_EQ(window->lblDesc->Hint(), u"修改人：王五，自 2026-05-01 09:30 起"_s);
}

TEST_F(ScriptedWindow, TheWarningIsHiddenFromTheFirstShowOnWhenTheParameterIsNotTwo)
{
    for (const QString& parameter : {u"3"_s, u"1"_s}) {
        HostState host;
        host.parameter = parameter;
        host.editor = Other;
        // Goes without open(), which would settle the window at once and so skip the moment before
        // the frame exists.
        script(service, host);
        create();
        window->show();
        // Before the posted message has made the frame, too.
        EXPECT_FALSE(window->lblDesc->isVisible()) << parameter.toStdString();
        settle();
        runActionUpdates();
        EXPECT_FALSE(window->lblDesc->isVisible()) << parameter.toStdString();
        delete std::exchange(window, nullptr);
    }
}

TEST_F(ScriptedWindow, AccountSetMessageSelectsTheSetOnlyWithItsCommand)
{
    open({});
    ASSERT_NE(frame(), nullptr);
    service.clearCalls();
    // The message carries the id of a set that exists, but a different command. The set must then
    // stay and the host must not be asked anything.
    PostMessage(window, AccountSetChangedMessage, 1, 102);
    settle();
    EXPECT_TRUE(service.calls().empty());
    EXPECT_EQ(window->cbztbh->SelectedID(), u"101"_s);

    PostMessage(window, AccountSetChangedMessage, SelectAccountSetCommand, 102);
    settle();
    EXPECT_EQ(window->cbztbh->SelectedID(), u"102"_s);
    EXPECT_EQ(frame()->FundID(), u"102"_s);
    ASSERT_FALSE(service.callsOf(ListMethod).empty());
    // The last list call is the one to look at, as it must already name the new set.
    EXPECT_TRUE(service.callsOf(ListMethod).back().paramXml.contains(uR"(FundID="102")"_s));
}

TEST_F(ScriptedWindow, GroupNodesCannotBeSelectedAndNothingCollapses)
{
    open({});
    TTreeNode* frameNode = window->tvYwlb->Selected();
    ASSERT_NE(frameNode, nullptr);
    // A node without a frame stands for a group. It gets a child because a node needs one to
    // expand.
    auto* group = window->tvYwlb->Items()->AddChild<TYwlbNode>(nullptr, u"分组"_s);
    window->tvYwlb->Items()->AddChild<TYwlbNode>(group, u"子分组"_s);
    window->tvYwlb->SetSelected(group);
    // Selecting the group is refused, and the node with the frame stays selected.
    EXPECT_EQ(window->tvYwlb->Selected(), frameNode);

    // Expanded first, so the attempt to collapse starts from an open node and the check below
    // means something.
    group->SetExpanded(true);
    group->SetExpanded(false);
    EXPECT_TRUE(group->Expanded());
}

TEST_F(ScriptedWindow, RebuildRefillsTheTreeWithoutSelectingAndKeepsTheFrameOnScreenBound)
{
    HostState host;
    // With edits held by another operator the warning is on at first, so the test can see it go
    // after the rebuild.
    host.editor = Other;
    open(host);
    TFramZEPLO_PLUS_List* shown = frame();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(window->lblDesc->isVisible());
    service.clearCalls();

    // The host reaches the window through this interface, so the test takes the same way in.
    auto* plugIn = qobject_cast<IPlugInForm*>(window);
    ASSERT_NE(plugIn, nullptr);
    EXPECT_EQ(plugIn->PlugInStatus(), 0);
    // The tree gets a new node, but no node is selected and no call is made. The frame on screen
    // is the same object as before, and the toolbar still holds its actions.
    plugIn->Rebuild();
    settle();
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

// The frame does not depend on there being a set. It is made with an empty FundID, asks for no
// list, leaves its dataset closed, and shows no message about it.
TEST_F(ScriptedWindow, WithoutAnAccountSetTheFrameIsMadeButLoadsNothing)
{
    HostState host;
    host.sets.clear();
    open(host);
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(service.callsOf(ListMethod).empty());
    EXPECT_EQ(frame()->FundID(), QString());
    EXPECT_FALSE(frame()->FDataSet_yfh->Active());
    EXPECT_FALSE(window->btnVerify->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ScriptedWindow, ShowingTheWindowAgainReplacesItsFrameInsteadOfPilingFramesUp)
{
    open({});
    // The pointer turns null when the frame is destroyed, which is how the test knows that the old
    // frame is really gone and not just hidden.
    QPointer<TFramZEPLO_PLUS_List> first = frame();
    ASSERT_FALSE(first.isNull());
    // Closing only hides the window, so the same object can be shown again.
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
    // The second tab serves as a mark: a frame made anew would not be expected to stand there by
    // itself.
    shown->pagecontrol1->SetActivePageIndex(1);
    // Cleared just before minimising, so any call in the list afterwards came from the minimising
    // or the restoring.
    service.clearCalls();

    window->showMinimized();
    settle();
    ASSERT_TRUE(window->isMinimized());
    window->showNormal();
    settle();
    ASSERT_FALSE(window->isMinimized());
    ASSERT_EQ(frame(), shown.data());
    EXPECT_EQ(frames().size(), 1);
    EXPECT_EQ(shown->pagecontrol1->ActivePageIndex(), 1);
    EXPECT_EQ(window->btnRefresh->Action(), shown->acRefresh);
    EXPECT_EQ(methods(service.calls()), QStringList());
}

TEST_F(ScriptedWindow, AFailedLoadIsReportedByTheFrameAloneAndTheFrameStaysBound)
{
    script(service, {});
    // Comes after script(), which has just given this method a proper answer.
    service.fail(ListMethod, u"列表失败"_s);
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    // At least one box, and each with the text of the frame's error. The number is left open
    // because a load asks for the list more than once; a second report from the window in other
    // words would fail here.
    ASSERT_FALSE(boxes.shown().empty());
    for (const MessageBoxRecorder::Shown& box : boxes.shown())
        EXPECT_EQ(box.text, u"列表失败"_s);
    EXPECT_EQ(window->btnRefresh->Action(), frame()->acRefresh);
}

// --- The whole flow on a real SQLite service with the demo data.

class DemoWindow : public MainWindow {
protected:
    void SetUp() override
    {
        {
            // The inner block closes this connection before the service opens its own on the same
            // file. Filling returns the operators' passwords, which logIn() needs.
            Database db(database.location());
            credentials = fillDemoDatabase(db, database.folder() + u"/operators.txt"_s, 1000);
        }
        logIn(u"maker"_s);
    }
    // The service goes with this fixture, before the base class deletes the window. Clearing the
    // registration first keeps it from pointing at a service that no longer exists.
    void TearDown() override { registerBusinessService(nullptr); }

    // Replaces the service by one on which the named operator is logged in. The name must be one
    // of the demo's operators, because the id is read afterwards without a check. An open window
    // should be deleted first, as the tests do.
    void logIn(const QString& name)
    {
        auto next = std::make_unique<SqlBusinessService>(std::make_unique<Database>(database.location()));
        QString error;
        for (const DemoOperator& op : credentials.operators) {
            if (op.name == name) {
                ASSERT_TRUE(next->login(name, op.password, error)) << error.toStdString();
            }
        }
        // The new service is registered before the move destroys the old one, so the registration
        // never points at a dead object.
        registerBusinessService(next.get());
        setCurrentUserID(*next->operatorId());
        service = std::move(next);
    }

    TestDatabase database{TestBackend::Sqlite};
    DemoCredentials credentials;
    std::unique_ptr<SqlBusinessService> service;
};

// Renders the window on the demo data to main_window_demo.png (and, with the other tab,
// main_window_demo_unverified.png) in the working folder, for a look by eye.
TEST_F(DemoWindow, TheWindowOnTheDemoDataShowsToolbarSelectorTabsAndLegend)
{
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(window->cbztbh->SelectedID(), u"101"_s);
    EXPECT_GT(frame()->FDataSet_yfh->RecordCount(), 10);
    EXPECT_GT(frame()->FDataSet_wfh->RecordCount(), 10);
    for (const auto& [page, file] :
         {std::pair{0, u"main_window_demo.png"_s}, std::pair{1, u"main_window_demo_unverified.png"_s}}) {
        frame()->pagecontrol1->SetActivePageIndex(page);
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        const QString path = QDir::current().filePath(file);
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
        // The picture has to cover the whole window, whatever it shows.
        EXPECT_EQ(shot.size(), window->size());
        // Counts the different colours, looking at every second pixel both ways to save time. An
        // area filled with one or two colours stays far below the limit; a drawn window does not.
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 20) << "a blank picture";
    }
    for (QWidget* part : std::initializer_list<QWidget*>{window->ToolBar1, window->cbztbh, window->tbHint,
                                                         window->Label5, frame()->pagecontrol1})
        EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString();
}

TEST_F(DemoWindow, AnotherOperatorsPendingEditsWarnNameTheirHolderAndMayBeVerified)
{
    // The maker changes an account of the unverified copy: the maker holds the edits now.
    Variant result;
    QString error;
    // Calls the service directly, before there is a window, so the edit is already pending when
    // the window first loads. vc_fhbz="0" names the unverified copy, and a negative result means
    // failure.
    ASSERT_GE(service->call(u"qeZEPLO_PLUS_CashAccount_Add"_s,
                            uR"(<Param FundID="101" code="100201" jllx="1" vc_fhbz="0"/>)"_s, result, error),
              0)
        << error.toStdString();

    create();
    show();
    ASSERT_NE(frame(), nullptr);
    // The edit is known to the frame, yet there is no warning and no way to verify, because the
    // operator holds it personally.
    EXPECT_TRUE(frame()->PendingEdit());
    EXPECT_FALSE(window->lblDesc->isVisible()) << "the maker's own edits";
    EXPECT_FALSE(window->btnVerify->isEnabled());
    // The maker's window must be gone before the checker logs in, since that replaces the service
    // under it.
    delete std::exchange(window, nullptr);

    logIn(u"checker"_s);
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(window->lblDesc->isVisible());
    EXPECT_TRUE(window->lblDesc->Hint().startsWith(u"修改人：maker，自 "_s))
        << window->lblDesc->Hint().toStdString();
    ASSERT_TRUE(window->btnVerify->isEnabled());
    // Both buttons are checked before the click, because verifying makes the copies equal and
    // turns them off again.
    ASSERT_TRUE(window->btnUndo->isEnabled());

    QTest::mouseClick(window->btnVerify, Qt::LeftButton);
    runActionUpdates();
    EXPECT_FALSE(frame()->PendingEdit());
    EXPECT_FALSE(window->lblDesc->isVisible());
    EXPECT_FALSE(window->btnVerify->isEnabled()) << "the copies are equal again";
}

// Renders the checker's review of the demo's three pending edits to review_changes_demo.png in
// the working folder: the count in the caption, and the three lines drawn in the list.
TEST_F(DemoWindow, TheReviewOfTheDemosPendingEditsShowsItsThreeLines)
{
    // SetUp() has logged in the maker, so the operator is changed before the window is made.
    logIn(u"checker"_s);
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    bool shown = false;
    // The hook looks at the dialog while it is open and returns its result, so the test does not
    // wait for a person. Any other dialog is rejected, which leaves the flag false and fails the
    // test at the end.
    const ScopedModalHook hook([&](QDialog& modal) {
        auto* dialog = qobject_cast<TFrmReviewChanges*>(&modal);
        if (!dialog)
            return int(QDialog::Rejected);
        shown = true;
        runActionUpdates();
        EXPECT_EQ(dialog->Caption(), u"查看变更（3 项）"_s);
        const QTableWidget& list = *dialog->lvChanges;
        QStringList lines;
        // Columns 0 and 2 hold the account and the kind of change, joined into one text for each
        // line.
        for (int row = 0; row < list.rowCount(); ++row)
            lines << list.item(row, 0)->text() + u' ' + list.item(row, 2)->text();
        EXPECT_EQ(lines, (QStringList{u"10020102 修改"_s, u"102101 修改"_s, u"10310103 修改"_s}));

        const QImage shot = dialog->grab().toImage();
        const QString path = QDir::current().filePath(u"review_changes_demo.png"_s);
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
        EXPECT_EQ(shot.size(), dialog->size());
        // Each line is on screen and has text drawn in it.
        for (int row = 0; row < list.rowCount(); ++row) {
            // visualRect() counts from the list's viewport and the picture from the dialog, so the
            // corner has to be mapped. The width is that of the viewport, to take in the text of
            // all columns and not just the first.
            const QRect line(
                list.viewport()->mapTo(dialog, list.visualRect(list.model()->index(row, 0)).topLeft()),
                QSize(list.viewport()->width(), list.rowHeight(row)));
            // A line that is scrolled or cut off would lie partly outside the picture.
            EXPECT_TRUE(shot.rect().contains(line)) << row;
            int dark = 0;
            const QRect inside = line & shot.rect();
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                // Counts pixels darker than 96 on a scale from 0 to 255. Text leaves many of them,
                // while a light, empty line leaves next to none.
                for (int x = inside.left(); x <= inside.right(); ++x)
                    dark += qGray(shot.pixel(x, y)) < 96 ? 1 : 0;
            }
            EXPECT_GT(dark, 50) << "no text on line " << row;
        }
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(window->btnReview, Qt::LeftButton);
    // Without this the test would pass even if the click opened nothing, since the checks above
    // run only inside the hook.
    EXPECT_TRUE(shown);
}

// Renders the preview of the report on the demo's verified copy to report_preview_demo.png in the
// working folder, for a look by eye.
TEST_F(DemoWindow, TheReportPreviewOnTheDemoData)
{
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    bool shown = false;
    const ScopedModalHook hook([&](QDialog& modal) {
        auto* dialog = qobject_cast<TFrmReportPreview*>(&modal);
        if (!dialog)
            return int(QDialog::Rejected);
        shown = true;
        // The demo data must give the report something to count, or the comparison below could
        // hold with nothing taken at all.
        EXPECT_GT(dialog->Preview().counted().taken, 0);
        EXPECT_GT(dialog->Preview().shown().taken, dialog->Preview().counted().taken);
        const QImage shot = dialog->grab().toImage();
        const QString path = QDir::current().filePath(u"report_preview_demo.png"_s);
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(window->btnPreview, Qt::LeftButton);
    // Shows that the hook has met the preview and its checks have run.
    EXPECT_TRUE(shown);
}

// The database file deleted under the open window: a click on a switch changes nothing, and the
// window says why instead of letting the change go into a file nobody reads again.
TEST_F(DemoWindow, AChangeAfterTheDatabaseFileWasDeletedIsRefusedInTheWindow)
{
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    // Kept before the file is removed, because the message expected below has to name the same
    // path.
    const QString file = database.location().target;
    ASSERT_TRUE(QFile::remove(file));
    // Clicks a switch of an account in the unverified copy, the one that can be changed, so the
    // click really tries to write.
    accountframe::clickCell(*frame(), TAccountTable::Unverified, u"1002"_s, u"可用头寸"_s);
    settle();
    // Exactly one box: the refusal must be shown, and shown once. The assertion also guards the
    // access to the first entry below.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, u"数据库文件 %1 已不存在，修改未保存"_s.arg(file));
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Critical);
}

} // namespace
