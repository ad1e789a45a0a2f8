/*
 * Sorts the non-NULL rows of a text column by text, ignoring case, and finds by binary search
 * where a prefix would begin. It keeps row ids and a reference to the column, whose texts are read
 * again at each search, so the column must outlive it.
 */
#include "data/storage/TextOrder.h"

#include "data/storage/CaseFold.h"

#include <algorithm>

TextOrder::TextOrder(const Column& column, std::uint32_t rows, std::uint64_t generation)
    : m_column(column), m_rowCount(rows), m_generation(generation)
{
    m_rows.reserve(rows);
    for (std::uint32_t row = 0; row < rows; ++row) {
        if (!column.isNull(row))
            m_rows.push_back(row);
    }
    const auto below = [&column](std::uint32_t a, std::uint32_t b) {
        return CaseFold::compare(column.textAt(a), column.textAt(b)) < 0;
    };
    // Codes usually arrive in their order: one pass tells, and then nothing moves.
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), below))
        std::stable_sort(m_rows.begin(), m_rows.end(), below);
}

std::vector<std::uint32_t>::const_iterator TextOrder::firstNotBelow(QStringView prefix) const
{
    // Compares as the constructor's sort does; another comparison would break the binary search.
    return std::lower_bound(m_rows.begin(), m_rows.end(), prefix,
                            [this](std::uint32_t row, QStringView value) {
                                return CaseFold::compare(m_column.textAt(row), value) < 0;
                            });
}

bool TextOrder::startsWith(std::uint32_t row, QStringView prefix) const
{
    return CaseFold::startsWith(m_column.textAt(row), prefix);
}
