#pragma once

#include "data/storage/Column.h"

#include <QString>
#include <cstdint>
#include <vector>

struct SortKey {
    int field = -1;
    bool descending = false;
};

// "f [ASC|DESC], ..." in any letter case, names plain or in [brackets]; blank text for none.
// EFilterError quoting the text for an unknown field or a malformed list.
std::vector<SortKey> parseSort(const QString& text, const std::vector<Column>& columns);
// The same keys give the same text ("2,0 desc"); for caches.
QString sortKeyText(const std::vector<SortKey>& keys);

// The rows of a table ordered by sort keys: NULL first ascending (last descending), texts by
// UTF-16 code unit, numbers by value; stable, so that equal keys keep insertion order.
// When the rows are in that order already (the common case: data delivered sorted), neither
// the order nor the ranks are stored.
class SortOrder {
public:
    SortOrder(std::vector<SortKey> keys, const std::vector<Column>& columns, std::uint32_t rows,
              std::uint64_t generation);

    const std::vector<SortKey>& keys() const { return m_keys; }
    std::uint32_t rowCount() const { return m_rowCount; }
    std::uint64_t generation() const { return m_generation; }
    bool isIdentity() const { return m_identity; }
    // Every row of the table in order (dead ones included); empty when isIdentity().
    const std::vector<std::uint32_t>& rows() const { return m_rows; }
    std::uint32_t rank(std::uint32_t row) const { return m_identity ? row : m_rank[row]; }
    std::size_t bytesHeld() const;

private:
    std::vector<SortKey> m_keys;
    std::uint32_t m_rowCount;
    std::uint64_t m_generation;
    bool m_identity = true;
    std::vector<std::uint32_t> m_rows;
    std::vector<std::uint32_t> m_rank;
};
