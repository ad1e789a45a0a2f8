/*
 * Takes filter criteria from text to tree to selected rows. The parser is first called directly
 * and its tree printed in prefix form; criteria then go through Recordset::setFilter, where the
 * rows left in view show how comparisons, wildcards and precedence are evaluated. The failing
 * cases expect an EFilterError with a 1-based position and the criteria text, both for texts that
 * do not parse and for names or values that do not suit the fields. One recordset serves a whole
 * table of cases, which works because setting a filter replaces the one before.
 */
#include "RecordsetFixture.h"
#include "data/filter/FilterParser.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using fixture::TextCase;

// `inner` inside `depth` parentheses, each opened with `link` after it.
QString nested(int depth, const QString& inner, const QString& link = {})
{
    // The closing parentheses follow in one run: nested(2, "a = 1", "b = 2 and ") gives (b = 2 and
    // (b = 2 and a = 1)).
    return QString(u"(" + link).repeated(depth) + inner + QString(depth, u')');
}

// Joins count copies of the term, so the keyword appears count - 1 times and must bring its own
// spaces.
QString chain(const QString& term, const QString& keyword, int count)
{
    return QStringList(count, term).join(keyword);
}

TEST(FilterExpression, ParsesToTheTreeItPrints)
{
    // The printed tree shows what the parser normalizes. Nested uses of one operator merge, so a=1
    // and (b=2 and c=3) prints as a single and with three operands; +7 loses its sign and .5 gains
    // a zero, while -1.50 keeps its trailing zero. Brackets let a name contain a space or be a
    // keyword, as in [and].
    const std::vector<TextCase> cases = {
        {u"B_Visible=true"_s, u"(= [B_Visible] true)"_s},
        {u"vc_parent='1002'"_s, u"(= [vc_parent] '1002')"_s},
        {u"vc_parent='1002' and B_Expand=true"_s, u"(and (= [vc_parent] '1002') (= [B_Expand] true))"_s},
        {u"B_Expand=True and L_Level >= 1 and l_leaf=0 and l_fundid=3"_s,
         u"(and (= [B_Expand] true) (>= [L_Level] 1) (= [l_leaf] 0) (= [l_fundid] 3))"_s},
        {u"vc_code like '10%'"_s, u"(like [vc_code] '10%')"_s},
        {u"a=1 or b=2 and c=3"_s, u"(or (= [a] 1) (and (= [b] 2) (= [c] 3)))"_s},
        {u"(a=1 or b=2) and c=3"_s, u"(and (or (= [a] 1) (= [b] 2)) (= [c] 3))"_s},
        {u"a=1 and (b=2 and c=3)"_s, u"(and (= [a] 1) (= [b] 2) (= [c] 3))"_s},
        {u"((a <> 1))"_s, u"(<> [a] 1)"_s},
        {u"[Account Name] <> 'O''Brien'"_s, u"(<> [Account Name] 'O''Brien')"_s},
        {u"x <= -1.50 OR y > +7 oR z < .5"_s, u"(or (<= [x] -1.50) (> [y] 7) (< [z] 0.5))"_s},
        {u"A = FALSE AND b LIKE '*x_y*'"_s, u"(and (= [A] false) (like [b] '*x_y*'))"_s},
        {u"科目='银行' and [and]=''"_s, u"(and (= [科目] '银行') (= [and] ''))"_s},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseFilter(c.text).print(), c.expected);
    }
}

