/*
 * Pins down how TXMLOperator reads, writes and refuses XML. Reading tells a missing attribute from
 * an empty one, and parse errors carry line and column. SetElement takes a path, parallel lists of
 * names and values and an optional text, and either applies them together or leaves the document
 * untouched. Most checks compare the serialized document, so attribute order and escaping are part
 * of what is fixed here.
 */
#include "Qexmloperate.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TXMLOperator, GetElementAttrReadsTheRootOrAPathBelowIt)
{
    const TXMLOperator xml(u"<param FundID=\"12\" Empty=\"\"><Fund Code=\"001\"><Right Bits=\"13\"/></Fund>"
                           u"<Fund Code=\"002\"/></param>"_s);
    struct Case {
        QString path;
        QString attr;
        Variant expected;
    };
    // An empty path means the root. An attribute that is present but empty gives "", while a
    // missing attribute or a missing element on the path gives a null Variant; callers can tell
    // the two apart.
    const Case cases[] = {
        {u""_s, u"FundID"_s, u"12"_s},
        {u""_s, u"Empty"_s, u""_s},
        {u""_s, u"fundid"_s, Variant()}, // names are case-sensitive
        {u""_s, u"Missing"_s, Variant()},
        {u"Fund"_s, u"Code"_s, u"001"_s}, // the first element of the name
        {u"Fund/Right"_s, u"Bits"_s, u"13"_s},
        {u"Fund/Nope"_s, u"Bits"_s, Variant()},
        {u"Nope/Right"_s, u"Bits"_s, Variant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.path + u'@' + c.attr));
        EXPECT_EQ(xml.GetElementAttr(c.path, c.attr, 0), c.expected);
    }
}

