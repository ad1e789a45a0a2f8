/*
 * Pins down how texts are split, joined, upper-cased, read as numbers and shortened for messages.
 * Each test walks a table of inputs and exact results, and most put the case into a scoped trace
 * so that a failure names its row. The joining test also splits its results again, so a change to
 * the quoting on one side has to be matched on the other. The number readers return an empty
 * optional for a text they cannot read as a whole, and one test holds all of them to that with the
 * same inputs.
 */
#include "CorePrinters.h"
#include "core/MessageExcerpt.h"
#include "core/TextUtils.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(TextUtils, JoinDelimitedQuotesWhatSplittingWouldCut)
{
    // "b c" needs quotes although the delimiter is a comma, because splitting also ends an item at
    // a blank. A quote inside an item is doubled, an empty item stays bare between its delimiters,
    // and a semicolon is ordinary text here.
    const std::pair<QStringList, QString> cases[] = {
        {{u"a"_s, u"b c"_s, u"x\"y"_s}, u"a,\"b c\",\"x\"\"y\""_s},
        {{u"vc_code"_s, u"vc,name"_s, u"名称"_s}, u"vc_code,\"vc,name\",名称"_s},
        {{u"tab\there"_s, u""_s, u"semi;colon"_s}, u"\"tab\there\",,semi;colon"_s},
        {{}, u""_s},
    };
    for (const auto& [items, text] : cases) {
        EXPECT_EQ(joinDelimited(items, u','), text);
        if (!items.isEmpty()) {
            EXPECT_EQ(splitDelimited(text, u','), items) << "reads back";
        }
    }
}

