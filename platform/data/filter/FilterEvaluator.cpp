/*
 * Tests one row against a bound filter. The node overload walks the tree recursively and hands
 * each leaf to the comparison overload, which reads the cell from its column.
 */
#include "data/filter/FilterEvaluator.h"

#include "data/storage/CellCompare.h"

bool rowMatches(const BoundCompare& compare, const std::vector<Column>& columns, std::uint32_t row)
{
    const Column& column = columns[std::size_t(compare.field)];
    // Comes before the operator is looked at, so a null cell fails "<>" too: a row with no value
    // is not found by <> 5.
    if (column.isNull(row))
        return false;
    switch (compare.op) {
    case FilterOp::Equal:
        return cellEquals(column, row, compare.value, TextMatch::IgnoreCase);
    case FilterOp::NotEqual:
        return !cellEquals(column, row, compare.value, TextMatch::IgnoreCase);
    case FilterOp::Like:
        return compare.like->matches(column.textAt(row));
    default:
        break;
    }
    // Only the four ordering operators get here; one three-way result serves them all through its
    // sign, and the default below is GreaterEqual.
    const int order = compareCell(column, row, compare.value, TextMatch::IgnoreCase);
    switch (compare.op) {
    case FilterOp::Less:
        return order < 0;
    case FilterOp::Greater:
        return order > 0;
    case FilterOp::LessEqual:
        return order <= 0;
    default:
        return order >= 0;
    }
}

bool rowMatches(const BoundNode& node, const std::vector<Column>& columns, std::uint32_t row)
{
    switch (node.kind) {
    case FilterNode::Kind::Compare:
        return rowMatches(node.compare, columns, row);
    case FilterNode::Kind::And:
        for (const BoundNode& child : node.children) {
            if (!rowMatches(child, columns, row))
                return false;
        }
        // An "and" without children passes every row, and an "or" without children passes none.
        return true;
    case FilterNode::Kind::Or:
        for (const BoundNode& child : node.children) {
            if (rowMatches(child, columns, row))
                return true;
        }
        return false;
    }
    return false;
}
