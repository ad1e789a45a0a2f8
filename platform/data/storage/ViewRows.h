#pragma once

#include "data/storage/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The rows a recordset shows, in its order: table row ids by position, 0-based. Shared by
// recordsets and the view cache while nobody changes it; a recordset copies it before changing it.
//
// Erasing leaves the entry where it stands and marks it gone, so the entries after it never move
// and the map from rows to their entries stays valid: a delete walk costs the same at any position
// and any size. Once entries are gone, a position is found through the counts of live entries per
// block of entries, summed in a Fenwick tree (O(log blocks) to find or to update), and a count of
// bits inside one block; the last position read is remembered, so that reading it again or a
// neighbour (a cursor reading its fields, a walk) stays O(1). Not thread-safe, as the recordset.
class Q_DECL_HIDDEN ViewRows {
public:
    static constexpr std::uint32_t NotShown = 0xFFFFFFFF;

    ViewRows() = default;
    explicit ViewRows(std::vector<std::uint32_t> rows) : m_entries(std::move(rows)) {}

    std::size_t size() const { return m_entries.size() - m_gone; }
    bool empty() const { return size() == 0; }
    // The table row at a position below size().
    std::uint32_t at(std::size_t position) const
    {
        return m_entries[m_gone == 0 ? position : entryAt(position)];
    }
    // The position of a table row, NotShown when it is not shown. Entries in row order (any filter
    // without a sort) are searched, every row in row order needs not even that; for others a map is
    // built on first use.
    std::uint32_t positionOf(std::uint32_t row) const;
    // Whether every position holds the table row of the same number (the rows from the first on,
    // in row order, none gone).
    bool isIdentity() const;
    // f(position, row) for the rows from `position` on, in order, while f returns true.
    template <typename F> void forEachFrom(std::size_t position, F&& f) const
    {
        if (position >= size())
            return;
        for (std::size_t entry = m_gone == 0 ? position : entryAt(position); entry < m_entries.size();
             ++entry) {
            if (m_gone != 0 && m_erased.test(entry))
                continue;
            if (!f(position++, m_entries[entry]))
                return;
        }
    }
    // The rows in order, as one array.
    std::vector<std::uint32_t> toVector() const;

    void append(std::uint32_t row);
    void appendRange(std::uint32_t first, std::uint32_t count); // rows first .. first+count-1
    void erase(std::size_t position);
    void reserveMore(std::size_t rows) { m_entries.reserve(m_entries.size() + rows); }
    void shrinkToFit() { m_entries.shrink_to_fit(); }
    std::size_t bytesHeld() const;

private:
    static constexpr std::size_t BlockEntries = 512;
    static constexpr std::size_t NoEntry = ~std::size_t{0};

    std::size_t entryAt(std::size_t position) const;
    std::size_t liveBeforeEntry(std::size_t entry) const; // live entries before it
    std::size_t liveBeforeBlock(std::size_t block) const;
    // The block holding the live entry at a position, and the entry's rank among the block's live ones.
    std::pair<std::size_t, std::size_t> blockOf(std::size_t position) const;
    void addToBlock(std::size_t block, int delta);
    void learnPositions() const;
    void forgetPositions();
    void startCounting();

    std::vector<std::uint32_t> m_entries; // table rows in view order, erased ones among them
    // Only while entries are gone: which are, and the Fenwick tree of the blocks' live counts
    // (node i, from 1, sums the blocks i - lowbit(i) .. i - 1).
    std::size_t m_gone = 0;
    Bitmap m_erased;
    std::vector<std::uint32_t> m_liveTree;
    // The entry of the position read last, NoEntry when unknown.
    mutable std::size_t m_lastPosition = NoEntry;
    mutable std::size_t m_lastEntry = NoEntry;
    // Table row to entry; an erased row's entry stays, marked in m_erased.
    mutable std::vector<std::uint32_t> m_entryOfRow;
    mutable bool m_positionsKnown = false;
    mutable bool m_ascending = false; // entries in row order
    mutable bool m_identity = false;  // and every row from the first on
};