TEST(TextUtils, SplitDelimitedReadsLikeTheStoredTexts)
{
    struct Case {
        const char* name;
        QString text;
        QChar delimiter;
        QStringList items;
    };
    // Blanks and control characters end an item just as the delimiter does, but blanks next to a
    // delimiter add no item: "  a ;\t b  " gives two. Two delimiters with nothing or only blanks
    // between them enclose an empty item, and a trailing delimiter leaves one at the end, whereas
    // empty or blank text gives no items. A quote opens a quoted item only at the item's start.
    // With the blank itself as delimiter, runs of it yield no empty items.
    const Case cases[] = {
        {"blank, quoted and empty items",
         u"a b;\"c d\";;e"_s,
         u';',
         {u"a"_s, u"b"_s, u"c d"_s, u""_s, u"e"_s}},
        {"one field name", u"vc_code"_s, u';', {u"vc_code"_s}},
        {"two field names", u"vc_code;l_fundid"_s, u';', {u"vc_code"_s, u"l_fundid"_s}},
        {"other separators are text", u"a,b|c"_s, u';', {u"a,b|c"_s}},
        {"blanks around items", u"  a ;\t b  "_s, u';', {u"a"_s, u"b"_s}},
        {"blanks between delimiters", u"a; ;b"_s, u';', {u"a"_s, u""_s, u"b"_s}},
        {"control characters end items", u"a\u0001b\nc"_s, u';', {u"a"_s, u"b"_s, u"c"_s}},
        {"leading delimiter", u";a"_s, u';', {u""_s, u"a"_s}},
        {"trailing delimiter", u"a;"_s, u';', {u"a"_s, u""_s}},
        {"trailing delimiter and blank", u"a; "_s, u';', {u"a"_s, u""_s}},
        {"empty text", u""_s, u';', {}},
        {"blanks only", u" \t "_s, u';', {}},
        {"doubled quotes inside quotes", u"\"say \"\"hi\"\"\";x"_s, u';', {u"say \"hi\""_s, u"x"_s}},
        {"quoted delimiter and blanks", u"\" a;b \""_s, u';', {u" a;b "_s}},
        {"unterminated quote runs to the end", u"\"abc;d"_s, u';', {u"abc;d"_s}},
        {"empty quoted item", u"\"\";x"_s, u';', {u""_s, u"x"_s}},
        {"text after a closing quote is an item", u"\"ab\"cd;e"_s, u';', {u"ab"_s, u"cd"_s, u"e"_s}},
        {"quote inside an item is text", u"a\"b;c"_s, u';', {u"a\"b"_s, u"c"_s}},
        {"comma delimiter", u"1,,2"_s, u',', {u"1"_s, u""_s, u"2"_s}},
        {"blank as delimiter", u"a  b "_s, u' ', {u"a"_s, u"b"_s}},
        {"Chinese text", u"科目 名称;代码"_s, u';', {u"科目"_s, u"名称"_s, u"代码"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitDelimited(c.text, c.delimiter), c.items);
    }
}

TEST(TextUtils, UpperAsciiChangesOnlyAToZ)
{
    // A Unicode conversion such as QString::toUpper() would also change é, ß and the full-width
    // letters, which have to stay as they are.
    const std::pair<QString, QString> cases[] = {
        {u"vc_Code"_s, u"VC_CODE"_s},
        {u"jcsz_yhtcbkmszsffh"_s, u"JCSZ_YHTCBKMSZSFFH"_s},
        {u"aé中zß"_s, u"Aé中Zß"_s},
        {u"ｆｕｌｌ"_s, u"ｆｕｌｌ"_s},
        {u""_s, u""_s},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(upperAscii(text), expected);
}

TEST(TextUtils, ParsesWholeNumbersWithinRange)
{
    struct Case {
        QString text;
        std::optional<std::int64_t> asInt64;
        std::optional<std::int32_t> asInt32;
    };
    // The limits are tested on both sides: 2147483647 fits both types, while 2147483648 is refused
    // only by the 32-bit reader. The smallest 64-bit value comes from numeric_limits because C++
    // has no negative literals, and its digits alone exceed the type. Leading zeros do not mean
    // octal, and full-width digits are refused.
    const Case cases[] = {
        {u"12"_s, 12, 12},
        {u" -7\t"_s, -7, -7},
        {u"+0"_s, 0, 0},
        {u"007"_s, 7, 7},
        {u"2147483647"_s, 2147483647, 2147483647},
        {u"-2147483648"_s, -2147483648LL, std::numeric_limits<std::int32_t>::min()},
        {u"2147483648"_s, 2147483648LL, std::nullopt},
        {u"9223372036854775807"_s, std::numeric_limits<std::int64_t>::max(), std::nullopt},
        {u"-9223372036854775808"_s, std::numeric_limits<std::int64_t>::min(), std::nullopt},
        {u"9223372036854775808"_s, std::nullopt, std::nullopt},
        {u"-9223372036854775809"_s, std::nullopt, std::nullopt},
        {u"99999999999999999999999"_s, std::nullopt, std::nullopt},
        {u"1.0"_s, std::nullopt, std::nullopt},
        {u"1e3"_s, std::nullopt, std::nullopt},
        {u"+"_s, std::nullopt, std::nullopt},
        {u"--1"_s, std::nullopt, std::nullopt},
        {u"１２"_s, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseInt64(c.text), c.asInt64);
        EXPECT_EQ(parseInt32(c.text), c.asInt32);
    }
}

TEST(TextUtils, ParsesFloatingNumbers)
{
    struct Case {
        QString text;
        std::optional<double> expected;
    };
    // A digit is needed on at least one side of the point, and an exponent needs digits of its
    // own. 1e400 is refused rather than turned into infinity, and "inf" and "nan" are not accepted
    // as words.
    const Case cases[] = {
        {u"1.5"_s, 1.5},
        {u" -2e3 "_s, -2000.0},
        {u".5"_s, 0.5},
        {u"5."_s, 5.0},
        {u"+3"_s, 3.0},
        {u"1E-2"_s, 0.01},
        {u"0.1"_s, 0.1},
        {u"1.7976931348623157e308"_s, std::numeric_limits<double>::max()},
        {u"1e400"_s, std::nullopt},
        {u"1e"_s, std::nullopt},
        {u"1e+"_s, std::nullopt},
        {u"e5"_s, std::nullopt},
        {u".e5"_s, std::nullopt},
        {u"1.2.3"_s, std::nullopt},
        {u"1,5"_s, std::nullopt},
        {u"inf"_s, std::nullopt},
        {u"nan"_s, std::nullopt},
        {u"+-1"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Compares exactly, with no tolerance, so 0.1 and the largest double must come out as the
        // very values the compiler gives their literals.
        EXPECT_EQ(parseDouble(c.text), c.expected);
    }
}

// The texts every number reader must refuse rather than read part of.
TEST(TextUtils, NumberReadersReportFailureInsteadOfGuessing)
{
    // "12abc" must not be read as 12, nor "0x10" as 0 or 16.
    const QString cases[] = {u""_s, u"   "_s, u"12abc"_s, u"1 2"_s, u"0x10"_s, u"-"_s, u"."_s, u"abc"_s};
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(parseInt64(text).has_value());
        EXPECT_FALSE(parseInt32(text).has_value());
        EXPECT_FALSE(parseDecimal(text).has_value());
        EXPECT_FALSE(parseDouble(text).has_value());
    }
    // Surrounding blanks are dropped, but the trailing zero must survive: a decimal keeps the
    // scale it was written with.
    EXPECT_EQ(parseDecimal(u" -12.340 ")->toString(), u"-12.340"_s);
}

TEST(MessageExcerpt, LongTextsAreCutWithTheirLength)
{
    const QString sixtyFour = QString(64, u'a');
    // The emoji takes two UTF-16 units, so the text is 63 + 2 + 1 = 66 units long and a cut after
    // 64 would fall between the halves of the pair.
    const QString emojiAtTheCut = QString(63, u'a') + u"😀"_s + u"b"_s;
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    // Up to 64 units a text stays whole. Beyond that the first 64 are kept and the full length is
    // appended, so 65 units report 65. For the emoji the cut moves back to 63, and the reported
    // length counts units, 66, not visible characters.
    const Case cases[] = {
        {"short", u"1002"_s, u"1002"_s},
        {"exactly the limit", sixtyFour, sixtyFour},
        {"one beyond", sixtyFour + u"b"_s, sixtyFour + u"…（共 65 个字符）"_s},
        {"a huge code", QString(500000, u'9'), QString(64, u'9') + u"…（共 500000 个字符）"_s},
        {"a pair of units is not split", emojiAtTheCut, QString(63, u'a') + u"…（共 66 个字符）"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageExcerpt(c.text), c.expected) << c.name;
}

} // namespace
