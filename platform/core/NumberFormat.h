#pragma once

#include "core/Decimal.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Numbers as texts for people: through a display format, and in the plain general form.

// Formats a number through a display format such as ",0.00;-,0.00".
//
// A format has up to three sections separated by ';': for positive numbers, for negative numbers
// and for zero; a missing or empty section falls back to the first. In a section '0' is a digit
// always shown, '#' a digit shown only when significant, '.' marks the decimal point and a ',' in
// the integer part groups the integer digits by three; text in single or double quotes, and any
// other character, stands as written before or after the digits. A negative number formatted by
// the first section gets a '-' in front; by a negative section, only that section's characters.
// The number is rounded half away from zero to the section's decimal places first, so one that
// rounds to zero is formatted as zero. The decimal point and the group separator are the locale's.
QString formatNumber(const Decimal& value, QStringView format, const QLocale& locale = QLocale());

// What the first section of a display format shows: its decimal places and whether it groups
// the integer digits.
struct NumberLayout {
    int decimals = 0;
    bool grouped = false;
};
NumberLayout numberLayout(QStringView format);
// Digits with the separator between groups of three from the right ("1234567" -> "1,234,567").
QString groupDigits(const QString& digits, const QString& separator);

// The general form: every digit the number has, no trailing zeros after the decimal point, no
// grouping, the locale's decimal point, '-' for negative numbers ("1234.5", "-0.25", "7").
QString numberToText(const Decimal& value, const QLocale& locale = QLocale());
// Reads the general form back (an optional sign, digits, the locale's decimal point; blanks around
// allowed); empty when the text is anything else.
std::optional<Decimal> textToNumber(QStringView text, const QLocale& locale = QLocale());
