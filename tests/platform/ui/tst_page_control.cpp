/*
 * Checks a page control whose two tabs each hold an embedded frame: layout, switching and hiding
 * of tabs. The fixture builds the tree, moves the frames onto their tabs, counts the OnChange
 * calls and shows the outer frame, because visibility and geometry are reliable only on screen.
 * The tests then switch pages by program or by mouse and compare the active page, the visible
 * frame and the count.
 */
#include "ui/TFrame.h"
#include "ui/TPageControl.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A page control with the two tabs of the settings frame, each hosting an embedded frame.
struct TwoTables : testing::Test {
    // Comes first because everything below is built on it, directly or through the page control.
    std::unique_ptr<TFrame> frame = std::make_unique<TFrame>(nullptr, u"FramZEPLO_PLUS_List"_s);
    TPageControl* pages = new TPageControl(frame.get(), u"pagecontrol1"_s);
    TTabSheet* verified = new TTabSheet(pages, u"TabSheet1"_s);
    TTabSheet* unverified = new TTabSheet(pages, u"TabSheet2"_s);
    TFrame* verifiedItems = new TFrame(frame.get(), u"CrashAccountItems_yfh"_s);
    TFrame* unverifiedItems = new TFrame(frame.get(), u"CrashAccountItems_wfh"_s);
    int changes = 0;

    void SetUp() override
    {
        frame->SetBounds(0, 0, 400, 300);
        pages->SetAlign(alClient);
        verified->SetCaption(u"已复核"_s);
        unverified->SetCaption(u"未复核"_s);
        for (auto [items, sheet] :
             {std::pair{verifiedItems, verified}, std::pair{unverifiedItems, unverified}}) {
            // Changes only where the frame is shown. Its owner stays the outer frame it was
            // created with, which the first test checks.
            items->SetParent(sheet);
            items->SetAlign(alClient);
        }
        pages->OnChange = [this](QObject* sender) {
            EXPECT_EQ(sender, pages);
            ++changes;
        };
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
};

TEST_F(TwoTables, StartsOnTheFirstPageWithEmbeddedFramesFillingTheirTabs)
{
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->Pages(1), unverified);
    EXPECT_EQ(pages->ActivePage(), verified);
    EXPECT_EQ(verified->Caption(), u"已复核"_s);
    EXPECT_EQ(unverified->PageIndex(), 1);
    EXPECT_EQ(verifiedItems->geometry(), verified->rect());
    EXPECT_TRUE(verifiedItems->isVisible());
    // Its tab is not the current page, so it is hidden without having been hidden itself.
    EXPECT_FALSE(unverifiedItems->isVisible());
    EXPECT_EQ(verifiedItems->Owner(), frame.get());
}

TEST_F(TwoTables, SwitchingByProgramOrByTheUser)
{
    pages->SetActivePage(unverified);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(unverifiedItems->isVisible());
    EXPECT_EQ(unverifiedItems->geometry(), unverified->rect());
    // Goes back to the first page so that the click below is a real change and is counted once.
    pages->SetActivePageIndex(0);
    EXPECT_EQ(changes, 0); // the program's own switches raise no OnChange

    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(pages->ActivePage(), unverified);
    EXPECT_EQ(changes, 1);
}

TEST_F(TwoTables, AHiddenTabIsNotOffered)
{
    unverified->SetTabVisible(false);
    EXPECT_FALSE(unverified->TabVisible());
    EXPECT_FALSE(pages->tabBar()->isTabVisible(1));
    // A hidden tab keeps its place, so the page numbers do not shift.
    EXPECT_EQ(pages->PageCount(), 2);
}

} // namespace
