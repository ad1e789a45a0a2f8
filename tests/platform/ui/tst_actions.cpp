/*
 * These tests cover how an action reaches the user: its update handler at idle time, the buttons
 * and menu items that mirror its properties, the order in which a key press finds a handler, and
 * the display that receives what handlers throw. Apart from the two Action tests, each one builds
 * a FormWithActions, adds actions or controls, and then changes, shows or drives them with
 * synthetic mouse and key events or an idle event loop. Handlers note what ran in local counters
 * and string lists captured by address, so those locals must still be alive when the last event
 * arrives.
 */
#include "UiTestSupport.h"
#include "core/Exception.h"
#include "ui/TAction.h"
#include "ui/TActionList.h"
#include "ui/TButton.h"
#include "ui/TForm.h"
#include "ui/TFrame.h"
#include "ui/TMenuItem.h"
#include "ui/TPopupMenu.h"
#include "ui/TToolBar.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A form with one action list and, on demand, frames that bring their own.
struct FormWithActions {
    // Must stay declared before list, because the initializer of list takes its address and
    // members are initialised in declaration order.
    TForm form{nullptr, u"form"_s};
    TActionList* list = new TActionList(&form, u"ActionList1"_s);

    // The handler keeps a copy of the name but only the pointer ran, so the list must stay alive
    // as long as something can execute the action. Tests compare the collected names to see both
    // which actions ran and in what order.
    TAction* addAction(TActionList* to, const QString& name, const QKeySequence& key, QStringList* ran)
    {
        auto* action = new TAction(to, name);
        action->SetShortCut(key);
        action->OnExecute = [ran, name](QObject*) { ran->append(name); };
        return action;
    }

    // A frame filling the form, with its own action list.
    TActionList* addFrame(const QString& name)
    {
        // Two frames added this way cover the same area, and each list has the same name as the
        // form's own. Tests therefore tell the lists apart by pointer and the actions by their
        // prefixed names.
        auto* frame = new TFrame(&form, name);
        frame->SetAlign(alClient);
        return new TActionList(frame, u"ActionList1"_s);
    }

