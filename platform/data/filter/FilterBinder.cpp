/*
 * Turns a parsed criteria tree into one ready to run against the columns: names become column
 * indexes, and literals become values of their column's type. Doing this once, before any row is
 * read, reports errors early and spares each row the lookup and conversion. The tree keeps its
 * shape, and the criteria text is passed down only so that errors can quote it.
 */
#include "data/filter/FilterBinder.h"

#include "data/DataErrors.h"

using namespace Qt::StringLiterals;

namespace {

Variant literalValue(const FilterLiteral& literal, StorageKind kind)
{
    switch (literal.kind) {
    case FilterLiteral::Kind::Text:
        return literal.text;
    case FilterLiteral::Kind::Number:
        // Against a text column the number's spelling counts: 1.50 is compared as the text "1.50",
        // not by its numeric value.
        return kind == StorageKind::Text ? Variant(literal.text) : Variant(literal.number);
    case FilterLiteral::Kind::Boolean:
        return literal.boolean;
    }
    return Variant();
}

BoundCompare bindCompare(const FilterNode& node, const QString& text, const std::vector<Column>& columns)
{
    BoundCompare bound;
    bound.op = node.op;
    bound.field = indexOfColumn(columns, node.field);
    // Must come before the column is fetched, as the index is used unchecked from here on.
    if (bound.field < 0)
        throw EFilterError(text, node.fieldPosition, u"there is no field %1"_s.arg(node.field));
    const Column& column = columns[std::size_t(bound.field)];
    if (column.kind() == StorageKind::Bytes)
        throw EFilterError(text, node.fieldPosition,
                           u"the binary field %1 cannot be compared"_s.arg(node.field));
    if (node.op == FilterOp::Like) {
        if (column.kind() != StorageKind::Text)
            throw EFilterError(text, node.fieldPosition,
                               u"like needs a text field, %1 is not one"_s.arg(node.field));
        if (node.literal.kind != FilterLiteral::Kind::Text)
            throw EFilterError(text, node.literal.position, u"like needs a pattern in quotes"_s);
        // The pattern is built once here and reused for every row; the evaluator dereferences it
        // for Like without a test, so a Like comparison must not leave without it.
        bound.like.emplace(node.literal.text);
    }
    const std::optional<Comparable> value =
        toComparable(column.type(), literalValue(node.literal, column.kind()));
    if (!value)
        throw EFilterError(text, node.literal.position,
                           u"the value does not convert to the type of the field %1"_s.arg(node.field));
    bound.value = *value;
    return bound;
}

} // namespace

BoundNode bindFilter(const FilterNode& tree, const QString& text, const std::vector<Column>& columns)
{
    BoundNode bound;
    bound.kind = tree.kind;
    if (tree.kind == FilterNode::Kind::Compare) {
        bound.compare = bindCompare(tree, text, columns);
        return bound;
    }
    // Children keep their order, which is also the order in which the evaluator tries them.
    for (const FilterNode& child : tree.children)
        bound.children.push_back(bindFilter(child, text, columns));
    return bound;
}
