#pragma once

#include "data/filter/FilterExpression.h"
#include "data/filter/LikePattern.h"
#include "data/storage/Column.h"
#include "data/storage/FieldConversion.h"

#include <optional>
#include <vector>

// A criteria tree whose names are columns and whose values have their column's kind.
struct BoundCompare {
    int field = -1;
    FilterOp op = FilterOp::Equal;
    Comparable value;
    std::optional<LikePattern> like; // FilterOp::Like
};

struct BoundNode {
    FilterNode::Kind kind = FilterNode::Kind::Compare;
    std::vector<BoundNode> children;
    BoundCompare compare;
};

// EFilterError, quoting the criteria text, for an unknown field (at the name), a value that does
// not convert to its field's type (at the value), like on a field that does not hold text, a
// like pattern that is not a text, and any comparison on a binary field.
// A number compared with a text field is compared as written.
BoundNode bindFilter(const FilterNode& tree, const QString& text, const std::vector<Column>& columns);
