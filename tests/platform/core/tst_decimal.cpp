/*
 * Runs Decimal through tables of literal inputs and expected results. The two parsing tests call
 * Decimal::parse themselves because its success is what they check, while the comparison,
 * rescaling and outgoing conversion tests read their inputs through dec(), which reports a bad
 * literal. Two shared constants, the largest 38-digit integer and the smallest positive value with
 * 38 decimal places, push many of the tables to the edge of the range.
 */
#include "CorePrinters.h"
#include "core/Decimal.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Equals 10^38 - 1. It fits a signed 128-bit integer, whose maximum is about 1.7 * 10^38, but ten
// times it does not.
const QString Nines38 = QStringLiteral("99999999999999999999999999999999999999");
// Two characters, 37 zeros and a 1 give exactly 38 decimal places. One more zero is refused below,
// although it would not change the value.
const QString Fraction38 = QStringLiteral("0.") + QString(37, u'0') + u'1'; // 10^-38

// Uses EXPECT because the fatal ASSERT macros need a function returning void. After a failed parse
// the test goes on with a default Decimal and the failure stays recorded.
Decimal dec(const QString& text)
{
    const auto value = Decimal::parse(text);
    EXPECT_TRUE(value.has_value()) << text.toStdString();
    return value.value_or(Decimal());
}

TEST(Decimal, ParsesAndPrintsEveryStoredDigit)
{
    struct Case {
        const char* name;
        QString text;
        QString printed;
        // Decimal places as written, trailing zeros included: "12.340" gives 3 and "5." gives 0.
        int scale;
    };
    const Case cases[] = {
        {"negative below one", u"-0.50"_s, u"-0.50"_s, 2},
        {"point and zeros only", u".00"_s, u"0.00"_s, 2},
        {"trailing point", u"5."_s, u"5"_s, 0},
        {"plus sign", u"+7"_s, u"7"_s, 0},
        {"blanks around", u" \t12.340 "_s, u"12.340"_s, 3},
        {"leading zeros dropped", u"000123.4"_s, u"123.4"_s, 1},
        {"negative zero", u"-0"_s, u"0"_s, 0},
        {"small fraction", u"0.000001"_s, u"0.000001"_s, 6},
        {"38 digits", Nines38, Nines38, 0},
        {"38 decimal places", Fraction38, Fraction38, 38},
        {"leading zeros are no digits", u"000000000000" + Nines38, Nines38, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = Decimal::parse(c.text);
        // Has to be fatal, as the next checks dereference the optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toString(), c.printed);
        EXPECT_EQ(value->scale(), c.scale);
    }
}

TEST(Decimal, RejectsTextThatIsNotADecimal)
{
    // The full-width digits count as digits in Unicode, so a reader built on QChar::isDigit would
    // let them through. The last two entries go one step past the limits, with 39 digits and 39
    // decimal places.
    const QString cases[] = {
        u""_s,      u"  "_s,    u"-"_s,    u"."_s,    u"-."_s,        u"1e5"_s,
        u"1,000"_s, u"12abc"_s, u"1 2"_s,  u"0x10"_s, u"--1"_s,       u"+-1"_s,
        u"1..2"_s,  u"1.2.3"_s, u"１２"_s, u"NaN"_s,  u"1" + Nines38, Fraction38 + u'0',
    };
    for (const QString& text : cases)
        EXPECT_FALSE(Decimal::parse(text).has_value()) << text.toStdString();
}

TEST(Decimal, ComparesValuesAcrossScales)
{
    struct Case {
        QString a;
        QString b;
        std::strong_ordering expected;
    };
    const Case cases[] = {
        {u"1.50"_s, u"1.5"_s, std::strong_ordering::equal},
        {u"0.00"_s, u"-0"_s, std::strong_ordering::equal},
        {u"1.5"_s, u"1.49"_s, std::strong_ordering::greater},
        {u"-1.5"_s, u"-1.25"_s, std::strong_ordering::less},
        {u"-0.5"_s, u"0.3"_s, std::strong_ordering::less},
        {u"-0.5"_s, u"-1"_s, std::strong_ordering::greater},
        {u"2"_s, u"1.99999"_s, std::strong_ordering::greater},
        // Rescaling either side to the other's scale would overflow 128 bits.
        {Nines38, Fraction38, std::strong_ordering::greater},
        {u"-" + Nines38, Fraction38, std::strong_ordering::less},
        {u"1"_s, u"1.0000000000000000000000000000000000001"_s, std::strong_ordering::less},
        {u"-1"_s, u"-1.0000000000000000000000000000000000001"_s, std::strong_ordering::greater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.a + u" vs " + c.b).toStdString());
        const Decimal a = dec(c.a);
        const Decimal b = dec(c.b);
        EXPECT_EQ(a <=> b, c.expected);
        // Comparing 0 with an ordering reverses it, so greater becomes less and equal stays equal.
        // Swapping the operands must do the same.
        EXPECT_EQ(b <=> a, 0 <=> (a <=> b));
        // C++ does not derive == from a hand-written <=>, so the two are checked to agree.
        EXPECT_EQ(a == b, c.expected == std::strong_ordering::equal);
    }
}

