#pragma once

#include "data/filter/FilterBinder.h"
#include "data/storage/RowTable.h"
#include "data/storage/SortOrder.h"

#include <cstdint>
#include <vector>

// The live rows that pass a criteria (every live row without one), in the order of a sort
// (insertion order without one). When the criteria is an equality, or a conjunction holding
// one, on a column with many distinct values, the column's index gives the candidates, which
// are then checked against the whole criteria and ordered by their sort rank; otherwise an
// equality on a Boolean column is answered by a scan of that column alone (64 cells at a time
// when the order is the rows' own); anything else is checked row by row. A sort order passed in must be
// current for the table.
std::vector<std::uint32_t> selectRows(RowTable& table, const BoundNode* filter, const SortOrder* order);
