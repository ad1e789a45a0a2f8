/*
 * These tests check the rectangles that aligned children get inside a container. The parameterised
 * suite builds a container from a table, adds the children in order and compares their geometry
 * without ever showing a window. The other three tests show the container first and then change
 * sizes, visibility, stacking order or the parent, to see that the layout follows. Children are
 * held as raw pointers and belong to the container they were created in, so they must not be used
 * after it is gone.
 */
#include "ui/AlignLayout.h"
#include "ui/TFrame.h"
#include "ui/TPanel.h"

#include <QTest>
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Placement {
    // Serves as the control's object name and as the label in failure messages.
    const char* name;
    TAlign align;
    QRect given;    // bounds before aligning; an aligned control keeps one extent of them
    // Not compared for hidden children, which may leave it empty.
    QRect expected; // bounds after aligning
    bool hidden = false;
};

struct AlignCase {
    const char* title;
    QSize container;
    std::vector<Placement> children; // in creation order
};

std::unique_ptr<TPanel> makeContainer(QSize size)
{
    auto container = std::make_unique<TPanel>(nullptr, u"container"_s);
    // Without a bevel the whole panel is available to the children, so expected rectangles can
    // start at 0,0 and span the full size.
    container->SetBevelOuter(bvNone);
    container->SetBounds(0, 0, size.width(), size.height());
    return container;
}

// Bounds and visibility are set before the alignment, so that aligning finds the extent it has to
// keep and a hidden child does not take room even for a moment. The caller gets a pointer for
// checks only and must not delete it.
TPanel* addChild(TPanel& container, const Placement& placement)
{
    auto* child = new TPanel(&container, QString::fromLatin1(placement.name));
    child->SetBounds(placement.given.x(), placement.given.y(), placement.given.width(),
                     placement.given.height());
    if (placement.hidden)
        child->SetVisible(false);
    child->SetAlign(placement.align);
    return child;
}

class AlignLayoutCases : public testing::TestWithParam<AlignCase> {};

// In the first case the container is 200 by 100. The tops take 10 and 20, so what remains starts
// at y 30; the bottom takes 15 and starts at 85, leaving a height of 55. Left takes 30 and right
// 40, so the client gets x 30 and width 130. In the last case the top keeps its height of 30 in a
// container only 20 high, and the client starts at y 30 with height 0.
TEST_P(AlignLayoutCases, ChildrenTakeTheirEdgesInOrder)
{
    const AlignCase& test = GetParam();
    auto container = makeContainer(test.container);
    std::vector<TPanel*> children;
    for (const Placement& placement : test.children)
        children.push_back(addChild(*container, placement));
    // Compared only after all children exist, because a later one can move an earlier one: a left
    // control made first drops to y 10 when a top control of height 10 is added.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!test.children[i].hidden) {
            EXPECT_EQ(children[i]->geometry(), test.children[i].expected) << test.children[i].name;
        }
    }
}

