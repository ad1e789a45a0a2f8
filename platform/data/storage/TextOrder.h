#pragma once

#include "data/storage/Column.h"

#include <QStringView>
#include <cstdint>
#include <vector>

// The rows of a text column in the order of their texts ignoring case (CaseFold::compare), equal
// texts in row order; NULL cells left out. In that order the texts that begin with a prefix lie
// together, from the first text not below the prefix on, so a prefix lookup is a binary search.
// Built for the rows and the column's cells of one moment: the owner builds a new one once rows
// were added or the column's cells changed (RowTable::textOrder). Deleted rows stay in it.
class Q_DECL_HIDDEN TextOrder {
public:
    TextOrder(const Column& column, std::uint32_t rows, std::uint64_t generation);

    std::uint32_t rowCount() const { return m_rowCount; }
    std::uint64_t generation() const { return m_generation; }

    // Calls stop(row) for the rows whose text begins with the prefix, ignoring case, in order,
    // until it answers true.
    template <typename F> void forEachStartingWith(QStringView prefix, F&& stop) const
    {
        for (auto it = firstNotBelow(prefix); it != m_rows.end() && startsWith(*it, prefix); ++it) {
            if (stop(*it))
                return;
        }
    }

    std::size_t bytesHeld() const { return m_rows.capacity() * sizeof(std::uint32_t); }

private:
    std::vector<std::uint32_t>::const_iterator firstNotBelow(QStringView prefix) const;
    bool startsWith(std::uint32_t row, QStringView prefix) const;

    const Column& m_column;
    std::uint32_t m_rowCount;
    std::uint64_t m_generation;
    std::vector<std::uint32_t> m_rows;
};