TEST(TXMLOperator, MalformedTextRaisesAnErrorSayingWhere)
{
    struct Case {
        QString text;
        QString where;
    };
    // Lines and columns count from 1. In the last row the element fills columns 1 to 8, so the
    // stray text is reported at 9. In the row before it the second root opens in column 5 and the
    // error points at 6, just behind the bracket.
    const Case cases[] = {
        {u"<param FundID=\"1\""_s, u"第 1 行"_s},
        {u"<param>\n  <Fund></Right>\n</param>"_s, u"第 2 行"_s},
        {u""_s, u"第 1 行第 1 列"_s},
        {u"账套列表"_s, u"第 1 行"_s},
        {u"<a/><b/>"_s, u"第 1 行第 6 列）：有多个根元素"_s},
        {u"<param/>账套"_s, u"第 1 行第 9 列）：根元素之外有文本"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        try {
            TXMLOperator xml(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const EXmlError& e) {
            EXPECT_TRUE(e.message().contains(c.where)) << qPrintable(e.message());
        }
    }
}

TEST(TXMLOperator, SetElementWritesTextsAndIntegersInOrder)
{
    TXMLOperator xml(u"<param/>"_s);
    // Names and values pair up by position, and the attributes appear in that order. Texts and
    // integers are both written as plain attribute values.
    xml.SetElement(u""_s, {u"FundID"_s, u"iGrant"_s, u"Verify"_s}, {u"3"_s, 13, 1}, u""_s, 0);
    EXPECT_EQ(xml.Document().xml(), u"<param FundID=\"3\" iGrant=\"13\" Verify=\"1\"/>"_s);

    // Setting again replaces the values in place and keeps the others.
    xml.SetElement(u""_s, {u"iGrant"_s}, {5});
    EXPECT_EQ(xml.Document().xml(), u"<param FundID=\"3\" iGrant=\"5\" Verify=\"1\"/>"_s);
}

TEST(TXMLOperator, SetElementCreatesMissingElementsOfThePathAndSetsText)
{
    TXMLOperator xml(u"<param><Fund/></param>"_s);
    // Uses the Fund that is there and creates just the missing Right below it; a second Fund would
    // break the comparison.
    xml.SetElement(u"Fund/Right"_s, {u"Bits"_s}, {Variant(5)});
    // Empty lists are allowed: the element is created for its text alone.
    xml.SetElement(u"Note"_s, {}, {}, u"已复核 & 待审"_s);
    EXPECT_EQ(xml.Document().xml(),
              u"<param><Fund><Right Bits=\"5\"/></Fund><Note>已复核 &amp; 待审</Note></param>"_s);
}

TEST(TXMLOperator, ValuesAreEscapedAndReadBackUnchanged)
{
    // Has the characters that could end the value or open a tag. The tab matters too: an XML
    // reader turns a raw tab in an attribute into a blank, so it returns unchanged only if written
    // as a character reference.
    const QString hostile = u"a\"b<c>&d'e\t账套"_s;
    TXMLOperator xml(u"<param/>"_s);
    xml.SetElement(u""_s, {u"FundID"_s}, {hostile});
    const QString text = xml.Document().xml();
    EXPECT_FALSE(text.contains(u"<c>"_s)) << qPrintable(text);
    const TXMLOperator reread(text);
    EXPECT_EQ(reread.GetElementAttr(u""_s, u"FundID"_s), Variant(hostile));
    // The root is still param, so the value did not break out into markup of its own.
    EXPECT_EQ(reread.Document().root().name(), u"param"_s);
}

// A byte-order mark is a character of a value, wherever it stands, not a mark to drop.
TEST(TXMLOperator, AValueBeginningWithAZeroWidthNoBreakSpaceReadsBackWhole)
{
    const QString value = u"\uFEFF1002"_s;
    TXMLOperator xml(u"<param/>"_s);
    xml.SetElement(u""_s, {u"FundID"_s}, {value});
    EXPECT_EQ(TXMLOperator(xml.Document().xml()).GetElementAttr(u""_s, u"FundID"_s), Variant(value));
}

TEST(TXMLOperator, BadSetElementChangesNothing)
{
    struct Case {
        const char* name;
        QString path;
        QStringList names;
        std::vector<Variant> values;
        QString text = {};
    };
    // The length is given because a view built from the bare pointer would end at the U+0000.
    const QString withNul = QStringView(u"a\0b", 3).toString(); // would be cut to "a" in the document
    // In most rows something valid comes before the bad part, so a check made while writing would
    // leave a trace: FundID before "i Grant", or the element New before "9bad", which is no XML
    // name because it starts with a digit. Everything has to be checked before the first write.
    const Case cases[] = {
        {"more names than values", u""_s, {u"FundID"_s, u"iGrant"_s}, {u"1"_s}},
        {"invalid attribute name", u""_s, {u"FundID"_s, u"i Grant"_s}, {u"1"_s, 2}},
        {"attribute name with markup", u""_s, {u"a=\"1\" b"_s}, {u"1"_s}},
        {"invalid element on the path", u"New/9bad"_s, {u"FundID"_s}, {u"1"_s}},
        {"array value", u""_s, {u"FundID"_s, u"iGrant"_s}, {u"1"_s, Variant::array({1, 2})}},
        {"U+0000 in a later value", u""_s, {u"FundID"_s, u"Note"_s}, {u"1"_s, withNul}},
        {"U+0000 in the text", u"New"_s, {u"FundID"_s}, {u"1"_s}, withNul},
        // Written as &#1;, which no reader of XML 1.0 takes back.
        {"a control character in a value", u""_s, {u"FundID"_s, u"Note"_s}, {u"1"_s, u"a\x01"_s}},
        {"a noncharacter in the text", u"New"_s, {u"FundID"_s}, {u"1"_s}, u"\xFFFE"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so that a change left by one cannot hide in the next.
        TXMLOperator xml(u"<param Verify=\"0\"/>"_s);
        EXPECT_THROW(xml.SetElement(c.path, c.names, c.values, c.text), Exception);
        EXPECT_EQ(xml.Document().xml(), u"<param Verify=\"0\"/>"_s);
    }
}

// The document's own setters refuse U+0000 too, rather than keep what comes before it.
TEST(TXMLOperator, TheDocumentRefusesU0000AndStaysUnchanged)
{
    TXMLOperator xml(u"<param Verify=\"0\">备注</param>"_s);
    XmlElement root = xml.Document().root();
    const QString withNul = QStringView(u"1\0 and more", 12).toString();
    // The three calls take different ways: replacing an existing attribute, adding a new one and
    // replacing the text.
    EXPECT_THROW(root.setAttribute(u"Verify", withNul), EXmlError);
    EXPECT_THROW(root.setAttribute(u"FundID", withNul), EXmlError);
    EXPECT_THROW(root.setText(withNul), EXmlError);
    EXPECT_EQ(xml.Document().xml(), u"<param Verify=\"0\">备注</param>"_s);
}

} // namespace
