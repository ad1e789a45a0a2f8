/*
 * Converts between calendar values and a double that counts days from 1899-12-30. All building
 * goes through fromParts(), which checks the ranges and joins day number and day fraction; all
 * reading goes through split(), which takes them apart again and rounds to milliseconds. Since
 * date(), time(), toDateTime() and toIsoString() share split(), they agree on the day when a time
 * rounds up to midnight.
 */
#include "core/TDateTime.h"

#include "core/Exception.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MsecsPerDay = 86'400'000;
constexpr QChar Zero = u'0';
// Added to a day number it gives the Julian day QDate works with; subtracted, the reverse.
constexpr qint64 EpochJulianDay = 2'415'019; // 1899-12-30
// Day numbers of 0001-01-01 and 9999-12-31, the range the system stores.
constexpr qint64 FirstDay = -693'593;
constexpr qint64 LastDay = 2'958'465;

// A stored value taken apart: the calendar day and the milliseconds into it.
struct DayAndTime {
    // Days from 1899-12-30, negative before it.
    qint64 day = 0;
    // From 0 to 86,399,999 once split() has handled the rounding.
    qint64 msecs = 0;
    bool valid = false;
};

// The fraction counts forward whatever the sign: -1.25 gives day -1 and 0.25 * 86,400,000 =
// 21,600,000 ms, 06:00 on 1899-12-29. On day 0 the sign is lost, so -0.25 and 0.25 are the same
// moment.
DayAndTime split(double days)
{
    // The bounds lie one day outside the range and are themselves excluded, so that the fractions
    // of the first and last day pass: -693593.75 is still 0001-01-01, at 18:00. Checking first
    // also keeps the integer casts in range.
    if (!std::isfinite(days) || days <= double(FirstDay - 1) || days >= double(LastDay + 1))
        return {};
    const double whole = std::trunc(days);
    DayAndTime parts{static_cast<qint64>(whole), std::llround(std::fabs(days - whole) * MsecsPerDay), true};
    // 23:59:59.9995 and later round to midnight of the next calendar day, never to 24:00.
    if (parts.msecs == MsecsPerDay) {
        // Right for negative days as well: -1.999999999999 rounds to day 0, 00:00.
        ++parts.day;
        parts.msecs = 0;
    }
    // The step to the next day may have left the last storable day.
    parts.valid = parts.day <= LastDay;
    return parts;
}

QDate dateOf(const DayAndTime& parts)
{
    return QDate::fromJulianDay(EpochJulianDay + parts.day);
}
QTime timeOf(const DayAndTime& parts)
{
    // A day has fewer than 2^31 milliseconds, so the cast loses nothing.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(parts.msecs));
}

// Digits at [position, position + count) as a number; -1 when any is not a digit.
int readNumber(QStringView text, qsizetype position, qsizetype count)
{
    if (position + count > text.size())
        return -1;
    // Callers ask for at most four digits, so the value cannot overflow.
    int value = 0;
    for (QChar c : text.sliced(position, count)) {
        // Compared with ASCII digits only; digits of other scripts are refused.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The defaults are midnight, which a date without a time takes.
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// "HH:MM:SS" with an optional fraction of one to three digits, filling the whole text.
std::optional<TimeOfDay> parseTime(QStringView text)
{
    // The length is tested first, so the fixed positions can be indexed.
    if (text.size() < 8 || text[2] != u':' || text[5] != u':')
        return std::nullopt;
    // A part that is not a number becomes -1 here and is refused by the QTime check at the end.
    TimeOfDay time{readNumber(text, 0, 2), readNumber(text, 3, 2), readNumber(text, 6, 2), 0};
    if (text.size() > 8) {
        // Eight characters of time and the point come before the fraction; "12:00:00." leaves 0
        // digits and is refused.
        const qsizetype fractionDigits = text.size() - 9;
        if (text[8] != u'.' || fractionDigits < 1 || fractionDigits > 3)
            return std::nullopt;
        time.msec = readNumber(text, 9, fractionDigits);
        // Scales a short fraction to milliseconds: "5" becomes 500, "25" becomes 250. A -1 is left
        // as it is for the check below.
        for (qsizetype i = fractionDigits; i < 3 && time.msec >= 0; ++i)
            time.msec *= 10;
    }
    // Also refuses 24:00:00 and a leap second such as 23:59:60.
    if (!QTime::isValid(time.hour, time.minute, time.second, time.msec))
        return std::nullopt;
    return time;
}

} // namespace

TDateTime TDateTime::fromDate(const QDate& date)
{
    if (!date.isValid())
        throw EConvertError(u"无效的日期"_s);
    return fromParts(date.year(), date.month(), date.day());
}

TDateTime TDateTime::fromDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        throw EConvertError(u"无效的日期时间"_s);
    // Both parts are taken as the value shows them in its own time zone; nothing is converted.
    const QTime time = dateTime.time();
    const QDate date = dateTime.date();
    return fromParts(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(),
                     time.msec());
}

