/*
 * Checks how a Variant reports its type, converts between types, prints, compares and hashes.
 * Conversions that succeed are listed by target type; those that fail are collected in one table,
 * which compares the whole message of the EVariantError. Decimal and parseDouble serve as helpers:
 * the first supplies exact inputs, the second proves that printed doubles read back unchanged. The
 * equality table also checks hashes, since the two must agree for hashed containers.
 */
#include "CorePrinters.h"
#include "core/Exception.h"
#include "core/TextUtils.h"
#include "core/Variant.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Throws std::bad_optional_access on a bad literal, so a mistyped row ends the test while its
// table is being built.
Decimal dec(QStringView text)
{
    return Decimal::parse(text).value();
}

// Unequal to everything, itself included, so the tests look at its text, its failed conversions or
// the result of == instead of expecting it as a value.
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Variant, ReportsItsType)
{
    struct Case {
        Variant value;
        Variant::Type type;
        QString name;
        bool numeric;
    };
    // Only Integer, Double and Decimal count as numeric. Boolean and DateTime do not, although
    // both convert to a number. The braces in std::int64_t{1} << 40 make the shift 64 bits wide,
    // which a plain int could not hold.
    const Case cases[] = {
        {Variant(), Variant::Type::Null, u"Null"_s, false},
        {Variant(true), Variant::Type::Boolean, u"Boolean"_s, false},
        {Variant(7), Variant::Type::Integer, u"Integer"_s, true},
        {Variant(std::int64_t{1} << 40), Variant::Type::Integer, u"Integer"_s, true},
        {Variant(0.5), Variant::Type::Double, u"Double"_s, true},
        {Variant(dec(u"1.50")), Variant::Type::Decimal, u"Decimal"_s, true},
        {Variant(u"文本"), Variant::Type::Text, u"Text"_s, false},
        {Variant(TDateTime(1.0)), Variant::Type::DateTime, u"DateTime"_s, false},
        {Variant(QByteArray("\x01")), Variant::Type::Bytes, u"Bytes"_s, false},
        {Variant::array({1, u"a"}), Variant::Type::Array, u"Array"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.typeName(), c.name);
        EXPECT_EQ(c.value.isNumeric(), c.numeric);
        EXPECT_EQ(c.value.isNull(), c.type == Variant::Type::Null);
    }
}

