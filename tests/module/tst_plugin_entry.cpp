/*
 * Calls the list entry point directly and follows the frame it returns through creation, refresh
 * and keyboard input. A refresh asks the callback for a context text and stores fund, grant and
 * verify from it in the frame, where the tests read them back. The scripts are locals of each test
 * body while the frames live on under the fixture's host, so no refresh may run once the body has
 * ended.
 */
#include "ContextCallbackScript.h"
#include "ModuleTestSupport.h"
#include "account_settings/QeZEPLO_PLUS_List.h"
#include "core/Exception.h"
#include "ui/TActionList.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PlugInEntry : public testing::Test {
protected:
    PlugInEntry() { host.resize(500, 300); }

    // The cast is unchecked and holds only as long as the entry point makes exactly this type of
    // frame.
    TFramZEPLO_PLUS_List* showList(ContextCallbackScript& script)
    {
        return static_cast<TFramZEPLO_PLUS_List*>(
            SHOW_ZEPLO_PLUS_LIST(&host, 1, &ContextCallbackScript::callback, script.userData()));
    }

    // Without a business service every load fails with a message.
    MessageBoxRecorder boxes;
    QWidget host;
};

TEST_F(PlugInEntry, TheFrameFillsItsParentAndAsksNothingYet)
{
    ContextCallbackScript script;
    TFramZEPLO_PLUS_List* frame = showList(script);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    EXPECT_EQ(frame->Owner(), &host);
    EXPECT_EQ(frame->parentWidget(), &host);
    EXPECT_TRUE(frame->objectName().isEmpty());
    EXPECT_EQ(frame->geometry(), host.rect());
    EXPECT_TRUE(script.received.isEmpty());
    EXPECT_EQ(frame->FundID(), QString());
}

TEST_F(PlugInEntry, EachRefreshReadsTheContextTheCallbackGives)
{
    struct Step {
        const char* name;
        bool answer;
        QString context;
        bool throws;
        QString fundId;
        int grant;
        int verify;
    };
    // All steps run on one frame, so each row builds on the one before. The attributes are stored
    // in the order FundID, iGrant, Verify, and a throw keeps what was stored until then:
    // Verify="x" leaves fund 13 and grant 1 with the old verify 1, while iGrant="1.5" changes the
    // fund alone, and the given Verify="0" is not reached.
    const std::vector<Step> steps{
        {"false answer: nothing yet", false, QString(), false, QString(), 0, 0},
        {"true answer", true, uR"(<param FundID="12" iGrant="5" Verify="1"/>)"_s, false, u"12"_s, 5, 1},
        {"false answer keeps the context", false, QString(), false, u"12"_s, 5, 1},
        {"Verify no integer", true, uR"(<param FundID="13" iGrant="1" Verify="x"/>)"_s, true, u"13"_s, 1, 1},
        {"iGrant no integer", true, uR"(<param FundID="14" iGrant="1.5" Verify="0"/>)"_s, true, u"14"_s, 1,
         1},
        {"missing attributes", true, uR"(<param FundID="15"/>)"_s, true, u"15"_s, 1, 1},
        {"any root element", true, uR"(<context Verify="0" iGrant=" 9 " FundID=""/>)"_s, false, QString(), 9,
         0},
    };
    ContextCallbackScript script;
    TFramZEPLO_PLUS_List* frame = showList(script);
    for (const Step& step : steps) {
        script.answer(step.answer, step.context);
        if (step.throws)
            EXPECT_THROW(frame->acRefresh->Execute(), EVariantError) << step.name;
        else
            frame->acRefresh->Execute();
        EXPECT_EQ(frame->FundID(), step.fundId) << step.name;
        EXPECT_EQ(frame->Grant(), step.grant) << step.name;
        EXPECT_EQ(frame->Verify(), step.verify) << step.name;
    }
    // The count includes the refreshes that threw, since the callback is asked before its answer
    // is read.
    EXPECT_EQ(script.received, QStringList(qsizetype(steps.size()), QString())) << "always an empty text";
}

TEST_F(PlugInEntry, AFrameWithoutCallbackRefreshesToNothing)
{
    auto* frame = static_cast<TFramZEPLO_PLUS_List*>(SHOW_ZEPLO_PLUS_LIST(&host, 0, nullptr, 0));
    frame->RefreshData();
    EXPECT_EQ(frame->FundID(), QString());
}

TEST_F(PlugInEntry, TwoFramesShareTheParentAndTheFrontOneTakesTheKeys)
{
    ContextCallbackScript first;
    ContextCallbackScript second;
    TFramZEPLO_PLUS_List* frame1 = showList(first);
    TFramZEPLO_PLUS_List* frame2 = showList(second);
    // childAt passes over hidden widgets and a shortcut needs a visible owner, so the host has to
    // be on screen first.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(frame1->geometry(), host.rect());
    EXPECT_EQ(frame2->geometry(), host.rect());

    // frame1 comes up twice, so that a frame which has already been pushed behind is also raised
    // again.
    for (TFramZEPLO_PLUS_List* front : {frame1, frame2, frame1}) {
        front->SetZOrder(true);
        QWidget* seen = host.childAt(host.rect().center());
        // childAt returns the innermost widget, which may be a control inside the front frame and
        // not the frame itself.
        EXPECT_TRUE(seen == front || front->isAncestorOf(seen));
        const qsizetype before1 = first.received.size();
        const qsizetype before2 = second.received.size();
        // The key goes to the shared parent, so only the stacking order decides which frame
        // refreshes; the counts show that exactly one does.
        QTest::keyClick(&host, Qt::Key_F5);
        EXPECT_EQ(first.received.size() - before1, front == frame1 ? 1 : 0);
        EXPECT_EQ(second.received.size() - before2, front == frame2 ? 1 : 0);
    }
}

} // namespace
