/*
 * Checks two ways of turning a Decimal into text: display formats, and a general form that
 * textToNumber reads back. The locale is an argument of each call, so the results do not depend on
 * the machine's settings.
 */
#include "CorePrinters.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The text must be a valid decimal in Latin-1, because the parse result is dereferenced without a
// check.
Decimal number(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

TEST(NumberFormat, FormatsThroughTheSectionsOfADisplayFormat)
{
    struct Case {
        const char* value;
        QString format;
        QString text;
    };
    const QString amount = u",0.00;-,0.00"_s;
    // Sections stand for positive, negative and zero values. A negative section brings its own
    // sign, as in "(7.00)"; when it is absent or empty, the first one is used with a minus in
    // front. -0.004 rounds to zero and loses its sign.
    const Case cases[] = {
        {"1234567.891", amount, u"1,234,567.89"_s},
        {"-1234567.895", amount, u"-1,234,567.90"_s},
        {"0", amount, u"0.00"_s},
        {"-0.004", amount, u"0.00"_s},
        {"0.5", amount, u"0.50"_s},
        {"999.995", amount, u"1,000.00"_s},
        {"12345678901234.56", amount, u"12,345,678,901,234.56"_s},
        {"-7", u"0.00"_s, u"-7.00"_s},
        {"-7", u"0.00;(0.00)"_s, u"(7.00)"_s},
        {"0", u"0.00;-0.00;'nil'"_s, u"nil"_s},
        {"3.1", u"#.##"_s, u"3.1"_s},
        {"0.25", u"#.##"_s, u".25"_s},
        {"42", u"'￥',0.00' 元'"_s, u"￥42.00 元"_s},
        {"5", u"0.00;"_s, u"5.00"_s},
        {"-5", u"0.00;"_s, u"-5.00"_s},
        {"1234", u"0"_s, u"1234"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(number(c.value), c.format, QLocale::c()), c.text)
            << c.value << " " << c.format.toStdString();
}

TEST(NumberFormat, UsesTheLocalesSeparators)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(formatNumber(number("-1234.5"), u",0.00;-,0.00", german), u"-1.234,50");
    EXPECT_EQ(numberToText(number("1234.50"), german), u"1234,5");
    EXPECT_EQ(textToNumber(u"1234,5", german), number("1234.5"));
    // The point groups thousands in German, and grouped input is refused, not skipped over.
    EXPECT_FALSE(textToNumber(u"1234.5", german).has_value());
}

TEST(NumberFormat, TheGeneralFormReadsBack)
{
    const std::pair<const char*, QString> cases[] = {
        {"1234.500", u"1234.5"_s},
        {"-0.25", u"-0.25"_s},
        {"7.00", u"7"_s},
        {"0.00", u"0"_s},
        {"12345678901234.56", u"12345678901234.56"_s},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(numberToText(number(value), QLocale::c()), text);
        // Equality is by value: 1234.500 returns as 1234.5 with a smaller scale.
        EXPECT_EQ(textToNumber(text, QLocale::c()), number(value));
    }
    for (const QString& bad : {u""_s, u"1,234"_s, u"abc"_s, u"1e3"_s})
        EXPECT_FALSE(textToNumber(bad, QLocale::c()).has_value()) << bad.toStdString();
}

} // namespace