TEST(Variant, ToInt64RoundsHalfToEvenAndReadsIntegerTexts)
{
    struct Case {
        const char* name;
        Variant value;
        std::int64_t expected;
    };
    // Ties go to the even neighbour, 2.5 to 2 and 3.5 to 4, unlike Decimal's own rescaling, which
    // rounds them away from zero. Rounding comes before the range check, so 9223372036854775807.4
    // still fits. Texts are not rounded: they must already be whole numbers.
    const Case cases[] = {
        {"double 2.5", 2.5, 2},
        {"double 3.5", 3.5, 4},
        {"double -2.5", -2.5, -2},
        {"double 2.4999", 2.4999, 2},
        {"decimal 2.5", dec(u"2.5"), 2},
        {"decimal 3.50", dec(u"3.50"), 4},
        {"decimal -0.5", dec(u"-0.5"), 0},
        {"decimal -1.5", dec(u"-1.5"), -2},
        {"decimal 2.51", dec(u"2.51"), 3},
        {"decimal at the int64 limit", dec(u"9223372036854775807.4"),
         std::numeric_limits<std::int64_t>::max()},
        {"text with blanks", u" 42 ", 42},
        {"negative text", u"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"true", true, 1},
        {"false", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toInt64(), c.expected);
    }
    EXPECT_EQ(Variant(u"-2147483648").toInt(), std::numeric_limits<int>::min());
    // Rounds down to the 32-bit maximum first, so the fraction does not put it out of range.
    EXPECT_EQ(Variant(2147483647.4).toInt(), std::numeric_limits<int>::max());
}

TEST(Variant, OtherScalarConversions)
{
    struct Case {
        const char* name;
        Variant value;
        bool asBool;
        double asDouble;
        QString asDecimal;
    };
    // A decimal keeps its scale through toDecimal, and so does a decimal text. A double arrives
    // through its shortest digits, so 0.1 does not turn into its long binary expansion. "1.5e3" is
    // accepted here even though Decimal::parse refuses exponents.
    const Case cases[] = {
        {"integer", 3, true, 3.0, u"3"_s},
        {"zero", 0, false, 0.0, u"0"_s},
        {"double", 0.1, true, 0.1, u"0.1"_s},
        {"decimal keeps its scale", dec(u"-0.50"), true, -0.5, u"-0.50"_s},
        {"decimal zero", dec(u"0.00"), false, 0.0, u"0.00"_s},
        {"boolean", true, true, 1.0, u"1"_s},
        {"decimal text", u" 12.340 ", true, 12.34, u"12.340"_s},
        {"exponent text", u"1.5e3", true, 1500.0, u"1500"_s},
        {"zero text", u"0.0", false, 0.0, u"0.0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toBool(), c.asBool);
        EXPECT_EQ(c.value.toDouble(), c.asDouble);
        EXPECT_EQ(c.value.toDecimal().toString(), c.asDecimal);
    }
    // The words are matched without regard to case or surrounding blanks. Other texts count as
    // true or false by their number, and a text that is neither word nor number raises an error.
    for (const QString& text : {u"true"_s, u"TRUE"_s, u" True "_s})
        EXPECT_TRUE(Variant(text).toBool());
    for (const QString& text : {u"false"_s, u"False"_s})
        EXPECT_FALSE(Variant(text).toBool());
}

TEST(Variant, ToDateTimeTakesDaysOrIsoText)
{
    struct Case {
        const char* name;
        Variant value;
        QString iso;
    };
    // Day 0 is 1899-12-30, so 2 is the first day of 1900. For negative values the whole part picks
    // the day and the fraction still runs forward from midnight: -1.25 is one day back,
    // 1899-12-29, plus a quarter day, 06:00. Plain subtraction would give 18:00 on the 28th.
    const Case cases[] = {
        {"integer days", 2, u"1900-01-01T00:00:00"_s},
        {"double days", -1.25, u"1899-12-29T06:00:00"_s},
        {"decimal days", dec(u"36526.5"), u"2000-01-01T12:00:00"_s},
        {"iso text", u"2023-07-14 09:30:15", u"2023-07-14T09:30:15"_s},
        {"date time", TDateTime(0.5), u"1899-12-30T12:00:00"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toDateTime().toIsoString(), c.iso);
    }
    EXPECT_EQ(Variant(TDateTime(2.5)).toDouble(), 2.5);
}

TEST(Variant, ToStringNeverFailsForScalars)
{
    struct Case {
        const char* name;
        Variant value;
        QString expected;
    };
    // Large and small doubles keep an exponent, so 1e20 prints as "1e+20" where
    // Decimal::fromDouble writes out all the digits. Null prints as empty text and bytes as
    // lower-case hex pairs. Arrays are absent because they raise an error.
    const Case cases[] = {
        {"null", Variant(), u""_s},
        {"true", true, u"True"_s},
        {"false", false, u"False"_s},
        {"integer", std::numeric_limits<std::int64_t>::min(), u"-9223372036854775808"_s},
        {"double", 0.1, u"0.1"_s},
        {"double sum", 0.1 + 0.2, u"0.30000000000000004"_s},
        {"whole double", 100.0, u"100"_s},
        {"large double", 1e20, u"1e+20"_s},
        {"small double", 1e-7, u"1e-07"_s},
        {"not a number", NaN, u"NaN"_s},
        {"infinity", -std::numeric_limits<double>::infinity(), u"-INF"_s},
        {"decimal", dec(u"-0.50"), u"-0.50"_s},
        {"text", u"科目", u"科目"_s},
        {"date time", TDateTime(36526.75), u"2000-01-01T18:00:00"_s},
        {"bytes", QByteArray("\x01\xff", 2), u"01ff"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toString(), c.expected);
    }
}

TEST(Variant, DoubleTextReadsBackTheSameDouble)
{
    // Includes the smallest subnormal and the largest finite double, where a fixed number of
    // decimals or too few digits would lose the value.
    const double cases[] = {0.1,
                            1.0 / 3,
                            -2.5e-300,
                            123456789012345678.0,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            36526.9999999999};
    for (double value : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parseDouble(Variant(value).toString()), value);
    }
}

TEST(Variant, FailedConversionsNameTheValueAndBothTypes)
{
    struct Case {
        const char* name;
        // Wrapped in a function so that the error is raised inside the try block of the loop and
        // not while the table is built.
        std::function<void()> convert;
        QString message;
    };
    const Variant array = Variant::array({1, u"a", Variant()});
    // Texts and numbers are shown in quotes, Null has no value to show, bytes give only their
    // length, and an array lists its elements. The out-of-range ending appears when the value is a
    // number that does not fit, so NaN goes without it. 9223372036854775807.5 is a tie that rounds
    // to the even ...808, one past the limit. Both integer widths call their target Integer, and
    // the 32-bit one adds its width to the ending.
    const Case cases[] = {
        {"text to integer", [] { Variant(u"abc").toInt64(); },
         u"无法把 Text 类型的值 \"abc\" 转换为 Integer"_s},
        {"decimal text to integer", [] { Variant(u"12.5").toInt(); },
         u"无法把 Text 类型的值 \"12.5\" 转换为 Integer"_s},
        {"null to integer", [] { Variant().toInt(); }, u"无法把 Null 值转换为 Integer"_s},
        {"null to boolean", [] { Variant().toBool(); }, u"无法把 Null 值转换为 Boolean"_s},
        {"double out of range", [] { Variant(1e300).toInt64(); },
         u"无法把 Double 类型的值 \"1e+300\" 转换为 Integer：超出范围"_s},
        {"NaN to integer", [] { Variant(NaN).toInt64(); },
         u"无法把 Double 类型的值 \"NaN\" 转换为 Integer"_s},
        {"decimal rounding out of range", [] { Variant(dec(u"9223372036854775807.5")).toInt64(); },
         u"无法把 Decimal 类型的值 \"9223372036854775807.5\" 转换为 Integer：超出范围"_s},
        {"integer beyond 32 bits", [] { Variant(std::int64_t{3'000'000'000}).toInt(); },
         u"无法把 Integer 类型的值 \"3000000000\" 转换为 Integer：超出 32 位整数的范围"_s},
        {"text to double", [] { Variant(u"1,5").toDouble(); },
         u"无法把 Text 类型的值 \"1,5\" 转换为 Double"_s},
        {"text to decimal", [] { Variant(u"0x10").toDecimal(); },
         u"无法把 Text 类型的值 \"0x10\" 转换为 Decimal"_s},
        {"NaN to decimal", [] { Variant(NaN).toDecimal(); },
         u"无法把 Double 类型的值 \"NaN\" 转换为 Decimal"_s},
        {"text to boolean", [] { Variant(u"maybe").toBool(); },
         u"无法把 Text 类型的值 \"maybe\" 转换为 Boolean"_s},
        {"impossible date", [] { Variant(u"2023-02-30").toDateTime(); },
         u"无法把 Text 类型的值 \"2023-02-30\" 转换为 DateTime"_s},
        {"boolean to date", [] { Variant(true).toDateTime(); },
         u"无法把 Boolean 类型的值 \"True\" 转换为 DateTime"_s},
        {"integer to bytes", [] { Variant(5).toBytes(); }, u"无法把 Integer 类型的值 \"5\" 转换为 Bytes"_s},
        {"bytes to double", [] { Variant(QByteArray("ab")).toDouble(); },
         u"无法把 Bytes 类型的值 (2 字节) 转换为 Double"_s},
        {"array to text", [array] { array.toString(); },
         u"无法把 Array 类型的值 [\"1\", \"a\", Null] 转换为 Text"_s},
        {"array to integer", [array] { array.toInt(); },
         u"无法把 Array 类型的值 [\"1\", \"a\", Null] 转换为 Integer"_s},
        {"scalar as array", [] { Variant(1).elements(); }, u"无法把 Integer 类型的值 \"1\" 转换为 Array"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.convert();
            // Without this line a conversion that wrongly succeeds would pass unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const EVariantError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

// Equal values must also hash alike, for the hashed lists of ids.
TEST(Variant, EqualityComparesNumbersByValueAndEqualValuesHashAlike)
{
    struct Case {
        const char* name;
        Variant a;
        Variant b;
        bool equal;
    };
    // 2^53 + 1 is the first positive integer a double cannot hold. Its cast rounds to
    // 9007199254740992, so the pair must be unequal; comparing both as doubles would call them
    // equal.
    const std::int64_t big = (std::int64_t{1} << 53) + 1;
    // The cast of 2^60 is exact, so integer and double are equal. The double also equals the
    // decimal it prints as, yet the integer, 1152921504606846976, differs from that decimal.
    // Equality is therefore not transitive here, and the integer and the decimal must share a hash
    // although they are unequal, because each equals the double.
    const std::int64_t huge = std::int64_t{1} << 60; // its double prints as 1152921504606847000
    const Case cases[] = {
        {"null and null", Variant(), Variant(), true},
        {"integer and double", 1, 1.0, true},
        {"integer and decimal", 1, dec(u"1.00"), true},
        {"double and decimal", 1.0, dec(u"1.00"), true},
        {"double and the decimal it prints as", 0.1, dec(u"0.10"), true},
        {"decimals of different scales", dec(u"2.50"), dec(u"2.5"), true},
        {"integer and fractional double", 1, 1.5, false},
        {"integer and the nearest double", big, static_cast<double>(big), false},
        {"integer and fractional decimal", 1, dec(u"1.01"), false},
        {"negative zero", 0, -0.0, true},
        {"large integer and its double", huge, static_cast<double>(huge), true},
        {"large double and the decimal it prints as", static_cast<double>(huge), dec(u"1152921504606847000"),
         true},
        {"large integer and that decimal", huge, dec(u"1152921504606847000"), false},
        {"huge double and integer", std::numeric_limits<std::int64_t>::max(), 9.3e18, false},
        {"not a number", NaN, NaN, false},
        {"text and integer", u"1", 1, false},
        {"boolean and integer", true, 1, false},
        {"null and empty text", Variant(), u"", false},
        {"texts exactly", u"a", u"A", false},
        {"same texts", u"科目", u"科目", true},
        {"date times", TDateTime(2.5), TDateTime(2.5), true},
        {"date time and its days", TDateTime(2.0), 2.0, false},
        {"bytes", QByteArray("ab"), QByteArray("ab"), true},
        {"arrays element by element", Variant::array({1, u"a"}), Variant::array({1.0, u"a"}), true},
        {"arrays of different length", Variant::array({1}), Variant::array({1, 2}), false},
        {"nested arrays", Variant::array({Variant::array({dec(u"1.0")})}),
         Variant::array({Variant::array({1})}), true},
        {"array and scalar", Variant::array({1}), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Mixed types may take different paths depending on which side they stand, so both orders
        // are tried.
        EXPECT_EQ(c.b == c.a, c.equal);
        // Unequal values may collide, so their hashes are not compared.
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b));
        }
    }
}

TEST(Variant, ArraysGiveTheirElements)
{
    const Variant id = Variant::array({u"1002", 3});
    ASSERT_TRUE(id.isArray());
    EXPECT_EQ(id.size(), 2u);
    EXPECT_EQ(id[0], Variant(u"1002"));
    EXPECT_EQ(id[1].toInt(), 3);
    // A scalar reports no elements and does not count as an array of one.
    EXPECT_EQ(Variant(u"1002").size(), 0u);
    // An index equal to the size is already past the end and must throw.
    EXPECT_THROW(id[2], std::out_of_range);
}

} // namespace
