/*
 * Checks a tree view whose selection and collapsing can be vetoed by handlers. The fixture builds
 * a four-node tree with distinct images, installs handlers that log to one shared event list, then
 * expands and shows the tree, so that tests can drive it by code or by mouse. Selection runs
 * through OnChanging first, and OnChange follows only when that handler allowed it.
 */
#include "UiTestSupport.h"
#include "ui/TImageList.h"
#include "ui/TTreeView.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A node that carries data, as the navigation tree's nodes carry their frame factories.
struct FrameNode : TTreeNode {
    // Raised by the constructor and lowered by the destructor, so zero after a clear proves that
    // the nodes were really deleted. It is shared by the whole program, not kept per tree.
    static inline int alive = 0;
    FrameNode() { ++alive; }
    ~FrameNode() override { --alive; }
    bool hasFactory = false;
};

// A group node and two frame nodes below it, one with a child, in a shown tree.
struct Navigation : testing::Test {
    std::unique_ptr<TTreeView> tree = std::make_unique<TTreeView>(nullptr, u"tvYwlb"_s);
    TImageList images{nullptr, u"ilTreeView"_s, 20, 20};
    FrameNode* group = nullptr;
    FrameNode* first = nullptr;
    FrameNode* inner = nullptr;
    FrameNode* second = nullptr;
    QStringList events;

    void SetUp() override
    {
        // The indexes follow this order: 0 black, 1 red, 2 green, 3 blue. Tests tell images apart
        // by these colours.
        for (QColor color : {Qt::black, Qt::red, Qt::green, Qt::blue})
            images.AddDrawn(
                [color](QPainter& painter, const QRect& bounds) { painter.fillRect(bounds, color); });
        tree->SetImages(&images);
        TTreeNodes* items = tree->Items();
        group = items->AddChild<FrameNode>(nullptr, u"业务"_s);
        first = items->AddChild<FrameNode>(group, u"头寸表科目"_s);
        inner = items->AddChild<FrameNode>(first, u"明细"_s);
        second = items->AddChild<FrameNode>(group, u"其他"_s);
        // The group is left out, so its hasFactory stays false and OnChanging refuses to select
        // it.
        for (FrameNode* node : {first, inner, second}) {
            node->hasFactory = true;
            node->SetImageIndex(2);
            node->SetSelectedIndex(3);
        }
        group->SetImageIndex(1);
        group->SetSelectedIndex(1);
        tree->OnChanging = [this](QObject*, TTreeNode* node, bool& allow) {
            // The cast holds because SetUp creates every node as a FrameNode.
            allow = static_cast<FrameNode*>(node)->hasFactory;
            events.append(u"changing "_s + node->Text());
        };
        tree->OnChange = [this](QObject* sender, TTreeNode* node) {
            EXPECT_EQ(sender, tree.get());
            events.append(u"change "_s + (node ? node->Text() : u"none"_s));
        };
        tree->FullExpand();
        tree->show();
        // Mouse clicks and item rectangles need a window that is on screen. ASSERT in SetUp keeps
        // the test body from running if that fails.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
    }

    QColor imageColorOf(const TTreeNode* node) const
    {
        // The centre pixel is enough, as each image is filled with a single colour.
        return node->icon(0).pixmap(20, 20).toImage().pixelColor(10, 10);
    }
};

TEST_F(Navigation, NodesComeInTreeOrder)
{
    TTreeNodes* items = tree->Items();
    EXPECT_EQ(items->Count(), 4);
    EXPECT_EQ(items->All(), (QList<TTreeNode*>{group, first, inner, second}));
    EXPECT_EQ(items->GetFirstNode(), group);
    EXPECT_EQ(first->Parent(), group);
    EXPECT_EQ(group->Item(1), second);
    EXPECT_TRUE(first->Expanded());
}

TEST_F(Navigation, OnChangingDecidesForTheProgramAndForTheUser)
{
    // The same pair of steps is done by code and then by mouse. Each attempt on the group logs
    // only "changing", because it is refused, while each frame node logs "changing" and then
    // "change".
    tree->SetSelected(group);
    tree->SetSelected(first);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(second).center());

    EXPECT_EQ(tree->Selected(), second);
    EXPECT_EQ(events, (QStringList{u"changing 业务"_s, u"changing 头寸表科目"_s, u"change 头寸表科目"_s,
                                   u"changing 业务"_s, u"changing 其他"_s, u"change 其他"_s}));
}

TEST_F(Navigation, TheSelectedNodeShowsItsSelectedImage)
{
    EXPECT_EQ(imageColorOf(first), QColor(Qt::green));
    tree->SetSelected(first);
    EXPECT_EQ(imageColorOf(first), QColor(Qt::blue));
    EXPECT_EQ(imageColorOf(group), QColor(Qt::red));
}

TEST_F(Navigation, OnCollapsingCanRefuse)
{
    bool allow = false;
    // The handler captures allow by reference, so setting it later changes the answer without a
    // new handler. The refusal is tried through the view's own call, the permission through the
    // node's.
    tree->OnCollapsing = [&](QObject*, TTreeNode*, bool& allowCollapse) { allowCollapse = allow; };
    tree->collapseItem(first);
    EXPECT_TRUE(first->Expanded());
    allow = true;
    first->SetExpanded(false);
    EXPECT_FALSE(first->Expanded());
}

TEST_F(Navigation, ClearingDestroysTheNodesQuietly)
{
    tree->SetSelected(first);
    // Drops the entries made by the selection above, so that anything in the list at the end comes
    // from Clear().
    events.clear();
    {
        // Updates stay off for the life of this object; the inner block ends it before the check
        // that they are on again.
        ScopedTreeUpdate update(*tree->Items());
        EXPECT_FALSE(tree->updatesEnabled());
        tree->Items()->Clear();
    }
    EXPECT_TRUE(tree->updatesEnabled());
    EXPECT_EQ(FrameNode::alive, 0);
    EXPECT_EQ(tree->Items()->Count(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_TRUE(events.isEmpty());
}

} // namespace