TDateTime TDateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const bool valid = QDate::isValid(year, month, day) && QTime::isValid(hour, minute, second, msec);
    // Computed only for a valid date, as an invalid QDate has no usable Julian day. The range
    // check is still needed, because QDate accepts years before 1 and after 9999.
    const qint64 dayNumber = valid ? QDate(year, month, day).toJulianDay() - EpochJulianDay : 0;
    if (!valid || dayNumber < FirstDay || dayNumber > LastDay) {
        throw EConvertError(u"无效的日期时间：%1-%2-%3 %4:%5:%6.%7"_s.arg(year)
                                .arg(month)
                                .arg(day)
                                .arg(hour)
                                .arg(minute)
                                .arg(second)
                                .arg(msec));
    }
    // The sum stays below 86,400,000 and fits an int. 06:00 gives 21,600,000 / 86,400,000 = 0.25;
    // on day -1 this is subtracted, giving -1.25.
    const double fraction = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / MsecsPerDay;
    // Before the epoch the whole part is negative but the time still counts forward.
    return TDateTime(dayNumber >= 0 ? double(dayNumber) + fraction : double(dayNumber) - fraction);
}

TDateTime TDateTime::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

std::optional<TDateTime> TDateTime::parseIso(QStringView text)
{
    // A colon in third place tells a lone time from a date; blanks around the text are not
    // skipped.
    if (text.size() >= 3 && text[2] == u':') {
        const auto time = parseTime(text);
        if (!time)
            return std::nullopt;
        // 1899-12-30 is day 0, so the result is the bare fraction: "06:00:00" gives 0.25.
        return fromParts(1899, 12, 30, time->hour, time->minute, time->second, time->msec);
    }
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = readNumber(text, 0, 4);
    const int month = readNumber(text, 5, 2);
    const int day = readNumber(text, 8, 2);
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    TimeOfDay time;
    if (text.size() > 10) {
        if (text[10] != u'T' && text[10] != u' ')
            return std::nullopt;
        // With nothing after the separator this is an empty text, which parseTime refuses by its
        // length.
        const auto parsed = parseTime(text.sliced(11));
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    return fromParts(year, month, day, time.hour, time.minute, time.second, time.msec);
}

QDate TDateTime::date() const
{
    const DayAndTime parts = split(m_days);
    return parts.valid ? dateOf(parts) : QDate();
}

QTime TDateTime::time() const
{
    const DayAndTime parts = split(m_days);
    return parts.valid ? timeOf(parts) : QTime();
}

QDateTime TDateTime::toDateTime() const
{
    const DayAndTime parts = split(m_days);
    return parts.valid ? QDateTime(dateOf(parts), timeOf(parts)) : QDateTime();
}

QString TDateTime::toIsoString() const
{
    const DayAndTime parts = split(m_days);
    if (!parts.valid)
        return {};
    const QDate date = dateOf(parts);
    const QTime time = timeOf(parts);
    // Padding with zeros keeps the fields at the fixed positions parseIso reads: year 33 is
    // written "0033".
    QString text = u"%1-%2-%3T%4:%5:%6"_s.arg(date.year(), 4, 10, Zero)
                       .arg(date.month(), 2, 10, Zero)
                       .arg(date.day(), 2, 10, Zero)
                       .arg(time.hour(), 2, 10, Zero)
                       .arg(time.minute(), 2, 10, Zero)
                       .arg(time.second(), 2, 10, Zero);
    // Three digits with leading zeros: 50 ms is ".050", while ".50" would read back as 500.
    if (time.msec() != 0)
        text += u".%1"_s.arg(time.msec(), 3, 10, Zero);
    return text;
}
