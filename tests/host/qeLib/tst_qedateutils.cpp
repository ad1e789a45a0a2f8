/*
 * Checks the conversion of dates to text and back. Writing rounds to whole seconds and leaves out
 * a time of midnight. Reading accepts a strict ISO form and returns the caller's default for
 * anything else, so a default that no case expects makes a failed read visible.
 */
#include "Qedateutils.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(DateText, WholeDaysWithoutTimeOthersToTheSecond)
{
    struct Case {
        const char* name;
        TDateTime value;
        QString text;
        // Kept apart from value because the text holds no milliseconds: 09:00:00.500 is written as
        // 09:00:01 and reads back as that.
        TDateTime readBack;
    };
    // Rounding comes before the choice of form. 23:59:59.600 on 31 December becomes midnight of
    // the next day, so the text is 2025-01-01 with no time, and 400 milliseconds after midnight
    // round down to the bare date.
    const Case cases[] = {
        {"whole day", TDateTime::fromParts(2024, 3, 5), u"2024-03-05"_s, TDateTime::fromParts(2024, 3, 5)},
        {"time", TDateTime::fromParts(2024, 3, 5, 13, 4, 5), u"2024-03-05 13:04:05"_s,
         TDateTime::fromParts(2024, 3, 5, 13, 4, 5)},
        {"milliseconds round down", TDateTime::fromParts(2024, 3, 5, 0, 0, 0, 400), u"2024-03-05"_s,
         TDateTime::fromParts(2024, 3, 5)},
        {"milliseconds round up", TDateTime::fromParts(2024, 3, 5, 9, 0, 0, 500), u"2024-03-05 09:00:01"_s,
         TDateTime::fromParts(2024, 3, 5, 9, 0, 1)},
        {"last half second is the next day", TDateTime::fromParts(2024, 12, 31, 23, 59, 59, 600),
         u"2025-01-01"_s, TDateTime::fromParts(2025, 1, 1)},
        {"before the epoch", TDateTime::fromParts(1899, 12, 29, 6, 0), u"1899-12-29 06:00:00"_s,
         TDateTime::fromParts(1899, 12, 29, 6, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qeDateToStr(c.value), c.text) << c.name;
        EXPECT_EQ(qeStrToDateTime(qeDateToStr(c.value), TDateTime(-1.0)), c.readBack) << c.name;
    }
}

TEST(DateText, OtherTextGivesTheDefault)
{
    const TDateTime fallback = TDateTime::fromParts(2000, 1, 1);
    // Month and day need two digits, a time needs its seconds, and text after the date is refused.
    // Dates that do not exist, such as 30 February or the year 0, are not moved to a neighbouring
    // day.
    const QString texts[] = {
        QString(),
        u"abc"_s,
        u"2024-13-01"_s,
        u"2024-02-30"_s,
        u"2024/03/05"_s,
        u"2024-3-5"_s,
        u"2024-03-05 25:00:00"_s,
        u"2024-03-05 12:00"_s,
        u"2024-03-05x"_s,
        u"0000-01-01"_s,
        u"20240305"_s,
    };
    for (const QString& text : texts)
        EXPECT_EQ(qeStrToDateTime(text, fallback), fallback) << text.toStdString();
}

TEST(DateText, ReadsIsoFormsAndBlanksAround)
{
    const TDateTime expected = TDateTime::fromParts(2024, 3, 5, 13, 4, 5);
    // Blanks at either end are ignored, and a T may stand in place of the blank between date and
    // time.
    for (const QString& text : {u" 2024-03-05 13:04:05 "_s, u"2024-03-05T13:04:05"_s})
        EXPECT_EQ(qeStrToDateTime(text, TDateTime()), expected) << text.toStdString();
}

} // namespace
