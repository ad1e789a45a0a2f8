// The main window's verification rule: the host's parameter decides whether verification is in
// force; the difference, the rights and the pending edits decide the verify and reject buttons and
// the warning line. On the scripted host, and end to end on the demo data.
#include "DemoMainWindow.h"
#include "ui/TLabel.h"
#include "ui/TToolBar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mainwindowtest;

namespace {

// Only the texts 1 and 2 put verification in force. A missing parameter or one that is no integer
// counts as off, the same as 3. Each case opens a window of its own, because the buttons, the
// context's Verify and the grid's columns are all compared with one flag.
TEST_F(ScriptedWindow, TheVerificationParameterDecidesTheButtonsTheContextAndTheColumns)
{
    struct Case {
        const char* name;
        std::optional<QString> parameter;
        bool inForce;
    };
    // With 1 the buttons are shown here, but the next test expects both of them disabled; only 2
    // lets the rules enable them.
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
        EXPECT_EQ(window->property("IsVerifyEnabled").toBool(), c.inForce);
        for (TToolButton* button : {window->btnVerify, window->btnUndo, window->btn3})
            EXPECT_EQ(button->isVisible(), c.inForce) << button->objectName().toStdString();
        EXPECT_EQ(frame()->Verify(), c.inForce ? 1 : 0) << "the context's Verify";
        EXPECT_EQ(frame()->VerifyEnabled(), c.inForce);
        // The set must hold exactly one mode, vmUndo when in force and vmUnVerify when off, so a
        // set holding both would fail.
        EXPECT_EQ(frame()->VerifyModes(), c.inForce ? TVerifyModes{vmUndo} : TVerifyModes{vmUnVerify});
        EXPECT_EQ(hasColumn(frame()->DBGridEh1, u"state"_s), c.inForce);
        EXPECT_EQ(hasColumn(frame()->DBGridEh1, u"VC_FHR"_s), c.inForce);
        // The member is null before the window is destroyed, so the next round starts without a
        // window and nothing can reach the old one through it.
        delete std::exchange(window, nullptr);
    }
}

// Verify and reject share three conditions: parameter 2, copies that differ, and no pending edits
// of one's own. Each then needs its own right. The warning depends on less, namely parameter 2 and
// edits held by another operator, so it still shows when the copies are equal and both buttons are
// off.
TEST_F(ScriptedWindow, VerifyAndRejectFollowTheParameterTheDifferenceTheRightsAndThePendingEdits)
{
    struct Case {
        const char* name;
        QString parameter;
        bool differ;
        // A sum of bits: 4 allows verifying, 8 allows rejecting, 12 is both, and 1 gives neither.
        int grant;
        std::optional<int> editor;
        bool verify;
        bool reject;
        bool warning;
    };
    // Take "pending by another, verify right only": the copies differ and grant 4 holds the verify
    // bit but not 8, so verify is on and reject off, and the foreign editor brings up the warning.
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
        // The frame's action and the window's button are checked separately, since the state has
        // to travel from one to the other.
        EXPECT_EQ(frame()->acVerify->Enabled(), c.verify);
        EXPECT_EQ(window->btnVerify->isEnabled(), c.verify);
        EXPECT_EQ(frame()->acUndo->Enabled(), c.reject);
        EXPECT_EQ(window->btnUndo->isEnabled(), c.reject);
        EXPECT_EQ(window->lblDesc->isVisible(), c.warning);
        // A hidden warning must also have an empty hint, so no earlier holder's name is left
        // behind.
        EXPECT_EQ(window->lblDesc->Hint(), c.warning ? u"修改人：李四，自 2026-05-01 09:30 起"_s : QString());
        delete std::exchange(window, nullptr);
    }
}

// The note follows the holder of the edits: another operator took them between two updates (the
// first one's were rejected meanwhile), and the warning names that one.
TEST_F(ScriptedWindow, TheWarningsNoteNamesWhoeverHoldsTheEditsNow)
{
    // The first holder has to be on display before the change; otherwise the second hint would not
    // prove that an old name is replaced.
    HostState host;
    host.editor = Other;
    open(host);
    ASSERT_TRUE(window->lblDesc->isVisible());
    EXPECT_EQ(window->lblDesc->Hint(), u"修改人：李四，自 2026-05-01 09:30 起"_s);

    host.editor = Third;
    // The service is scripted again under the open window. Nothing changes on screen until the
    // refresh reads the new answers and the action updates pass them on to the label.
    script(service, host);
    QTest::mouseClick(window->btnRefresh, Qt::LeftButton);
    runActionUpdates();
    EXPECT_EQ(frame()->EditorID(), Third);
    EXPECT_TRUE(window->lblDesc->isVisible());
    EXPECT_EQ(window->lblDesc->Hint(), u"修改人：王五，自 2026-05-01 09:30 起"_s);
}

// The edits belong to another operator, which under parameter 2 would bring up the warning, so
// here the parameter alone keeps it hidden. The window is made and shown step by step instead of
// through open, because the state before the posted events run must be checked as well.
TEST_F(ScriptedWindow, TheWarningIsHiddenFromTheFirstShowOnWhenTheParameterIsNotTwo)
{
    for (const QString& parameter : {u"3"_s, u"1"_s}) {
        HostState host;
        host.parameter = parameter;
        host.editor = Other;
        script(service, host);
        create();
        window->show();
        // Before the posted message has made the frame, too.
        EXPECT_FALSE(window->lblDesc->isVisible()) << parameter.toStdString();
        processPostedEvents();
        runActionUpdates();
        EXPECT_FALSE(window->lblDesc->isVisible()) << parameter.toStdString();
        delete std::exchange(window, nullptr);
    }
}

// One set of pending edits is seen first by its maker and then by the checker, on the same demo
// service. The maker gets neither the warning nor the verify button; the checker gets both, and
// verifying ends the pending state.
TEST_F(DemoWindow, AnotherOperatorsPendingEditsWarnNameTheirHolderAndMayBeVerified)
{
    // The maker changes an account of the unverified copy: the maker holds the edits now.
    Variant result;
    QString error;
    ASSERT_GE(service->call(u"qeZEPLO_PLUS_CashAccount_Add"_s,
                            uR"(<Param FundID="101" code="100201" jllx="1" vc_fhbz="0"/>)"_s, result, error),
              0)
        << error.toStdString();

    create();
    show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(frame()->PendingEdit());
    EXPECT_FALSE(window->lblDesc->isVisible()) << "the maker's own edits";
    EXPECT_FALSE(window->btnVerify->isEnabled());
    delete std::exchange(window, nullptr);

    // The login changes only after the maker's window is gone, so the checker's window is built
    // from the start under the new operator.
    logIn(u"checker"_s);
    create();
    show();
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(window->lblDesc->isVisible());
    // Only the beginning is compared, because the time that follows is not fixed by this test.
    EXPECT_TRUE(window->lblDesc->Hint().startsWith(u"修改人：maker，自 "_s))
        << window->lblDesc->Hint().toStdString();
    ASSERT_TRUE(window->btnVerify->isEnabled());
    ASSERT_TRUE(window->btnUndo->isEnabled());

    QTest::mouseClick(window->btnVerify, Qt::LeftButton);
    runActionUpdates();
    EXPECT_FALSE(frame()->PendingEdit());
    EXPECT_FALSE(window->lblDesc->isVisible());
    EXPECT_FALSE(window->btnVerify->isEnabled()) << "the copies are equal again";
}

} // namespace
