/*
 * Turns date-times into text and back, to whole seconds and without the time at midnight.
 */
#include "Qedateutils.h"

namespace {
constexpr int secondsPerDay = 86'400;
constexpr qsizetype dateLength = 10; // "YYYY-MM-DD"
} // namespace

QString qeDateToStr(TDateTime value)
{
    QDate date = value.date();
    if (!date.isValid())
        return {};
    // Rounds to the nearest second: 23:59:59.600 gives (86399600 + 500) / 1000 = 86400, which is
    // midnight of the next day.
    int seconds = (value.time().msecsSinceStartOfDay() + 500) / 1000;
    if (seconds == secondsPerDay) {
        date = date.addDays(1);
        seconds = 0;
    }
    const QString iso = TDateTime::fromParts(date.year(), date.month(), date.day(), seconds / 3600,
                                             seconds / 60 % 60, seconds % 60)
                            .toIsoString();
    if (seconds == 0)
        return iso.left(dateLength);
    QString text = iso;
    // Position 10 holds the separator between ISO date and time.
    text[dateLength] = u' ';
    return text;
}

TDateTime qeStrToDateTime(QStringView text, TDateTime defaultValue)
{
    return TDateTime::parseIso(text.trimmed()).value_or(defaultValue);
}
