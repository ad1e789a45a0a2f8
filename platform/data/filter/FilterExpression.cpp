/*
 * Prints a criteria tree as text with the operator first and every node in parentheses, so the
 * nesting shows without precedence rules.
 */
#include "data/filter/FilterExpression.h"

using namespace Qt::StringLiterals;

QString filterOpSymbol(FilterOp op)
{
    // In the order of FilterOp.
    static constexpr QStringView symbols[] = {u"=", u"<>", u"<", u">", u"<=", u">=", u"like"};
    return symbols[std::size_t(op)].toString();
}

namespace {

QString printLiteral(const FilterLiteral& literal)
{
    switch (literal.kind) {
    case FilterLiteral::Kind::Text:
        // Quotes inside the text are doubled so that they do not end it: O'Brien prints as
        // 'O''Brien'.
        return u'\'' + QString(literal.text).replace(u'\'', u"''"_s) + u'\'';
    case FilterLiteral::Kind::Number:
        return literal.number.toString();
    case FilterLiteral::Kind::Boolean:
        return literal.boolean ? u"true"_s : u"false"_s;
    }
    return QString();
}

} // namespace

// Recursive; an "and" of two comparisons gives (and (= [Age] 5) (like [Name] 'A%')).
QString FilterNode::print() const
{
    if (kind == Kind::Compare)
        return u'(' + filterOpSymbol(op) + u" [" + field + u"] " + printLiteral(literal) + u')';
    QString out = kind == Kind::And ? u"(and"_s : u"(or"_s;
    for (const FilterNode& child : children)
        out += u' ' + child.print();
    return out + u')';
}
