/*
 * Checks a combo box that pairs each caption with a hidden value and is read and written by value.
 * Captions and values stay parallel, so one index serves both, and index -1 with an empty value
 * means no selection. Changes made by code stay silent, while those made by the user through keys
 * or the open list call the OnChange handler. The fixture fills four items and counts those calls,
 * and an exception from the handler must arrive at the error display.
 */
#include "Qectrls.h"
#include "core/Exception.h"
#include "core/HandlerErrors.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A field box as the filter dialog fills it: captions are titles, values are field names.
class ComboBoxValue : public testing::Test {
protected:
    void SetUp() override
    {
        box.setObjectName(u"zd1"_s);
        box.AddItemValue(u"科目代码"_s, u"vc_code"_s);
        // An item without a caption still takes index 1. If it were skipped, every later value
        // would move away from its caption.
        box.AddItemValue(QString(), u"empty_caption"_s);
        box.AddItemValue(u"科目名称"_s, u"vc_name"_s);
        // Repeats the value of item 0 at index 3, so that a lookup by value has two candidates.
        box.AddItemValue(u"重复"_s, u"vc_code"_s);
        box.SetOnChange([this](QObject* sender) {
            ++changes;
            lastSender = sender;
        });
    }

    TqeComboBoxValue box{nullptr};
    int changes = 0;
    QObject* lastSender = nullptr;
};

TEST_F(ComboBoxValue, ItemsAndValuesRunInParallel)
{
    EXPECT_EQ(box.Items(), (QStringList{u"科目代码"_s, QString(), u"科目名称"_s, u"重复"_s}));
    EXPECT_EQ(box.Values(), (QStringList{u"vc_code"_s, u"empty_caption"_s, u"vc_name"_s, u"vc_code"_s}));
    EXPECT_FALSE(box.isEditable());
}

TEST_F(ComboBoxValue, WritingAValueSelectsItsFirstItemOrNone)
{
    struct Case {
        const char* name;
        QString value;
        int index;
    };
    const Case cases[] = {
        {"present", u"vc_name"_s, 2},
        {"caption is not a value", u"科目名称"_s, -1},
        {"duplicate takes the first", u"vc_code"_s, 0},
        {"letter case counts", u"VC_NAME"_s, -1},
        {"empty caption", u"empty_caption"_s, 1},
        {"missing", u"nothing"_s, -1},
        {"empty", QString(), -1},
    };
    for (const Case& c : cases) {
        // Starting at 3 makes each result the work of SetValue. For vc_code the selected item
        // already has that value, and the selection must still move to 0, while an unknown value
        // must clear it to -1.
        box.SetItemIndex(3);
        box.SetValue(c.value);
        EXPECT_EQ(box.ItemIndex(), c.index) << c.name;
        EXPECT_EQ(box.Value(), c.index < 0 ? QString() : c.value) << c.name;
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(ComboBoxValue, ClearingEmptiesBothListsAndTheSelection)
{
    box.SetValue(u"vc_name"_s);
    box.Clear();
    EXPECT_TRUE(box.Items().isEmpty());
    EXPECT_TRUE(box.Values().isEmpty());
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Value(), QString());
    // The first item added to an empty box becomes the selected one, so its value can be read
    // without setting an index. Here that also shows that no old value was left in front of it.
    box.AddItemValue(u"等于"_s, u"0"_s);
    EXPECT_EQ(box.Value(), u"0"_s);
}

TEST_F(ComboBoxValue, IndexOutOfRangeSelectsNone)
{
    // A valid selection comes first, so the -1 below shows that index 99 clears it and does not
    // leave it as it was.
    box.SetItemIndex(2);
    box.SetItemIndex(99);
    EXPECT_EQ(box.ItemIndex(), -1);
}

TEST_F(ComboBoxValue, DropDownCountIsTheOpenListsHeight)
{
    EXPECT_EQ(box.DropDownCount(), 8);
    box.SetDropDownCount(16);
    EXPECT_EQ(box.DropDownCount(), 16);
    EXPECT_EQ(box.maxVisibleItems(), 16);
}

TEST_F(ComboBoxValue, OnChangeFollowsTheUsersChangesOnly)
{
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.SetValue(u"vc_name"_s);
    EXPECT_EQ(changes, 0);

    // SetValue left the selection at index 2, so one step down lands on 3 and counts as the first
    // user change.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lastSender, &box);
    EXPECT_EQ(box.ItemIndex(), 3);

    // Choosing the item that is already selected changes nothing.
    box.showPopup();
    QTest::keyClick(box.view(), Qt::Key_Return);
    EXPECT_EQ(changes, 1);

    // The open list starts at the selected item 3. One step up and Return choose item 2, which is
    // a real change and raises the count to 2.
    box.showPopup();
    QTest::keyClick(box.view(), Qt::Key_Up);
    QTest::keyClick(box.view(), Qt::Key_Return);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.Value(), u"vc_name"_s);
}

TEST_F(ComboBoxValue, WhatTheHandlerThrowsReachesTheErrorDisplay)
{
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.SetOnChange([](QObject*) { throw Exception(u"字段不存在"_s); });
    QString shownText;
    // The handler runs inside Qt's event delivery, where an exception must not escape. It is
    // handed to this display instead, which is in force for as long as the object lives.
    ScopedHandlerErrorDisplay display(
        [&](std::exception_ptr error) { shownText = handlerErrorMessage(error); });
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(shownText, u"字段不存在"_s);
    // Filling the box had selected item 0, and the key moved it to 1. The selection stays there
    // although the handler threw.
    EXPECT_EQ(box.ItemIndex(), 1);
}

} // namespace