TEST(Decimal, RescalesRoundingHalfAwayFromZero)
{
    struct Case {
        QString value;
        int scale;
        std::optional<QString> expected;
    };
    // Ties move away from zero on both sides, 1.25 to 1.3 and -1.25 to -1.3. Rounding can carry
    // into a new digit, as 9.99 becomes 10.0, and -0.4 becomes an unsigned 0. No value comes back
    // for a scale outside 0 to 38, or when the result needs too many digits: 38 nines at scale 1
    // would take 39.
    const Case cases[] = {
        {u"1.25"_s, 1, u"1.3"_s},     {u"-1.25"_s, 1, u"-1.3"_s},
        {u"1.24"_s, 1, u"1.2"_s},     {u"2.5"_s, 0, u"3"_s},
        {u"-2.5"_s, 0, u"-3"_s},      {u"-0.4"_s, 0, u"0"_s},
        {u"9.99"_s, 1, u"10.0"_s},    {u"1.5"_s, 3, u"1.500"_s},
        {Fraction38, 0, u"0"_s},      {u"0.5" + QString(36, u'0'), 0, u"1"_s},
        {Nines38, 1, std::nullopt},   {u"1.5"_s, 39, std::nullopt},
        {u"1.5"_s, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.value + u" to scale " + QString::number(c.scale)).toStdString());
        const auto result = dec(c.value).rescaled(c.scale);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_EQ(result->toString(), *c.expected);
            EXPECT_EQ(result->scale(), c.scale);
        }
    }
}

TEST(Decimal, ToInt64TruncatesAndChecksRange)
{
    struct Case {
        QString value;
        std::optional<std::int64_t> expected;
    };
    // The fraction is cut toward zero before the range counts, so 9223372036854775807.99 still
    // fits while 9223372036854775808 does not.
    const Case cases[] = {
        {u"12.9"_s, 12},
        {u"-12.9"_s, -12},
        {u"-0.9"_s, 0},
        {u"9223372036854775807.99"_s, std::numeric_limits<std::int64_t>::max()},
        {u"-9223372036854775808"_s, std::numeric_limits<std::int64_t>::min()},
        {u"9223372036854775808"_s, std::nullopt},
        {Nines38, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(dec(c.value).toInt64(), c.expected);
    }
}

TEST(Decimal, ToDoubleIsTheNearestDouble)
{
    struct Case {
        QString value;
        double expected;
    };
    // Expected values are the compiler's reading of the same digits and are compared exactly, so
    // an error in the last bit fails. Doubles near 10^38 lie about 10^22 apart, which is why 38
    // nines give 1e38.
    const Case cases[] = {
        {u"0.1"_s, 0.1},
        {u"-2.50"_s, -2.5},
        {u"123456789.123456789"_s, 123456789.123456789},
        {u"12345678901234567890.123"_s, 12345678901234567890.123},
        {Fraction38, 1e-38},
        {Nines38, 1e38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(dec(c.value).toDouble(), c.expected);
    }
}

TEST(Decimal, FromDoubleGivesTheShortestForm)
{
    struct Case {
        double value;
        std::optional<QString> expected;
    };
    // The result carries the fewest digits that identify the double, so 0.1 stays "0.1" but 0.1 +
    // 0.2 needs 17 digits. Exponents are written out, hence 1e38 fails with 39 digits and 1e-39
    // with 39 decimal places.
    const Case cases[] = {
        {0.1, u"0.1"_s},
        {0.1 + 0.2, u"0.30000000000000004"_s},
        {-2.5, u"-2.5"_s},
        {100.0, u"100"_s},
        {1e20, u"100000000000000000000"_s},
        {-0.0, u"0"_s},
        {1.5e-30, u"0.0000000000000000000000000000015"_s},
        {1e-39, std::nullopt},
        {1e38, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto result = Decimal::fromDouble(c.value);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_EQ(result->toString(), *c.expected);
        }
    }
}

} // namespace