// The end of the table stretches the parser: 100 levels of parentheses are still accepted, and a
// flat chain of 20000 terms must not count as depth.
TEST(FilterExpression, SelectsTheRowsOfTheFixture)
{
    // A NULL cell is not selected even by <>, so vc_parent <> '1002' leaves out 1001, 1002 and
    // 2001. In like, both % and * stand for a run of characters while _ is literal, so '10_%'
    // finds nothing. A fraction is not rounded for an integer field: L_Level < 1.5 takes levels 0
    // and 1, and L_Level = 1.5 takes none.
    const std::vector<TextCase> cases = {
        {u"B_Visible=true"_s, u"1001,1002,100201,100202,10020201,2001"_s},
        {u"vc_parent='1002'"_s, u"100201,100202"_s},
        {u"VC_PARENT = '1002' and b_expand = TRUE"_s, u"100201"_s},
        {u"B_Expand=True and L_Level >= 1 and l_leaf=0 and l_fundid=3"_s, u"100201"_s},
        {u"B_Expand <> true"_s, u"10020101,100202,10020201"_s},
        {u"vc_code='100202'"_s, u"100202"_s},
        {u"vc_code='x'"_s, u""_s},
        {u"vc_code like '10%'"_s, u"1001,1002,100201,10020101,10020102,100202,10020201"_s},
        {u"vc_code like '%01'"_s, u"1001,100201,10020101,10020201,2001"_s},
        {u"vc_code like '1002*02'"_s, u"10020102,100202"_s},
        {u"vc_code like '10_%'"_s, u""_s},
        {u"vc_code like '%0%2%1'"_s, u"100201,10020101,10020201"_s},
        {u"vc_code like '1001'"_s, u"1001"_s},
        {u"vc_parent like '%'"_s, u"100201,10020101,10020102,100202,10020201"_s},
        {u"VC_Name like '%BANK%'"_s, u"1002,100201"_s},
        {u"[VC_Name] like 'cash*'"_s, u"1001"_s},
        {u"vc_name = 'BANK DEPOSITS'"_s, u"1002"_s},
        {u"vc_name = 'o''brien account'"_s, u"10020201"_s},
        {u"vc_parent <> '1002'"_s, u"10020101,10020102,10020201"_s},
        {u"vc_name <> 'BANK DEPOSITS'"_s, u"1001,100201,10020101,10020102,100202,10020201,2001"_s},
        {u"vc_code <= '1002'"_s, u"1001,1002"_s},
        {u"vc_code >= '1002' and vc_code < '1003'"_s, u"1002,100201,10020101,10020102,100202,10020201"_s},
        {u"vc_code = 1002"_s, u"1002"_s},
        {u"Amount = 0.1"_s, u"1002"_s},
        {u"Amount >= 3"_s, u"1001,10020101,100202,10020201"_s},
        {u"Amount < 0"_s, u"10020102"_s},
        {u"Amount <= 0.1"_s, u"1002,10020102"_s},
        {u"Amount > 100.499"_s, u"1001"_s},
        {u"L_Level = 1.0"_s, u"100201,100202"_s},
        {u"L_Level = 1.5"_s, u""_s},
        {u"L_Level < 1.5"_s, u"1001,1002,100201,100202,2001"_s},
        {u"L_Level <= 1"_s, u"1001,1002,100201,100202,2001"_s},
        {u"L_Level >= 2"_s, u"10020101,10020102,10020201"_s},
        {u"L_Level <> 1.5 and l_fundid = 4"_s, u"2001"_s},
        {u"L_Level = '2'"_s, u"10020101,10020102,10020201"_s},
        {u"Rate >= 0.75"_s, u"1002,10020102,100202"_s},
        {u"Rate <= 0.25"_s, u"10020101,10020201"_s},
        {u"L_Level = 0 or L_Level = 2 and l_leaf = 1"_s, u"1001,1002,10020101,10020102,10020201,2001"_s},
        {u"L_Level = 2 and l_leaf = 1 or L_Level = 0"_s, u"1001,1002,10020101,10020102,10020201,2001"_s},
        {u"(L_Level = 0 or L_Level = 2) and l_fundid = 4"_s, u"2001"_s},
        {u"l_fundid = 3 and (vc_parent = '100201' or vc_parent = '100202')"_s,
         u"10020101,10020102,10020201"_s},
        {nested(100, u"vc_code = '1001'"_s), u"1001"_s},
        {nested(100, u"vc_code = '1001'"_s, u"vc_code = 'x' or vc_code like '1%' and "_s), u"1001"_s},
        {chain(u"vc_code <> 'x'"_s, u" and "_s, 20000) + u" and vc_code = '2001'"_s, u"2001"_s},
        {chain(u"vc_code = 'x'"_s, u" or "_s, 20000) + u" or vc_code = '2001'"_s, u"2001"_s},
    };
    RecordsetPtr rs = fixture::chart();
    fixture::expectViews(*rs, cases, [&](const QString& criteria) { rs->setFilter(criteria); });
}

