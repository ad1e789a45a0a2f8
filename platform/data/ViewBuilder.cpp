/*
 * Builds the list of row ids a view shows, filtered and in sort order. A plan is chosen first: one
 * comparison that every result must satisfy drives the search, through a hash index or a scan of
 * Boolean bytes, and rowMatches then checks the rest of the filter. Without such a comparison
 * every row is tested. Whatever the plan, the ids come out in the given order, or ascending
 * without one.
 */
#include "ViewBuilder.h"

#include "FilterEvaluator.h"

#include <algorithm>

namespace {

struct Plan {
    enum class Kind { Index, BooleanScan, RowByRow, Nothing };
    Kind kind = Kind::RowByRow;
    const BoundCompare* driver = nullptr;
    HashIndex* index = nullptr;
};

bool isBooleanTest(const BoundCompare& c, const std::vector<Column>& columns)
{
    return (c.op == FilterOp::Equal || c.op == FilterOp::NotEqual) &&
           columns[std::size_t(c.field)].kind() == StorageKind::Boolean;
}

// Only a lone comparison, or one directly under a top-level "and", can drive the search, since a
// row failing it cannot pass the filter. An "or" offers no such term and stays with RowByRow, as
// does a filter of ranges or like alone.
Plan plan(RowTable& table, const BoundNode& root)
{
    std::vector<const BoundCompare*> terms;
    if (root.kind == FilterNode::Kind::Compare) {
        terms.push_back(&root.compare);
    } else if (root.kind == FilterNode::Kind::And) {
        for (const BoundNode& child : root.children) {
            if (child.kind == FilterNode::Kind::Compare)
                terms.push_back(&child.compare);
        }
    }
    Plan best;
    const BoundCompare* booleanTest = nullptr;
    for (const BoundCompare* term : terms) {
        if (term->op != FilterOp::Equal && !isBooleanTest(*term, table.columns()))
            continue;
        if (isBooleanTest(*term, table.columns())) {
            // Held back as a second choice, used only when no index is found; the first Boolean
            // test wins.
            booleanTest = booleanTest ? booleanTest : term;
            continue;
        }
        if (!isIndexable(table.column(term->field).kind()))
            continue;
        // No cell can equal this value, and one impossible term empties the whole "and", so the
        // remaining terms need no look.
        if (!comparableHash(term->value))
            return {Plan::Kind::Nothing, term, nullptr}; // e.g. an integer column equal to 2.5
        HashIndex* index = table.equalityIndex(term->field);
        // More distinct values mean fewer rows per value on average: over 10000 rows, 5000 values
        // leave about 2 rows to check, 10 values about 1000. On a tie the earlier term stays.
        if (index && (!best.index || index->distinctValues() > best.index->distinctValues()))
            best = {Plan::Kind::Index, term, index};
    }
    if (best.index)
        return best;
    if (booleanTest)
        return {Plan::Kind::BooleanScan, booleanTest, nullptr};
    return best;
}

// Visits every row id in the order's sequence.
template <typename F> void inOrder(const RowTable& table, const SortOrder* order, F&& f)
{
    if (order && !order->isIdentity()) {
        for (const std::uint32_t row : order->rows())
            f(row);
        return;
    }
    for (std::uint32_t row = 0, rows = table.rows(); row < rows; ++row)
        f(row);
}

} // namespace

std::vector<std::uint32_t> selectRows(RowTable& table, const BoundNode* filter, const SortOrder* order)
{
    std::vector<std::uint32_t> out;
    const Bitmap& deleted = table.deleted();
    const std::vector<Column>& columns = table.columns();
    if (!filter) {
        out.reserve(table.rows() - table.deletions());
        inOrder(table, order, [&](std::uint32_t row) {
            if (!deleted.test(row))
                out.push_back(row);
        });
        return out;
    }
    const Plan p = plan(table, *filter);
    // When the filter is just the driving comparison, a row found through it has already passed,
    // so rowMatches is skipped.
    const bool driverIsAll = filter->kind == FilterNode::Kind::Compare;
    switch (p.kind) {
    case Plan::Kind::Nothing:
        break;
    case Plan::Kind::Index:
        p.index->forEachEqual(p.driver->value, [&](std::uint32_t row) {
            if (driverIsAll || rowMatches(*filter, columns, row))
                out.push_back(row);
        });
        // Index hits are put in order only after filtering, so just the matches are sorted: by
        // rank under a sort order, otherwise by row id.
        if (order && !order->isIdentity())
            std::sort(out.begin(), out.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return order->rank(a) < order->rank(b); });
        else
            std::sort(out.begin(), out.end());
        break;
    case Plan::Kind::BooleanScan: {
        const std::uint8_t* cells = columns[std::size_t(p.driver->field)].boolBytes();
        // Not equal to true is turned into a search for false, so both operators become one byte
        // comparison. For a lone comparison this byte test is the only check, so it relies on null
        // cells holding neither 0 nor 1.
        const bool wanted =
            p.driver->op == FilterOp::Equal ? p.driver->value.boolean : !p.driver->value.boolean;
        const std::uint8_t want = wanted ? 1 : 0;
        inOrder(table, order, [&](std::uint32_t row) {
            if (cells[row] == want && !deleted.test(row) &&
                (driverIsAll || rowMatches(*filter, columns, row)))
                out.push_back(row);
        });
        break;
    }
    case Plan::Kind::RowByRow:
        inOrder(table, order, [&](std::uint32_t row) {
            if (!deleted.test(row) && rowMatches(*filter, columns, row))
                out.push_back(row);
        });
        break;
    }
    return out;
}
