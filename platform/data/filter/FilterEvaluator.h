#pragma once

#include "data/filter/FilterBinder.h"

#include <cstdint>

// Whether a row passes a bound criteria: "and" and "or" stop at the first child that decides,
// a NULL cell satisfies no comparison, texts compare ignoring case.
bool rowMatches(const BoundNode& node, const std::vector<Column>& columns, std::uint32_t row);
bool rowMatches(const BoundCompare& compare, const std::vector<Column>& columns, std::uint32_t row);
