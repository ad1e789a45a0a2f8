/*
 * Drives a date picker both through its setters and through real key presses and mouse clicks on
 * its child widgets, then compares the stored value, the shown text and the enabled state. The
 * picker keeps a full date and time even where it shows the date alone. The check box tests share
 * a fixture that shows the picker first and then finds the children by object name.
 */
#include "Qecalendar.h"
#include "core/Exception.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DateTimePicker, KeepsTheWholeValueAndShowsItByKind)
{
    // The time has 678 milliseconds, which neither text shows. Comparing DateTime() with this
    // value proves that the display format does not cut the stored value.
    const TDateTime afternoon = TDateTime::fromParts(2024, 3, 5, 13, 14, 15, 678);
    struct Case {
        const char* name;
        TDateTimeKind kind;
        QString text;
    };
    const Case cases[] = {
        {"date", TDateTimeKind::dtkDate, u"2024-03-05"_s},
        {"date and time", TDateTimeKind::dtkDateTime, u"2024-03-05 13:14:15"_s},
    };
    for (const Case& c : cases) {
        TqefDateTimePicker picker(nullptr);
        picker.SetKind(c.kind);
        picker.SetDateTime(afternoon);
        EXPECT_EQ(picker.DateTime(), afternoon) << c.name;
        EXPECT_EQ(picker.Text(), c.text) << c.name;
    }
}

TEST(DateTimePicker, UserEditsTheDateSectionByKeys)
{
    TqefDateTimePicker picker(nullptr);
    picker.SetDateTime(TDateTime::fromParts(2024, 2, 28, 8, 30));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto* edit = picker.findChild<QDateTimeEdit*>(u"Edit"_s);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The arrow key steps whichever section is current, so the day has to be selected first. 2024
    // is a leap year, so 28 February steps to 29 February and not to 1 March.
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(picker.Text(), u"2024-02-29"_s);
    // The time of 8:30 was not visible while the date was edited, and it must survive the edit.
    EXPECT_EQ(picker.DateTime(), TDateTime::fromParts(2024, 2, 29, 8, 30));
}

TEST(DateTimePicker, ValueOutsideTheRangeIsRefusedAndTheOldOneKept)
{
    TqefDateTimePicker picker(nullptr);
    const TDateTime kept = TDateTime::fromParts(2020, 1, 1);
    picker.SetDateTime(kept);
    // A year before 100, a day count far beyond the calendar, and a value that is no number. The
    // last needs its own check, since comparisons with NaN are false and a plain range test can
    // let it through.
    const TDateTime outside[] = {TDateTime::fromParts(99, 12, 31), TDateTime(1e12), TDateTime(std::nan(""))};
    for (TDateTime value : outside) {
        EXPECT_THROW(picker.SetDateTime(value), Exception) << value.days();
        EXPECT_EQ(picker.DateTime(), kept);
    }
}

class PickerCheckBox : public testing::Test {
protected:
    void SetUp() override
    {
        picker.setObjectName(u"dEdit1"_s);
        // isVisible() is false for a child of a hidden window, so the picker must be on screen
        // before the tests can tell whether the box is shown.
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        checkBox = picker.findChild<QCheckBox*>(u"CheckBox"_s);
        edit = picker.findChild<QDateTimeEdit*>(u"Edit"_s);
        ASSERT_NE(checkBox, nullptr);
        ASSERT_NE(edit, nullptr);
    }

    TqefDateTimePicker picker{nullptr};
    QCheckBox* checkBox = nullptr;
    QDateTimeEdit* edit = nullptr;
};

TEST_F(PickerCheckBox, HiddenAndTickedUntilAsked)
{
    EXPECT_FALSE(picker.ShowCheckbox());
    EXPECT_FALSE(checkBox->isVisible());
    EXPECT_TRUE(picker.Checked());
    // Without a box to tick again, clearing it must not lock the date.
    picker.SetChecked(false);
    EXPECT_TRUE(edit->isEnabled());
}

TEST_F(PickerCheckBox, ClearedBoxLocksTheDateUntilTheUserTicksIt)
{
    picker.SetShowCheckbox(true);
    EXPECT_TRUE(checkBox->isVisible());
    picker.SetChecked(false);
    EXPECT_FALSE(picker.Checked());
    EXPECT_FALSE(edit->isEnabled());

    QTest::mouseClick(checkBox, Qt::LeftButton);
    EXPECT_TRUE(picker.Checked());
    EXPECT_TRUE(edit->isEnabled());

    // The second click clears the box again, so the date is locked at the moment the box is
    // hidden. Hiding it has to unlock the date, because the user would have nothing left to tick.
    QTest::mouseClick(checkBox, Qt::LeftButton);
    EXPECT_FALSE(picker.Checked());
    picker.SetShowCheckbox(false);
    EXPECT_TRUE(edit->isEnabled());
}

} // namespace
