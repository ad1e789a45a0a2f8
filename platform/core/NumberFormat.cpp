/*
 * Turns decimals into text by a display format whose sections are divided by semicolons, and
 * converts between decimals and plain locale text. formatNumber rounds the value as the first
 * section shows it and lets the result choose the section: the second for negative numbers, the
 * third for zero, the first where those are absent or empty. numberLayout reads the first section
 * alone.
 */
#include "core/NumberFormat.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// One section of a display format, taken apart.
struct Section {
    QString prefix;
    QString suffix;
    int integerDigits = 0;    // '0's before the point
    int fixedDecimals = 0;    // '0's after it
    int optionalDecimals = 0; // '#'s after the last '0' after it
    bool grouped = false;
};

// Gives at least one section, even for an empty format, so callers may index 0 unchecked. Quotes
// stay in the text for parseSection to strip.
QStringList splitSections(QStringView format)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (quote.isNull() && c == u';') {
            sections.append(QString());
            continue;
        }
        // A quoted run ends at its own kind of quote; the other kind inside it is plain text.
        if (c == u'\'' || c == u'"')
            quote = quote.isNull() ? c : (quote == c ? QChar() : quote);
        sections.back().append(c);
    }
    return sections;
}

Section parseSection(QStringView text)
{
    Section section;
    bool inDigits = false;
    bool afterPoint = false;
    bool afterDigits = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        QString& literal = afterDigits || inDigits ? section.suffix : section.prefix;
        if (c == u'\'' || c == u'"') {
            // A quote without its partner runs to the end of the section.
            const qsizetype end = text.indexOf(c, i + 1);
            literal += text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
            i = end < 0 ? text.size() : end;
            afterDigits = afterDigits || inDigits;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#' || c == u'.' || (c == u',' && !afterPoint);
        // The first literal after the digits ends the number part; placeholder characters behind
        // it are plain suffix text.
        if (!placeholder || afterDigits) {
            literal += c;
            afterDigits = afterDigits || inDigits;
            continue;
        }
        inDigits = true;
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            section.grouped = true;
        } else if (!afterPoint) {
            section.integerDigits += c == u'0' ? 1 : 0;
        } else if (c == u'0') {
            // A '0' makes the '#'s before it fixed too: "0.0#0" has three fixed decimals.
            section.fixedDecimals += section.optionalDecimals + 1;
            section.optionalDecimals = 0;
        } else {
            ++section.optionalDecimals;
        }
    }
    return section;
}

} // namespace

QString formatNumber(const Decimal& value, QStringView format, const QLocale& locale)
{
    // The section is chosen by the number rounded as the first section shows it.
    const QStringList sections = splitSections(format);
    const Section first = parseSection(sections[0]);
    const Decimal shown = value.rescaled(first.fixedDecimals + first.optionalDecimals).value_or(value);
    // With "0.00;(0.00);-" the value -0.004 rounds to 0 and shows as "-", not as "(0.00)".
    qsizetype chosen = 0;
    if (shown.isZero() && sections.size() > 2 && !sections[2].isEmpty())
        chosen = 2;
    else if (shown.isNegative() && sections.size() > 1 && !sections[1].isEmpty())
        chosen = 1;
    const Section section = chosen == 0 ? first : parseSection(sections[chosen]);
    // Rounded from the value again, not from shown, since the chosen section may have other
    // decimals and rounding twice could change the result.
    const Decimal rounded = value.rescaled(section.fixedDecimals + section.optionalDecimals).value_or(value);
    // A negative section brings its own sign marks, so the minus is added for the first section
    // alone.
    const bool minus = chosen == 0 && rounded.isNegative();

    QString digits = rounded.toString();
    if (digits.startsWith(u'-'))
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf(u'.');
    QString integer = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // "#.##" shows 0.5 as ".5".
    if (integer == u"0"_s && section.integerDigits == 0)
        integer.clear();
    if (integer.size() < section.integerDigits)
        integer.prepend(QString(section.integerDigits - integer.size(), u'0'));
    // Optional decimals lose their trailing zeros, fixed ones stay: "0.0#" shows 1.50 as "1.5" and
    // 1.00 as "1.0".
    while (fraction.size() > section.fixedDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Grouped after padding, so filled-in zeros count: "0,000" with a comma separator shows 12 as
    // "0,012".
    if (section.grouped)
        integer = groupDigits(integer, locale.groupSeparator());

    QString text = section.prefix;
    if (minus)
        text.prepend(u'-');
    text += integer;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text + section.suffix;
}

NumberLayout numberLayout(QStringView format)
{
    const Section first = parseSection(splitSections(format)[0]);
    return {first.fixedDecimals + first.optionalDecimals, first.grouped};
}

QString numberToText(const Decimal& value, const QLocale& locale)
{
    QString text = value.toString();
    // Zeros are cut behind a point alone; 100 must keep its own.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', locale.decimalPoint());
}

std::optional<Decimal> textToNumber(QStringView text, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    if (point == u'.')
        return Decimal::parse(text); // no copy where the text is already in that form
    QString plain = text.trimmed().toString();
    // '.' itself is no decimal point where the locale's is another character.
    if (point != u"."_s && plain.contains(u'.'))
        return std::nullopt;
    // Group separators are not removed, so grouped text is refused by parse.
    return Decimal::parse(plain.replace(point, u"."_s));
}

// Expects digits without a sign, which would be counted as a digit: "-123" would become "-,123".
QString groupDigits(const QString& digits, const QString& separator)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts from the right: seven digits get separators before positions 1 and 4, as in
        // 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}
