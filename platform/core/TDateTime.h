#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <compare>
#include <optional>

// Date and time as the system stores it: days since 1899-12-30 00:00 as a double, the
// fraction being the time of day. Dates before the epoch have a negative whole part while
// the fraction still counts forward (-1.25 is 1899-12-29 06:00), as the original platform has it.
// No time zone: a local wall-clock value. The stored range is the years 1 to 9999; outside it
// (or for NaN) date(), time() and toDateTime() are invalid and toIsoString() is empty.
class TDateTime {
public:
    TDateTime() = default;
    explicit TDateTime(double days) : m_days(days) {}

    // These raise EConvertError for an invalid date or time, or a year outside 1..9999.
    static TDateTime fromDate(const QDate& date);
    static TDateTime fromDateTime(const QDateTime& dateTime);
    static TDateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               int msec = 0);
    static TDateTime now();

    // "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS[.zzz]" or "YYYY-MM-DD HH:MM:SS[.zzz]", and "HH:MM:SS"
    // alone (a time on day 0); the fraction has one to three digits. Empty optional for anything
    // else or an impossible date.
    static std::optional<TDateTime> parseIso(QStringView text);

    double days() const { return m_days; }
    QDate date() const;
    // Rounded to the millisecond; a time that rounds up to 24:00 is midnight of the next day,
    // which date() then gives.
    QTime time() const;
    QDateTime toDateTime() const;
    // "YYYY-MM-DDTHH:MM:SS", milliseconds appended as ".zzz" only when not zero.
    QString toIsoString() const;

    friend bool operator==(TDateTime a, TDateTime b) { return a.m_days == b.m_days; }
    friend std::partial_ordering operator<=>(TDateTime a, TDateTime b) { return a.m_days <=> b.m_days; }

private:
    double m_days = 0.0;
};
