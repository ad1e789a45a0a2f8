/*
 * Turns a bound criteria and a sort order into the row ids of a view. selectRows() asks plan() how
 * to find candidates, then looks them up in an index, scans one Boolean column, tests row by row,
 * or returns nothing when no row can match. An index or scan plan narrows the rows by one
 * comparison, its driver; unless that comparison is the whole criteria, rowMatches() still decides
 * on each candidate. Walks over the table yield rows in view order as they go, while index hits
 * are sorted afterwards.
 */
#include "data/storage/ViewBuilder.h"

#include "data/filter/FilterEvaluator.h"

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The driver is null for RowByRow, and the index is set for Index alone. The driver points into
// the bound criteria, so a plan must not outlive it.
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

Plan plan(RowTable& table, const BoundNode& root)
{
    // A term must hold for every row of the result, so it is either the root itself or a direct
    // child of a root And. Other nodes add no term, and without terms the plan stays RowByRow.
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
            // The first Boolean test is kept as a fallback; a later term may still offer an index,
            // which is preferred.
            booleanTest = booleanTest ? booleanTest : term;
            continue;
        }
        if (!isIndexable(table.column(term->field).kind()))
            continue;
        // A value that no cell of the column can equal fails the whole conjunction, whatever the
        // other terms say.
        if (!comparableHash(term->value))
            return {Plan::Kind::Nothing, term, nullptr}; // e.g. an integer column equal to 2.5
        HashIndex* index = table.equalityIndex(term->field);
        // More distinct values mean fewer rows per value on average. On a tie the earlier term
        // stays.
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

// One bit per byte of the 64 at `bytes`, set where the byte is `want`.
inline std::uint64_t bytesEqual64(const std::uint8_t* bytes, std::uint8_t want)
{
#ifdef __SSE2__
    const __m128i pattern = _mm_set1_epi8(char(want));
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
        // Each chunk gives 16 bits, moved to its place in the word: a match at byte 37 is bit 5 of
        // chunk 2, so it lands at 32 + 5.
        bits |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, pattern)))) << (16 * i);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i)
        bits |= std::uint64_t(bytes[i] == want) << i;
    return bits;
#endif
}

// Calls f(row) for every row whose byte is `want`, in row order. 64 bytes are tested at a time,
// so that a flag few rows have (the visible ones of a large chart) costs little per row.
template <typename F>
void forEachByteEqual(const std::uint8_t* cells, std::uint32_t rows, std::uint8_t want, F&& f)
{
    std::uint32_t row = 0;
    // The difference cannot wrap, as row never passes rows, whereas row + 64 could near the top of
    // 32 bits. The inner loop clears the lowest set bit each time, so it runs once per match.
    for (; rows - row >= 64; row += 64) {
        for (std::uint64_t bits = bytesEqual64(cells + row, want); bits != 0; bits &= bits - 1)
            f(row + std::uint32_t(std::countr_zero(bits)));
    }
    for (; row < rows; ++row) {
        if (cells[row] == want)
            f(row);
    }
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
    const bool driverIsAll = filter->kind == FilterNode::Kind::Compare;
    switch (p.kind) {
    case Plan::Kind::Nothing:
        break;
    case Plan::Kind::Index:
        p.index->forEachEqual(p.driver->value, [&](std::uint32_t row) {
            if (driverIsAll || rowMatches(*filter, columns, row))
                out.push_back(row);
        });
        // The index knows nothing of the view's sequence, so its hits are put in order here, by
        // sort rank or by row id.
        if (order && !order->isIdentity())
            std::sort(out.begin(), out.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return order->rank(a) < order->rank(b); });
        else
            std::sort(out.begin(), out.end());
        break;
    case Plan::Kind::BooleanScan: {
        const std::uint8_t* cells = columns[std::size_t(p.driver->field)].boolBytes();
        // A "not equal" test looks for the opposite value: not equal to true scans for bytes of 0.
        const bool wanted =
            p.driver->op == FilterOp::Equal ? p.driver->value.boolean : !p.driver->value.boolean;
        const std::uint8_t want = wanted ? 1 : 0;
        auto take = [&](std::uint32_t row) {
            if (!deleted.test(row) && (driverIsAll || rowMatches(*filter, columns, row)))
                out.push_back(row);
        };
        // The 64-byte scan yields rows by ascending id, so another order has to be walked row by
        // row, with the cheap byte test ahead of the full criteria.
        if (order && !order->isIdentity()) {
            inOrder(table, order, [&](std::uint32_t row) {
                if (cells[row] == want)
                    take(row);
            });
        } else {
            forEachByteEqual(cells, table.rows(), want, take);
        }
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