TEST(FilterExpression, NumbersComparedWithTextsKeepTheirDigits)
{
    // A number compared with a text field is matched by how it is written, not by its value: 0101
    // does not find "101", and 1.50 does not find "1.5".
    const std::vector<TextCase> cases = {
        {u"code = 0101"_s, u"0101"_s},
        {u"code = 101"_s, u"101"_s},
        {u"code = 1.50"_s, u"1.50"_s},
        {u"code <> 1.5"_s, u"0101,101,1.50"_s},
    };
    RecordsetPtr rs = fixture::table({fixture::field(u"code"_s, AdoType::VarWChar)});
    for (const QString& code : {u"0101"_s, u"101"_s, u"1.50"_s, u"1.5"_s})
        fixture::addRow(*rs, {code});
    fixture::expectViews(*rs, cases, [&](const QString& criteria) { rs->setFilter(criteria); });
}

struct ErrorCase {
    QString criteria;
    int position;
};

// Expects the filter to be refused. ADD_FAILURE marks criteria that were accepted; otherwise the
// exception must carry the position, the unchanged criteria, and a message that quotes them.
void expectFilterError(Recordset& rs, const ErrorCase& c)
{
    SCOPED_TRACE(c.criteria.toStdString());
    try {
        rs.setFilter(c.criteria);
        ADD_FAILURE() << "no error";
    } catch (const EFilterError& e) {
        EXPECT_EQ(e.position(), c.position) << e.message().toStdString();
        EXPECT_EQ(e.text(), c.criteria);
        EXPECT_TRUE(e.message().contains(u'"' + c.criteria + u'"')) << e.message().toStdString();
    }
}

TEST(FilterExpression, ReportsWhereATextDoesNotParse)
{
    // A text that ends too early reports one past its last character, so the four characters of
    // "(a=1" give 5. An unclosed quote or bracket is reported where it opens. The 101st
    // parenthesis is the first one too deep, so 101 and 10000 levels report the same place.
    const std::vector<ErrorCase> cases = {
        {u"vc_code = 'abc"_s, 11},
        {u"vc_code = '%3"_s, 11},
        {u"a = "_s, 5},
        {u"a == 1"_s, 4},
        {u"(a=1"_s, 5},
        {u"a=1 b=2"_s, 5},
        {u"a = 1)"_s, 6},
        {u"= 1"_s, 1},
        {u"a ! 1"_s, 3},
        {u"[a = 1"_s, 1},
        {u"[] = 1"_s, 1},
        {u"1abc = 2"_s, 1},
        {u"and = 1"_s, 1},
        {u"a = 1 and"_s, 10},
        {u"a = 1.2.3"_s, 5},
        {u"a b"_s, 3},
        {u"a = b"_s, 5},
        {u"a = 123456789012345678901234567890123456789"_s, 5},
        {nested(101, u"a = 1"_s), 101},
        {nested(10000, u"a = 1"_s), 101},
    };
    RecordsetPtr rs = fixture::chart();
    for (const ErrorCase& c : cases)
        expectFilterError(*rs, c);
}

TEST(FilterExpression, ReportsNamesAndValuesThatDoNotBind)
{
    // These texts parse, and fail when matched to the fields. The position names the culprit: the
    // field for an unknown name or for like on an integer field, the value for one that does not
    // convert.
    const std::vector<ErrorCase> cases = {
        {u"nosuch = 1"_s, 1},       {u"vc_code = 'x' and [no such] = 1"_s, 19},
        {u"L_Level = 'abc'"_s, 11}, {u"L_Level like '1%'"_s, 1},
        {u"vc_code like 10"_s, 14}, {u"B_Visible = 'maybe'"_s, 13},
    };
    RecordsetPtr rs = fixture::chart();
    // Set first so that the checks after the loop can show that refused criteria leave both the
    // filter text and the view as they were.
    rs->setFilter(u"L_Level = 0"_s);
    for (const ErrorCase& c : cases)
        expectFilterError(*rs, c);
    EXPECT_EQ(rs->filter(), u"L_Level = 0"_s);
    EXPECT_EQ(fixture::column(*rs), u"1001,1002,2001"_s);
}

} // namespace
