/*
 * Checks how TDateTime maps between a day count stored as a double, calendar parts, Qt date types
 * and ISO text. Day 0 is 1899-12-30, and the fraction is the time of day. Each test runs a table
 * of cases through one direction of the conversion, with the failing case named in the output.
 * Unusable input is reported in three ways: building from bad parts throws EConvertError, reading
 * an out-of-range day count yields invalid Qt values and an empty string, and parsing bad text
 * returns an empty optional.
 */
#include "CorePrinters.h"
#include "core/Exception.h"
#include "core/TDateTime.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

TEST(TDateTime, PartsGiveDaysSinceTheEpoch)
{
    struct Case {
        const char* name;
        TDateTime value;
        double days;
    };
    // Before the epoch the whole part is negative but the time still counts forward, so its
    // fraction is subtracted: 1899-12-29 is day -1 and 06:00 is 0.25, giving -1 - 0.25 = -1.25,
    // not -0.75.
    const Case cases[] = {
        {"epoch", TDateTime::fromParts(1899, 12, 30), 0.0},
        {"noon on the epoch", TDateTime::fromParts(1899, 12, 30, 12), 0.5},
        {"first day of 1900", TDateTime::fromParts(1900, 1, 1), 2.0},
        {"millennium, 18:00", TDateTime::fromParts(2000, 1, 1, 18), 36526.75},
        {"day before the epoch, 06:00", TDateTime::fromParts(1899, 12, 29, 6), -1.25},
        {"two days before, 18:00", TDateTime::fromParts(1899, 12, 28, 18), -2.75},
        {"first stored day", TDateTime::fromParts(1, 1, 1), -693593.0},
        {"last stored day", TDateTime::fromParts(9999, 12, 31), 2958465.0},
        {"from a QDate", TDateTime::fromDate(QDate(2024, 2, 29)), 45351.0},
        {"from a QDateTime", TDateTime::fromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.value.days(), c.days);
    }
}

TEST(TDateTime, DaysGiveDateAndTimeWithTheFractionCountingForward)
{
    struct Case {
        const char* name;
        double days;
        QString iso;
    };
    // The sign belongs to the whole day only, so -0.5 has day 0 and reads as noon on the epoch,
    // just as 0.5 does. Times round to the millisecond: 36526.9999999999 is about 9 microseconds
    // short of midnight, so it becomes 00:00 of the next day. For -1.9999999999 that carry leads
    // from the 29th to the 30th, forward in time although the day number rises towards 0.
    const Case cases[] = {
        {"epoch", 0.0, u"1899-12-30T00:00:00"_s},
        {"afternoon", 36526.75, u"2000-01-01T18:00:00"_s},
        {"milliseconds shown", 36526.0 + 123.0 / 86'400'000, u"2000-01-01T00:00:00.123"_s},
        {"before the epoch", -1.25, u"1899-12-29T06:00:00"_s},
        {"between -1 and 0 is the epoch day", -0.5, u"1899-12-30T12:00:00"_s},
        {"just before midnight carries into the next day", 36526.9999999999, u"2000-01-02T00:00:00"_s},
        {"carry before the epoch goes forward too", -1.9999999999, u"1899-12-30T00:00:00"_s},
        {"carry into a new year", 36525.99999999999, u"2000-01-01T00:00:00"_s},
        {"first stored day", -693593.0, u"0001-01-01T00:00:00"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDateTime value(c.days);
        EXPECT_EQ(value.toIsoString(), c.iso);
        // Qt parses the expected text, so the date and time checks don't depend on toIsoString.
        const QDateTime expected = QDateTime::fromString(c.iso, Qt::ISODateWithMs);
        EXPECT_EQ(value.date(), expected.date());
        EXPECT_EQ(value.time(), expected.time());
        EXPECT_EQ(value.toDateTime(), expected);
    }
}

TEST(TDateTime, ValuesOutsideTheStoredRangeHaveNoDate)
{
    // The finite limits lie one day outside the first and last stored days, -693593 and 2958465.
    // NaN compares false with everything, so a check that only looks for values below or above the
    // limits would let it through.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -693594.0,
                            2958466.0,
                            2958465.9999999999,
                            1e300};
    for (double days : cases) {
        SCOPED_TRACE(days);
        const TDateTime value(days);
        EXPECT_FALSE(value.date().isValid());
        EXPECT_FALSE(value.time().isValid());
        EXPECT_FALSE(value.toDateTime().isValid());
        EXPECT_EQ(value.toIsoString(), QString());
    }
}

