#pragma once

#include "core/Decimal.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

// Text helpers with the original platform's rules, which stored texts rely on.

// Delimited-text split: items end at the delimiter and at any character up to and including
// the blank (control characters too); blanks around an item are no items of their own, but two
// delimiters in a row give an empty item. An item that starts with '"' runs to the closing quote,
// keeping blanks and delimiters, with "" standing for one quote inside.
// splitDelimited(u"a b;\"c d\";;e", ';') gives a, b, c d, (empty), e.
QStringList splitDelimited(QStringView text, QChar delimiter);
// The reverse: items joined by the delimiter, an item that holds a character up to and including
// the blank, the delimiter or '"' written in quotes with its quotes doubled. joinDelimited of
// {a, "b c", x"y} with ',' gives a,"b c","x""y".
QString joinDelimited(const QStringList& items, QChar delimiter);

// The text without the characters at both ends for which strip holds.
template <class Predicate> QStringView trimmedWhere(QStringView text, Predicate strip)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strip(text[begin]))
        ++begin;
    while (end > begin && strip(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The text without the characters up to and including the blank (control characters too) at
// both ends, as the platform trims; other spaces, the ideographic one among them, stay.
QStringView trimBlanks(QStringView text);

// UTF-8 decoded as it stands: a leading U+FEFF stays a character of the text, where
// QString::fromUtf8 takes it for a byte-order mark and drops it, so that a value would change on
// its way. Malformed bytes become U+FFFD.
QString fromUtf8Exactly(QByteArrayView utf8);

// "U+0001", "U+200B", "U+1F600": a character as Unicode names it.
QString codePointName(char32_t c);

// Upper-cases a to z only; every other character, Chinese and accented letters included, stays.
QString upperAscii(QStringView text);

// Whole decimal numbers with an optional sign, blanks around allowed. Empty when the text is
// anything else or out of range.
std::optional<std::int64_t> parseInt64(QStringView text);
std::optional<std::int32_t> parseInt32(QStringView text);
// Decimal numbers with '.' as separator (see Decimal::parse).
std::optional<Decimal> parseDecimal(QStringView text);
// Floating numbers: decimal notation with optional exponent; blanks around allowed.
std::optional<double> parseDouble(QStringView text);
