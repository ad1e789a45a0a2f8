/*
 * Builds the tree of a criteria text by recursive descent over its tokens. disjunction() calls
 * conjunction(), which calls primary(), and that either goes back to disjunction() for a
 * parenthesis or reads one comparison; this layering makes "and" bind tighter than "or". Decisions
 * are made on the token under peek(), and fail() reports that token's position, so a check has to
 * come before the take() that would move past the culprit.
 */
#include "data/filter/FilterParser.h"

#include "data/DataErrors.h"
#include "data/filter/FilterLexer.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = FilterToken::Kind;

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text), m_tokens(tokenizeFilter(text)) {}

    FilterNode run()
    {
        FilterNode root = disjunction();
        // disjunction() stops at the first token it cannot use. A stray ")" gets its own message,
        // and whatever else is left over must have lacked an "and" or "or" before it.
        if (peek().kind == Kind::RightParen)
            fail(u"there is no ( for this )"_s);
        if (peek().kind != Kind::End)
            fail(u"\"and\" or \"or\" is expected"_s);
        return root;
    }

private:
    const FilterToken& peek() const { return m_tokens[m_at]; }
    // Callers take a token only after recognising it as something other than End, so m_at stays
    // inside the list. The list does not change after construction, which keeps references to
    // tokens valid after a take().
    const FilterToken& take() { return m_tokens[m_at++]; }
    [[noreturn]] void fail(const QString& reason) const
    {
        throw EFilterError(m_text, peek().position, reason);
    }

    static void join(FilterNode& into, FilterNode::Kind kind, FilterNode&& node)
    {
        // The left side is wrapped only when it is not yet of this kind. In "a=1 and b=2 and c=3"
        // the first join wraps a and adds b, and the second finds an And and just adds c.
        if (into.kind != kind) {
            FilterNode joined;
            joined.kind = kind;
            joined.children.push_back(std::move(into));
            into = std::move(joined);
        }
        // A right side of the same kind, which can come from parentheses, hands over its children.
        // "a=1 and (b=2 and c=3)" thus gives one And with three children.
        if (node.kind == kind) {
            for (FilterNode& child : node.children)
                into.children.push_back(std::move(child));
        } else {
            into.children.push_back(std::move(node));
        }
    }

    FilterNode disjunction()
    {
        FilterNode node = conjunction();
        while (peek().isKeyword(u"or")) {
            take();
            join(node, FilterNode::Kind::Or, conjunction());
        }
        return node;
    }

    FilterNode conjunction()
    {
        FilterNode node = primary();
        while (peek().isKeyword(u"and")) {
            take();
            join(node, FilterNode::Kind::And, primary());
        }
        return node;
    }

    FilterNode primary()
    {
        if (peek().kind == Kind::LeftParen) {
            // Checked before take(), so that the error points at the parenthesis that goes too
            // far. With a bound of 100, the 100th open parenthesis passes and the 101st fails.
            if (m_nesting == MaxFilterNesting)
                fail(u"the parentheses nest more than %1 deep"_s.arg(MaxFilterNesting));
            take();
            ++m_nesting;
            FilterNode inner = disjunction();
            // Closed groups no longer count: "(a=1) and (b=2)" reaches a depth of one, not two.
            --m_nesting;
            if (peek().kind != Kind::RightParen)
                fail(u"\")\" is expected"_s);
            take();
            return inner;
        }
        return comparison();
    }

    static bool isReserved(const FilterToken& t)
    {
        // These words cannot name a field when written plainly. In brackets they can, since
        // isKeyword() accepts plain names only.
        return t.isKeyword(u"and") || t.isKeyword(u"or") || t.isKeyword(u"like") || t.isKeyword(u"true") ||
               t.isKeyword(u"false");
    }

    FilterNode comparison()
    {
        FilterNode node;
        const FilterToken& name = peek();
        if (name.kind != Kind::BracketName && (name.kind != Kind::Name || isReserved(name)))
            fail(u"a field name is expected"_s);
        node.field = name.text;
        node.fieldPosition = name.position;
        take();
        node.op = comparisonOperator();
        node.literal = literal();
        return node;
    }

    FilterOp comparisonOperator()
    {
        const FilterToken& t = peek();
        if (t.isKeyword(u"like")) {
            take();
            return FilterOp::Like;
        }
        if (t.kind == Kind::Operator) {
            // Operators are recognised by the symbol filterOpSymbol() gives them, so its spelling
            // and the lexer's must stay the same. "like" is handled above because the lexer
            // delivers it as a name.
            for (const FilterOp op : {FilterOp::Equal, FilterOp::NotEqual, FilterOp::Less, FilterOp::Greater,
                                      FilterOp::LessEqual, FilterOp::GreaterEqual}) {
                if (t.text == filterOpSymbol(op)) {
                    take();
                    return op;
                }
            }
        }
        fail(u"a comparison operator is expected"_s);
    }

    FilterLiteral literal()
    {
        const FilterToken& t = peek();
        FilterLiteral value;
        value.position = t.position;
        value.text = t.text;
        if (t.kind == Kind::Text) {
            value.kind = FilterLiteral::Kind::Text;
        } else if (t.kind == Kind::Number) {
            const std::optional<Decimal> number = Decimal::parse(t.text);
            // The token has not been taken yet, so the error points at the number itself.
            if (!number)
                fail(u"the number has too many digits"_s);
            value.kind = FilterLiteral::Kind::Number;
            value.number = *number;
        } else if (t.isKeyword(u"true") || t.isKeyword(u"false")) {
            value.kind = FilterLiteral::Kind::Boolean;
            value.boolean = t.isKeyword(u"true");
        } else {
            fail(u"a value is expected"_s);
        }
        take();
        return value;
    }

    const QString& m_text;
    std::vector<FilterToken> m_tokens;
    std::size_t m_at = 0;
    int m_nesting = 0;
};

} // namespace

FilterNode parseFilter(const QString& text)
{
    return Parser(text).run();
}
