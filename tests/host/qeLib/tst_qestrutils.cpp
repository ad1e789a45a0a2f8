/*
 * Table-driven tests that pin how StrToArray splits a text and which texts isNumeric takes for a
 * number. A failing row prints its input, since the rows share one assertion.
 */
#include "Qestrutils.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(StrToArray, PiecesBetweenSeparatorsInOrder)
{
    struct Case {
        QString text;
        QString separator;
        QStringList pieces;
    };
    // Empty pieces are kept, also at both ends, and blanks are not trimmed: "|a|" gives three
    // pieces. An empty text gives no pieces at all, not one empty piece.
    const Case cases[] = {
        {u"现金|银行存款|其他"_s, u"|"_s, {u"现金"_s, u"银行存款"_s, u"其他"_s}},
        {u"single"_s, u"|"_s, {u"single"_s}},
        {u"a||b"_s, u"|"_s, {u"a"_s, QString(), u"b"_s}},
        {u"|a|"_s, u"|"_s, {QString(), u"a"_s, QString()}},
        {u" a | b "_s, u"|"_s, {u" a "_s, u" b "_s}},
        {u"a::b"_s, u"::"_s, {u"a"_s, u"b"_s}},
        {u"a|b"_s, QString(), {u"a|b"_s}},
        {QString(), u"|"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToArray(c.text, c.separator), c.pieces) << c.text.toStdString();
}

TEST(isNumeric, DecimalNumbersOnly)
{
    struct Case {
        QString text;
        bool numeric;
    };
    // Blanks around a number are accepted, but blanks alone, hexadecimal, group commas and
    // full-width digits are not.
    const Case cases[] = {
        {u"0"_s, true},     {u"-12"_s, true},    {u"+7"_s, true},    {u"3.50"_s, true}, {u".5"_s, true},
        {u"1e3"_s, true},   {u" 42 "_s, true},   {QString(), false}, {u" "_s, false},   {u"1,000"_s, false},
        {u"0x1F"_s, false}, {u"12abc"_s, false}, {u"nan"_s, false},  {u"inf"_s, false}, {u"-"_s, false},
        {u"1e"_s, false},   {u"１２"_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNumeric(c.text), c.numeric) << c.text.toStdString();
}

} // namespace