// Heights of top and bottom controls and widths of left and right ones come from `given`.
INSTANTIATE_TEST_SUITE_P(Layouts, AlignLayoutCases,
                         testing::Values(AlignCase{"edges then client",
                                                   {200, 100},
                                                   {{"top1", alTop, {0, 0, 5, 10}, {0, 0, 200, 10}},
                                                    {"top2", alTop, {0, 0, 5, 20}, {0, 10, 200, 20}},
                                                    {"bottom", alBottom, {0, 0, 5, 15}, {0, 85, 200, 15}},
                                                    {"left", alLeft, {0, 0, 30, 5}, {0, 30, 30, 55}},
                                                    {"right", alRight, {0, 0, 40, 5}, {160, 30, 40, 55}},
                                                    {"client", alClient, {0, 0, 1, 1}, {30, 30, 130, 55}}}},
                                         AlignCase{
                                             "a left control made before the top one still sits below it",
                                             {200, 100},
                                             {{"left", alLeft, {0, 0, 30, 5}, {0, 10, 30, 90}},
                                              {"top", alTop, {0, 0, 5, 10}, {0, 0, 200, 10}}}},
                                         AlignCase{"bottoms stack upwards in child order",
                                                   {200, 100},
                                                   {{"bottom1", alBottom, {0, 0, 5, 10}, {0, 90, 200, 10}},
                                                    {"bottom2", alBottom, {0, 0, 5, 20}, {0, 70, 200, 20}}}},
                                         AlignCase{"two client controls fill the same area",
                                                   {200, 100},
                                                   {{"top", alTop, {0, 0, 5, 10}, {0, 0, 200, 10}},
                                                    {"client1", alClient, {0, 0, 1, 1}, {0, 10, 200, 90}},
                                                    {"client2", alClient, {0, 0, 1, 1}, {0, 10, 200, 90}}}},
                                         AlignCase{"hidden controls take no room",
                                                   {200, 100},
                                                   {{"hiddenTop", alTop, {0, 0, 5, 10}, {}, true},
                                                    {"top", alTop, {0, 0, 5, 20}, {0, 0, 200, 20}}}},
                                         AlignCase{"alNone keeps its bounds",
                                                   {200, 100},
                                                   {{"free", alNone, {5, 6, 7, 8}, {5, 6, 7, 8}},
                                                    {"client", alClient, {0, 0, 1, 1}, {0, 0, 200, 100}}}},
                                         AlignCase{"a container too small leaves the client nothing",
                                                   {50, 20},
                                                   {{"top", alTop, {0, 0, 5, 30}, {0, 0, 50, 30}},
                                                    {"client", alClient, {0, 0, 1, 1}, {0, 30, 50, 0}}}}),
                         [](const testing::TestParamInfo<AlignCase>& info) {
                             std::string name = info.param.title;
                             // Test names may hold only letters, digits and underscores, so spaces
                             // in the titles are replaced; titles must still differ afterwards.
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

TEST(AlignLayout, FollowsSizeChangesOnScreen)
{
    auto container = makeContainer({200, 100});
    TPanel* top = addChild(*container, {"top", alTop, {0, 0, 5, 10}, {}});
    TPanel* client = addChild(*container, {"client", alClient, {0, 0, 1, 1}, {}});
    container->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));

    container->resize(300, 150);
    // Lets the events caused by the container's resize arrive before the geometry is read: the
    // client gets 150 - 10 = 140 in height.
    QCoreApplication::processEvents();
    EXPECT_EQ(client->geometry(), QRect(0, 10, 300, 140));

    // No events are processed between this resize and the check, so the siblings must be laid out
    // again at once: 150 - 40 leaves 110.
    top->resize(top->width(), 40); // a Qt resize, not through SetBounds
    EXPECT_EQ(client->geometry(), QRect(0, 40, 300, 110));

    // Hiding gives the edge back, so the client grows to the full 300 by 150.
    top->SetVisible(false);
    EXPECT_EQ(client->geometry(), QRect(0, 0, 300, 150));
}

TEST(AlignLayout, BringingAClientControlToTheFrontShowsItWithoutReorderingTheEdges)
{
    auto container = makeContainer({200, 100});
    TPanel* top1 = addChild(*container, {"top1", alTop, {0, 0, 5, 10}, {}});
    TPanel* top2 = addChild(*container, {"top2", alTop, {0, 0, 5, 20}, {}});
    auto* first = new TFrame(container.get(), u"first"_s);
    first->SetAlign(alClient);
    auto* second = new TFrame(container.get(), u"second"_s);
    second->SetAlign(alClient);
    container->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
    // Lies below the two top controls, which end at y 30, and so inside the area both frames
    // share.
    const QPoint middle(100, 60);

    // Qt stacks a later sibling above an earlier one, so the second frame covers the first until
    // the order is changed.
    EXPECT_EQ(container->childAt(middle), second);
    first->BringToFront();
    EXPECT_EQ(container->childAt(middle), first);

    top1->BringToFront(); // z-order only: the first top control keeps the top edge
    // Forces a new layout after the stacking has changed. If edges were handed out by z-order,
    // top1 would now lose its place at y 0.
    container->resize(220, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(top1->geometry(), QRect(0, 0, 220, 10));
    EXPECT_EQ(top2->geometry(), QRect(0, 10, 220, 20));
    EXPECT_EQ(first->geometry(), QRect(0, 30, 220, 70));
}

TEST(AlignLayout, AFrameMovedToAnotherParentFillsItAndStaysVisible)
{
    auto container = makeContainer({200, 100});
    auto* source = new TPanel(container.get(), u"source"_s);
    source->SetBounds(0, 0, 50, 50);
    auto* target = new TPanel(container.get(), u"target"_s);
    target->SetBevelOuter(bvNone);
    target->SetBounds(60, 0, 120, 80);
    auto* frame = new TFrame(source, u"frame"_s);
    frame->SetAlign(alClient);
    container->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));

    // Qt hides a widget when it gets a new parent, hence the visibility check below. Only the
    // parent changes: the owner is still source, so the frame's owner and its parent are now
    // different panels.
    frame->SetParent(target);
    EXPECT_EQ(frame->parentWidget(), target);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 120, 80));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->Owner(), source);
}

} // namespace