TEST(TDateTime, ConversionsFromQtRoundTrip)
{
    // Even on the last stored day neighbouring doubles are far less than a millisecond apart, so
    // rounding recovers 23:59:59.999 exactly.
    const QDateTime cases[] = {
        QDateTime(QDate(2023, 7, 14), QTime(9, 30, 15, 250)),
        QDateTime(QDate(1899, 12, 29), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1850, 3, 1), QTime(0, 0, 0, 1)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
    };
    for (const QDateTime& dateTime : cases) {
        SCOPED_TRACE(dateTime.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(TDateTime::fromDateTime(dateTime).toDateTime(), dateTime);
    }
}

TEST(TDateTime, InvalidPartsRaiseConvertError)
{
    struct Case {
        const char* name;
        int year, month, day, hour;
    };
    // Parts are not normalised: hour 24 throws instead of carrying into the next day, unlike a day
    // fraction that rounds up to midnight.
    const Case cases[] = {
        {"30 February", 2023, 2, 30, 0},
        {"hour 24", 2023, 1, 1, 24},
        {"year 0", 0, 1, 1, 0},
        {"year 10000", 10000, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(TDateTime::fromParts(c.year, c.month, c.day, c.hour), EConvertError);
    }
    EXPECT_THROW(TDateTime::fromDate(QDate()), EConvertError);
    EXPECT_THROW(TDateTime::fromDateTime(QDateTime()), EConvertError);
}

TEST(TDateTime, ParsesIsoTexts)
{
    struct Case {
        QString text;
        QString iso;
    };
    // The fraction is read as a decimal, so ".5" means 500 ms, not 5. A time without a date falls
    // on the epoch day.
    const Case cases[] = {
        {u"2023-07-14"_s, u"2023-07-14T00:00:00"_s},
        {u"2023-07-14T09:30:15"_s, u"2023-07-14T09:30:15"_s},
        {u"2023-07-14 09:30:15.250"_s, u"2023-07-14T09:30:15.250"_s},
        {u"2023-07-14T09:30:15.5"_s, u"2023-07-14T09:30:15.500"_s},
        {u"1899-12-29T06:00:00"_s, u"1899-12-29T06:00:00"_s},
        {u"06:00:00"_s, u"1899-12-30T06:00:00"_s},
        {u"2024-02-29"_s, u"2024-02-29T00:00:00"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto value = TDateTime::parseIso(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toIsoString(), c.iso);
    }
    // ASSERT_TRUE leaves the test on failure, so this dereference is reached only after the loop
    // has parsed the same text.
    EXPECT_DOUBLE_EQ(TDateTime::parseIso(u"06:00:00")->days(), 0.25);
}

TEST(TDateTime, RejectsTextsThatAreNotIsoDates)
{
    // Fields have fixed widths, seconds are required after hours and minutes, a fraction has one
    // to three digits, and neither surrounding spaces nor a zone suffix is accepted.
    const QString cases[] = {
        u""_s,
        u"2023-02-29"_s,
        u"2023-13-01"_s,
        u"0000-01-01"_s,
        u"2023-1-01"_s,
        u"2023/01/01"_s,
        u" 2023-01-01"_s,
        u"2023-01-01 "_s,
        u"2023-01-01X10:00:00"_s,
        u"2023-01-01T"_s,
        u"2023-01-01T24:00:00"_s,
        u"2023-01-01T10:60:00"_s,
        u"2023-01-01T10:00"_s,
        u"2023-01-01T10:00:00."_s,
        u"2023-01-01T10:00:00.1234"_s,
        u"2023-01-01T10:00:00Z"_s,
        u"25:00:00"_s,
        u"10:00"_s,
        u"1a:00:00"_s,
    };
    for (const QString& text : cases)
        EXPECT_FALSE(TDateTime::parseIso(text).has_value()) << text.toStdString();
}

} // namespace
