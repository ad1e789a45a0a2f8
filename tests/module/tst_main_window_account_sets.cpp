// The main window's account sets: the selector's message that selects one, and a host without
// any. On the scripted host.
#include "ScriptedMainWindow.h"
#include "data/TADODataSet.h"
#include "ui/TToolBar.h"
#include "ui/WindowMessages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mainwindowtest;

namespace {

// Both tests open the window on the scripted host, then compare what it shows with the calls that
// reached the service.
TEST_F(ScriptedWindow, AccountSetMessageSelectsTheSetOnlyWithItsCommand)
{
    open({});
    ASSERT_NE(frame(), nullptr);
    // Drops the calls made while opening, so the check for no calls sees only what the message
    // caused.
    service.clearCalls();
    PostMessage(window, AccountSetChangedMessage, 1, 102);
    processPostedEvents();
    EXPECT_TRUE(service.calls().empty());
    EXPECT_EQ(window->cbztbh->SelectedID(), u"101"_s);

    // The same set id 102 as before; only the command differs, and now selector, frame and list
    // request must all move from 101 to 102.
    PostMessage(window, AccountSetChangedMessage, SelectAccountSetCommand, 102);
    processPostedEvents();
    EXPECT_EQ(window->cbztbh->SelectedID(), u"102"_s);
    EXPECT_EQ(frame()->FundID(), u"102"_s);
    ASSERT_FALSE(service.callsOf(ListMethod).empty());
    EXPECT_TRUE(service.callsOf(ListMethod).back().paramXml.contains(uR"(FundID="102")"_s));
}

TEST_F(ScriptedWindow, WithoutAnAccountSetTheFrameIsMadeButLoadsNothing)
{
    HostState host;
    // Must come before open, which takes the host's state as it stands.
    host.sets.clear();
    open(host);
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(service.callsOf(ListMethod).empty());
    EXPECT_EQ(frame()->FundID(), QString());
    EXPECT_FALSE(frame()->FDataSet_yfh->Active());
    EXPECT_FALSE(window->btnVerify->isEnabled());
    // Having no sets is no error, so no message box may appear.
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