    void show()
    {
        form.SetClientSize(300, 200);
        form.show();
        // A fatal assertion needs a function returning void and leaves only that function: if the
        // window is not exposed, the failure is recorded and the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

TEST(ActionUpdates, RunWhenTheApplicationGoesIdleForActionsOnScreen)
{
    FormWithActions shown;
    FormWithActions hidden;
    int shownUpdates = 0;
    int hiddenUpdates = 0;
    (new TAction(shown.list, u"acShown"_s))->OnUpdate = [&](QObject*) { ++shownUpdates; };
    (new TAction(hidden.list, u"acHidden"_s))->OnUpdate = [&](QObject*) { ++hiddenUpdates; };
    shown.show();
    // Showing a form can already run update handlers, as RunBeforeABoundControlIsShown relies on.
    // Resetting the counter makes the check below depend on the idle time alone.
    shownUpdates = 0;

    runUntilIdle();

    // At least one, not exactly one, since the loop may go idle several times within the 30 ms.
    EXPECT_GE(shownUpdates, 1);
    EXPECT_EQ(hiddenUpdates, 0);
}

// The update handler runs an event loop of its own, which goes idle too. If that started another
// update pass, the handler would be entered again before --depth, depth would reach 2 and deepest
// would keep that value. Expecting exactly 1 also proves that the handler ran, because deepest
// starts at 0.
TEST(ActionUpdates, ANestedEventLoopInAHandlerStartsNoSecondPass)
{
    FormWithActions shown;
    int depth = 0;
    int deepest = 0;
    (new TAction(shown.list, u"acNested"_s))->OnUpdate = [&](QObject*) {
        deepest = std::max(deepest, ++depth);
        runUntilIdle(std::chrono::milliseconds(5));
        --depth;
    };
    shown.show();
    runUntilIdle();
    EXPECT_EQ(deepest, 1);
}

TEST(ActionUpdates, RunBeforeABoundControlIsShown)
{
    FormWithActions hidden;
    auto* action = new TAction(hidden.list, u"acRefresh"_s);
    action->OnUpdate = [](QObject* sender) { static_cast<TAction*>(sender)->SetCaption(u"刷新"_s); };
    auto* bar = new TToolBar(&hidden.form, u"ToolBar1"_s);
    auto* button = new TToolButton(bar, u"btnRefresh"_s);
    button->SetAction(action);
    // The caption is set only by the update handler, so an empty text here shows that binding the
    // action has not run it.
    EXPECT_EQ(button->text(), QString());

    // The check follows without any event processing by the test, so the update has to happen
    // within show() for the button to have its text.
    hidden.form.show(); // no idle time in between
    EXPECT_EQ(button->text(), u"刷新"_s);
}

// One property of an action and how each kind of bound control shows it.
struct FollowCase {
    // Doubles as the name of the generated test, so it may hold only letters, digits and
    // underscores and must be unique in the suite.
    const char* property;
    std::function<void(TAction&)> change;
    std::function<bool(const QAbstractButton&)> buttonShows;
    std::function<bool(const QAction&)> menuShows;
    bool pushButtonShowsIt = true; // a push button has no checked look
};

class BoundControls : public testing::TestWithParam<FollowCase> {};

// Binds one action to three kinds of control and changes it afterwards, so the controls have to
// follow a later change and not just copy the state at binding time. The form is never shown, so
// the changes must arrive without a window or an idle pass.
TEST_P(BoundControls, FollowTheAction)
{
    const FollowCase& test = GetParam();
    FormWithActions holder;
    auto* action = new TAction(holder.list, u"acVerify"_s);
    // Differs from the caption that the caption case sets, so that case cannot pass on the text
    // taken over at binding.
    action->SetCaption(u"复核"_s);
    auto* bar = new TToolBar(&holder.form, u"ToolBar1"_s);
    auto* toolButton = new TToolButton(bar, u"btnVerify"_s);
    auto* button = new TButton(&holder.form, u"BBtnVerify"_s);
    // Declared after holder and so destroyed before the form it was given as owner.
    TPopupMenu menu(&holder.form, u"PopupMenu1"_s);
    auto* item = new TMenuItem(&holder.form, u"NacVerify"_s);
    menu.Items()->Add(item);
    // The element type is spelled out because the three pointers have different types, from which
    // a plain braced list could not deduce a common one.
    for (ActionClient* client : std::initializer_list<ActionClient*>{toolButton, button, item})
        client->SetAction(action);

    test.change(*action);

    EXPECT_TRUE(test.buttonShows(*toolButton)) << "tool button";
    if (test.pushButtonShowsIt) {
        EXPECT_TRUE(test.buttonShows(*button)) << "button";
    }
    EXPECT_TRUE(test.menuShows(*item->QtAction())) << "menu item";
}

// The visible case asks isHidden() and not !isVisible(): in a form that is never shown,
// isVisible() is false for every control, so the check would pass without any change. The checked
// case also asks the menu's QAction for isCheckable(), and its final false skips the push button.
INSTANTIATE_TEST_SUITE_P(
    Properties, BoundControls,
    testing::Values(FollowCase{"caption", [](TAction& a) { a.SetCaption(u"拒绝复核"_s); },
                               [](const QAbstractButton& b) { return b.text() == u"拒绝复核"_s; },
                               [](const QAction& m) { return m.text() == u"拒绝复核"_s; }},
                    FollowCase{"hint", [](TAction& a) { a.SetHint(u"复核当前账套"_s); },
                               [](const QAbstractButton& b) { return b.toolTip() == u"复核当前账套"_s; },
                               [](const QAction& m) { return m.toolTip() == u"复核当前账套"_s; }},
                    FollowCase{"enabled", [](TAction& a) { a.SetEnabled(false); },
                               [](const QAbstractButton& b) { return !b.isEnabled(); },
                               [](const QAction& m) { return !m.isEnabled(); }},
                    FollowCase{"visible", [](TAction& a) { a.SetVisible(false); },
                               [](const QAbstractButton& b) { return b.isHidden(); },
                               [](const QAction& m) { return !m.isVisible(); }},
                    FollowCase{"checked", [](TAction& a) { a.SetChecked(true); },
                               [](const QAbstractButton& b) { return b.isChecked(); },
                               [](const QAction& m) { return m.isCheckable() && m.isChecked(); }, false}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.property); });

TEST(Action, AHintFollowingTheCaptionFollowsItUntilAHintIsSet)
{
    TActionList list(nullptr, u"ActionList1"_s);
    TAction action(&list, u"acUndo"_s);
    action.SetCaption(u"撤销"_s);
    EXPECT_TRUE(action.Hint().isEmpty()) << "off at start";

    // Switching the option on takes over the present caption at once, without waiting for the next
    // SetCaption.
    action.SetHintFollowsCaption(true);
    EXPECT_EQ(action.Hint(), u"撤销");
    action.SetCaption(u"拒绝复核"_s);
    EXPECT_EQ(action.Hint(), u"拒绝复核");
    EXPECT_EQ(action.toolTip(), u"拒绝复核");

    // An explicit hint switches the following off, so the caption set next leaves the hint as it
    // is.
    action.SetHint(u"拒绝当前账套的修改"_s);
    action.SetCaption(u"拒绝"_s);
    EXPECT_FALSE(action.HintFollowsCaption());
    EXPECT_EQ(action.Hint(), u"拒绝当前账套的修改");
}

// Execute() runs the update handler first and looks at the enabled state afterwards. In the third
// case the action starts enabled, its update handler disables it, and so Execute() returns false
// and ran stays 0. An enabled action without a handler returns false as well: the result tells
// whether a handler ran, not whether the action was enabled.
TEST(Action, ExecuteRunsTheHandlerOnlyWhenEnabledAfterTheUpdate)
{
    struct Case {
        const char* title;
        bool enabled;
        bool updateDisables;
        bool hasHandler;
        bool runs;
    };
    const Case cases[] = {
        {"enabled with a handler", true, false, true, true},
        {"disabled", false, false, true, false},
        {"disabled by its update handler", true, true, true, false},
        {"without a handler", true, false, false, false},
    };
    for (const Case& test : cases) {
        TActionList list(nullptr, u"list"_s);
        // Destroyed before the list, being declared after it.
        TAction action(&list, u"acEdit"_s);
        action.SetEnabled(test.enabled);
        action.SetVisible(false); // hidden actions still run, as shortcuts of hidden menu items do
        if (test.updateDisables)
            action.OnUpdate = [](QObject* sender) { static_cast<TAction*>(sender)->SetEnabled(false); };
        int ran = 0;
        if (test.hasHandler)
            action.OnExecute = [&](QObject* sender) {
                EXPECT_EQ(sender, &action);
                ++ran;
            };
        EXPECT_EQ(action.Execute(), test.runs) << test.title;
        EXPECT_EQ(ran, test.runs ? 1 : 0) << test.title;
    }
}

// The places where the platform calls handlers out of the event loop.
struct EntryCase {
    // Used as the generated test's name, hence the underscores instead of spaces.
    const char* title;
    std::function<void(FormWithActions&, TAction&)> trigger;
};

class HandlerErrorsStop : public testing::TestWithParam<EntryCase> {};

// Exceptions must not travel through Qt's event dispatch, so each entry point has to stop them
// itself. Comparing with a list of exactly one message catches an error that is lost as well as
// one reported twice.
TEST_P(HandlerErrorsStop, AtTheErrorDisplay)
{
    FormWithActions holder;
    auto* action = new TAction(holder.list, u"acDel"_s);
    action->SetShortCut(QKeySequence(Qt::Key_Delete));
    action->OnExecute = [](QObject*) { throw Exception(u"删除失败"_s); };
    // Has to exist before the trigger runs, since it collects messages only during its own
    // lifetime.
    CollectedHandlerErrors errors;

    GetParam().trigger(holder, *action);

    EXPECT_EQ(errors.messages(), QStringList{u"删除失败"_s});
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, HandlerErrorsStop,
                         testing::Values(EntryCase{"tool_button",
                                                   [](FormWithActions& holder, TAction& action) {
                                                       auto* bar = new TToolBar(&holder.form, u"ToolBar1"_s);
                                                       auto* button = new TToolButton(bar, u"btnDel"_s);
                                                       button->SetAction(&action);
                                                       holder.show();
                                                       QTest::mouseClick(button, Qt::LeftButton);
                                                   }},
                                         EntryCase{"button",
                                                   [](FormWithActions& holder, TAction& action) {
                                                       auto* button = new TButton(&holder.form, u"btnDel"_s);
                                                       button->SetAction(&action);
                                                       holder.show();
                                                       QTest::mouseClick(button, Qt::LeftButton);
                                                   }},
                                         EntryCase{"menu_item",
                                                   [](FormWithActions& holder, TAction& action) {
                                                       auto* menu =
                                                           new TPopupMenu(&holder.form, u"PopupMenu1"_s);
                                                       auto* item = new TMenuItem(menu, u"NacDel"_s);
                                                       menu->Items()->Add(item);
                                                       item->SetAction(&action);
                                                       // Fires the item without opening the menu, which
                                                       // would start an event loop waiting for the user.
                                                       item->QtAction()->trigger();
                                                   }},
                                         EntryCase{"shortcut_key",
                                                   [](FormWithActions& holder, TAction&) {
                                                       holder.show();
                                                       // The key goes to the form itself, with no button or
                                                       // menu bound to the action, so only the shortcut can
                                                       // lead to the handler.
                                                       QTest::keyClick(&holder.form, Qt::Key_Delete);
                                                   }},
                                         EntryCase{"idle_update",
                                                   [](FormWithActions& holder, TAction& action) {
                                                       // Without an execute handler the one expected
                                                       // message can come only from the update handler.
                                                       action.OnExecute = nullptr;
                                                       action.OnUpdate = [&action](QObject*) {
                                                           // Cleared before the throw, because another idle
                                                           // pass would add the message a second time.
                                                           action.OnUpdate =
                                                               nullptr; // once is enough to see it arrive
                                                           throw Exception(u"删除失败"_s);
                                                       };
                                                       holder.show();
                                                       runUntilIdle();
                                                   }}),
                         [](const testing::TestParamInfo<EntryCase>& info) {
                             return std::string(info.param.title);
                         });

// The form's own list comes first but has no F5, so the first press goes on to the list of the
// first frame and runs yfh. Moving the second list to the front makes the next press run wfh. Once
// wfh is disabled, the third press falls back to yfh although the second list is still in front.
// Ctrl+F is found in the form's list despite the move.
TEST(Shortcuts, AreResolvedAgainstTheFirstActionListFirst)
{
    FormWithActions holder;
    QStringList ran;
    TActionList* first = holder.addFrame(u"CrashAccountItems_yfh"_s);
    TActionList* second = holder.addFrame(u"CrashAccountItems_wfh"_s);
    holder.addAction(first, u"yfh.acRefresh"_s, Qt::Key_F5, &ran);
    TAction* secondRefresh = holder.addAction(second, u"wfh.acRefresh"_s, Qt::Key_F5, &ran);
    holder.addAction(holder.list, u"form.acFind"_s, QKeySequence(Qt::CTRL | Qt::Key_F), &ran);
    holder.show();
    ASSERT_EQ(holder.form.ActionLists(), (QList<TActionList*>{holder.list, first, second}));

    QTest::keyClick(&holder.form, Qt::Key_F5);
    holder.form.MoveActionListToFront(second);
    QTest::keyClick(&holder.form, Qt::Key_F5);
    secondRefresh->SetEnabled(false); // a list whose action cannot run passes the key on
    QTest::keyClick(&holder.form, Qt::Key_F5);
    QTest::keyClick(&holder.form, Qt::Key_F, Qt::ControlModifier);

    EXPECT_EQ(ran,
              (QStringList{u"yfh.acRefresh"_s, u"wfh.acRefresh"_s, u"yfh.acRefresh"_s, u"form.acFind"_s}));
}

// The menu item and the form's action share F2. Each press must run one of them only: the item
// while it is visible, the action once it is hidden.
TEST(Shortcuts, ThePopupMenuOfTheFocusedControlComesFirst)
{
    FormWithActions holder;
    QStringList ran;
    holder.addAction(holder.list, u"form.acEdit"_s, Qt::Key_F2, &ran);
    auto* edit = new QLineEdit(&holder.form);
    auto* menu = new TPopupMenu(&holder.form, u"PopupMenu1"_s);
    auto* item = new TMenuItem(menu, u"NacEdit"_s);
    item->SetShortCut(Qt::Key_F2);
    item->OnClick = [&](QObject*) { ran.append(u"NacEdit"_s); };
    menu->Items()->Add(item);
    setPopupMenu(edit, menu);
    holder.show();
    // Focus decides whose popup menu is asked first, so the edit needs it before the key is sent.
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_F2);
    item->SetVisible(false); // a hidden item leaves the key to the form
    QTest::keyClick(edit, Qt::Key_F2);

    EXPECT_EQ(ran, (QStringList{u"NacEdit"_s, u"form.acEdit"_s}));
}

TEST(Shortcuts, AKeyAControlTakesForItselfStaysWithIt)
{
    FormWithActions holder;
    QStringList ran;
    holder.addAction(holder.list, u"acDel"_s, Qt::Key_Delete, &ran);
    auto* edit = new QLineEdit(u"abc"_s, &holder.form);
    holder.show();
    edit->setFocus();
    // Delete removes the character after the cursor: from position 0 "abc" becomes "bc". At the
    // end of the text it would change nothing, and the test could not tell whether the edit had
    // received the key.
    edit->setCursorPosition(0);

    QTest::keyClick(edit, Qt::Key_Delete);

    EXPECT_EQ(edit->text(), u"bc"_s);
    EXPECT_TRUE(ran.isEmpty());
}

} // namespace
