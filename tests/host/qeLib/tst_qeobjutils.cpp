#include "Qeobjutils.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Selected node ids as the list frame keeps them: single keys and arrays of key values.
class VariantList : public testing::Test {
protected:
    void SetUp() override
    {
        list.Add(u"1002"_s);
        list.Add(Variant::array({u"1002"_s, 3}));
        list.Add(Variant::array({u"1002"_s, 4}));
        list.Add(Variant());
    }
    TVariantList list;
};

TEST_F(VariantList, IndexOfComparesArraysElementByElement)
{
    struct Case {
        const char* name;
        Variant id;
        int index;
    };
    const Case cases[] = {
        {"single", u"1002"_s, 0},
        {"equal array", Variant::array({u"1002"_s, 3}), 1},
        {"numbers by value", Variant::array({u"1002"_s, 4.0}), 2},
        {"other order", Variant::array({3, u"1002"_s}), -1},
        {"shorter", Variant::array({u"1002"_s}), -1},
        {"longer", Variant::array({u"1002"_s, 3, 1}), -1},
        {"null", Variant(), 3},
        {"missing", u"1003"_s, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.IndexOf(c.id), c.index) << c.name;
}

TEST_F(VariantList, DeleteShiftsTheLaterEntries)
{
    list.Delete(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(1), Variant::array({u"1002"_s, 4}));
    EXPECT_EQ(list.IndexOf(Variant::array({u"1002"_s, 3})), -1);
    EXPECT_EQ(list.Add(u"1101"_s), 3);
    EXPECT_EQ(list.Get(3), Variant(u"1101"_s));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf(u"1002"_s), -1);
}

TEST_F(VariantList, IndexOutOfRangeRaisesAndChangesNothing)
{
    for (int index : {-1, 4, 100}) {
        EXPECT_THROW(list.Get(index), Exception) << index;
        EXPECT_THROW(list.Delete(index), Exception) << index;
    }
    EXPECT_EQ(list.Count(), 4);
}

struct Control {
    int top;
    int left;
    int created; // creation order, to see that equal positions keep it
};

// Top to bottom, then left to right, as dialogs order their controls for tabbing.
int compareControlPos(Control* a, Control* b)
{
    if (!a || !b || a == b)
        return 0;
    return a->top != b->top ? a->top - b->top : a->left - b->left;
}

QList<int> creationOrder(const QList<Control*>& list)
{
    QList<int> order;
    for (const Control* control : list)
        order.append(control ? control->created : -1);
    return order;
}

TEST(doListSort, SortsAscendingAndKeepsEqualItemsInOrder)
{
    Control controls[] = {{40, 22, 0},  {10, 150, 1}, {40, 22, 2}, {10, 22, 3}, {70, 0, 4},
                          {40, 150, 5}, {10, 22, 6},  {40, 22, 7}, {5, 500, 8}};
    QList<Control*> list;
    for (Control& control : controls)
        list.append(&control);
    doListSort(list, compareControlPos);
    EXPECT_EQ(creationOrder(list), (QList<int>{8, 3, 6, 1, 0, 2, 7, 5, 4}));
}

TEST(doListSort, ShortListsAndInconsistentComparisons)
{
    QList<Control*> empty;
    doListSort(empty, compareControlPos);
    EXPECT_TRUE(empty.isEmpty());

    // A missing control is "equal" to every other one, which is no order at all; the sort
    // must still return every entry once.
    Control a{30, 0, 0}, b{10, 0, 1}, c{20, 0, 2};
    QList<Control*> list{&a, nullptr, &b, nullptr, &c, &b};
    doListSort(list, compareControlPos);
    QList<int> order = creationOrder(list);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (QList<int>{-1, -1, 0, 1, 1, 2}));
}

TEST(doListSort, UntypedListWithTheSortCompareSignature)
{
    int values[] = {3, 1, 2};
    QList<void*> list{&values[0], &values[1], &values[2]};
    doListSort(list, [](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    EXPECT_EQ(list, (QList<void*>{&values[1], &values[2], &values[0]}));
}

} // namespace
