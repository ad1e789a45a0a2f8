/*
 * Checks a list of variants that finds entries through a hash, and a sort that takes a comparison
 * function. IndexOf must name the first equal entry at its current position, so each delete also
 * has to correct what the hash knows about later entries. The last list test compares it with a
 * plain vector over several rounds of growth and deletes. The sort must keep equal items in their
 * order and lose no entry even when the comparison contradicts itself.
 */
#include "Qeobjutils.h"
#include "core/Exception.h"

#include <QList>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Selected node ids as the list frame keeps them: single keys and arrays of key values.
class VariantList : public testing::Test {
protected:
    // The four entries are a text at 0, two arrays that differ in their last element at 1 and 2,
    // and null at 3. The indexes in the tests rest on this order.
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
    // Arrays are equal when length, order and each element agree, and 4.0 equals 4. The hash must
    // therefore treat a whole number and a floating-point number of the same value alike. Null is
    // an entry like the others and is found at 3.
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
    for (const Case& c : cases) {
        EXPECT_EQ(list.IndexOf(c.id), c.index) << c.name;
        EXPECT_EQ(list.contains(c.id), c.index >= 0) << c.name;
    }
}

TEST_F(VariantList, DeleteShiftsTheLaterEntries)
{
    list.Delete(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(1), Variant::array({u"1002"_s, 4}));
    EXPECT_EQ(list.IndexOf(Variant::array({u"1002"_s, 3})), -1);
    // The entry moved from 2 to 1 and null from 3 to 2. A hash that kept the old positions would
    // give the wrong index here.
    EXPECT_EQ(list.IndexOf(Variant::array({u"1002"_s, 4})), 1);
    EXPECT_EQ(list.IndexOf(Variant()), 2);
    // Add returns the index of the new entry, which is the count before the call.
    EXPECT_EQ(list.Add(u"1101"_s), 3);
    EXPECT_EQ(list.Get(3), Variant(u"1101"_s));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf(u"1002"_s), -1);
}

TEST_F(VariantList, IndexOutOfRangeRaisesAndChangesNothing)
{
    // 4 is the count itself, one past the last valid index, and the nearest value that must be
    // refused.
    for (int index : {-1, 4, 100}) {
        EXPECT_THROW(list.Get(index), Exception) << index;
        EXPECT_THROW(list.Delete(index), Exception) << index;
    }
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(VariantList, IndexOfFindsTheFirstOfEqualEntries)
{
    // The number 1002 and the text 1002 are different entries, while 1002.0 equals the decimal at
    // index 4. After entry 0 is deleted, the equal text that stood at 5 is found at 4.
    list.Add(Decimal(1002));
    list.Add(u"1002"_s);
    EXPECT_EQ(list.IndexOf(u"1002"_s), 0);
    EXPECT_EQ(list.IndexOf(1002.0), 4);
    list.Delete(0);
    EXPECT_EQ(list.IndexOf(u"1002"_s), 4);
}

TEST_F(VariantList, RemoveIfAsksFromTheLastEntryAndKeepsTheOrderOfTheRest)
{
    list.Add(u"1101"_s);
    QList<int> asked;
    list.removeIf([&](const Variant& id) {
        // The list is searched while the removal is still running. Going from the last entry to
        // the first keeps the positions of entries not yet asked, so the answers run from 4 down
        // to 0 even after the arrays are dropped.
        asked.append(list.IndexOf(id));
        return id.isArray();
    });
    EXPECT_EQ(asked, (QList<int>{4, 3, 2, 1, 0}));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(0), Variant(u"1002"_s));
    EXPECT_EQ(list.Get(1), Variant());
    EXPECT_EQ(list.Get(2), Variant(u"1101"_s));
    EXPECT_EQ(list.IndexOf(u"1101"_s), 2);
    EXPECT_FALSE(list.contains(Variant::array({u"1002"_s, 3})));
}

TEST_F(VariantList, RemoveIfThatThrowsRemovesWhatItDroppedBefore)
{
    // Going from the end, null and the array with 4 are dropped first, then the array with 3
    // throws. The two removals stand, the throwing entry stays, and entry 0 is not asked at all.
    EXPECT_THROW(list.removeIf([](const Variant& id) {
        if (id.isArray() && id[1] == Variant(3))
            throw Exception(u"stop"_s);
        return id.isNull() || id.isArray();
    }),
                 Exception);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), Variant(u"1002"_s));
    EXPECT_EQ(list.Get(1), Variant::array({u"1002"_s, 3}));
}

// Growing, deleting and clearing against a plain vector searched from the front: the hash must
// never lose an entry nor find one that is gone.
TEST(VariantListHash, AgreesWithALinearSearchThroughGrowthAndDeletes)
{
    TVariantList list;
    std::vector<Variant> model;
    // Turns a number into one of three kinds of id: 6 gives a number, 7 the text 7, and 8 an array
    // of 8 and x. All three kinds thus go through the hash together.
    const auto idOf = [](int n) {
        return n % 3 == 0   ? Variant(n)
               : n % 3 == 1 ? Variant(QString::number(n))
                            : Variant::array({n, u"x"_s});
    };
    const auto expectSame = [&](int round) {
        ASSERT_EQ(list.Count(), int(model.size()));
        // Probes run up to 693 while ids below 600 are added, so some of them must not be found.
        for (int n = 0; n < 700; n += 7) {
            const auto found = std::find(model.begin(), model.end(), idOf(n));
            const int expected = found == model.end() ? -1 : int(found - model.begin());
            ASSERT_EQ(list.IndexOf(idOf(n)), expected) << "round " << round << ", id " << n;
        }
    };
    for (int round = 0; round < 6; ++round) {
        // Even rounds add even ids and odd rounds add odd ones, so from round 2 on most ids are
        // added again. The search then has to choose the first of several equal entries.
        for (int n = round; n < 600; n += 2) {
            list.Add(idOf(n));
            model.push_back(idOf(n));
        }
        expectSame(round);
        // Removes every fifth entry starting from the back, so the indexes still to be visited do
        // not move.
        for (int i = int(model.size()) - 1; i >= 0; i -= 5) {
            list.Delete(i);
            model.erase(model.begin() + i);
        }
        expectSame(round);
        // Clearing before the last two rounds shows that the list can be filled and searched again
        // and keeps nothing from before.
        if (round == 3) {
            list.Clear();
            model.clear();
        }
    }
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

// Lists the creation numbers in list order, with -1 for a null entry, so that a whole order can be
// compared at once.
QList<int> creationOrder(const QList<Control*>& list)
{
    QList<int> order;
    for (const Control* control : list)
        order.append(control ? control->created : -1);
    return order;
}

TEST(doListSort, SortsAscendingAndKeepsEqualItemsInOrder)
{
    // Number 8 has the smallest top and comes first. At top 10 the two with left 22 follow as 3
    // and 6, then 1. At top 40 the equal ones keep the order 0, 2, 7 before 5, and 4 comes last.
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
    // No particular order can be expected from such a comparison, so the numbers are sorted first
    // and the test checks which entries remain: two nulls, 0, 2, and 1 twice.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (QList<int>{-1, -1, 0, 1, 1, 2}));
}

TEST(doListSort, UntypedListWithTheSortCompareSignature)
{
    int values[] = {3, 1, 2};
    QList<void*> list{&values[0], &values[1], &values[2]};
    // The elements are plain pointers here, so the comparison casts them itself. The sort moves
    // the pointers and leaves the integers where they are.
    doListSort(list, [](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    EXPECT_EQ(list, (QList<void*>{&values[1], &values[2], &values[0]}));
}

} // namespace
