#pragma once

#include "data/storage/Bitmap.h"
#include "data/storage/CaseFold.h"
#include "data/storage/CellCompare.h"
#include "data/storage/Column.h"
#include "data/storage/HugePageAllocator.h"
#include "data/storage/InlineKey.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The rows of each value of one column (texts case-folded), for equality filters and find().
// Open addressing over the distinct values; the rows of one value form a chain through a
// per-row link, in no particular order. NULL cells are not indexed. The owner keeps it current:
// remove() before a cell changes, insert() after, refreshTexts() when the column rewrote its
// texts. Deleted rows may stay linked; walks skip them and unlink them on the way.
// A slot keeps a hash tag and, for texts, the folded value itself when it is short (codes are) or
// else where a copy of it lies in the column's text buffer, so that finding a value looks at one
// slot and, for long texts only, one text; never at the rows.
class Q_DECL_HIDDEN HashIndex {
public:
    // `deletions` counts the rows ever deleted: while it is 0 no walk looks at `deleted`, so that
    // finding a value costs the one cache miss of its slot.
    HashIndex(const Column& column, const Bitmap& deleted, const std::uint64_t& deletions);
    // A copy of `built` over a column that stores the same cells (Column::storesSameAs).
    HashIndex(const HashIndex& built, const Column& column, const Bitmap& deleted,
              const std::uint64_t& deletions);

    void insert(std::uint32_t row);
    void remove(std::uint32_t row);

    // What looking a value up needs before the slots are read. Making one sends for the memory of
    // the value's slots at once: in a large index that memory is in no cache, and the caller's work
    // until forEachEqual runs while it is on its way.
    struct Probe {
        std::uint32_t hash = 0;              // without the top bit
        std::uint64_t key = InlineKey::None; // texts: InlineKey::pack of the value
        bool possible = false;               // false: no cell can equal the value
    };
    Probe probe(const Comparable& value) const
    {
        if (m_column.kind() == StorageKind::Text)
            return probe(QStringView(value.text));
        const std::optional<std::uint32_t> hash = comparableHash(value);
        return hash ? sendFor({*hash & HashBits, InlineKey::None, true}) : Probe();
    }
    // A text column's value, before it is made a Comparable.
    Probe probe(QStringView text) const
    {
        const std::uint64_t key = InlineKey::pack(text);
        return sendFor({textHash(text, key) & HashBits, key, true});
    }

    // Calls f(row) for every live row whose cell equals the value.
    template <typename F> void forEachEqual(const Comparable& value, F&& f)
    {
        forEachEqual(value, probe(value), std::forward<F>(f));
    }
    // The same with the probe made for that value.
    template <typename F> void forEachEqual(const Comparable& value, const Probe& probe, F&& f)
    {
        if (!probe.possible)
            return;
        const bool text = m_column.kind() == StorageKind::Text;
        const std::size_t slot = findSlot(probe.hash, [&](const Slot& s) {
            return text ? textEquals(s, probe.key, value.text)
                        : cellEquals(m_column, s.head, value, TextMatch::IgnoreCase);
        });
        if (slot == NoSlot)
            return;
        std::uint32_t previous = End;
        for (std::uint32_t row = m_slots[slot].head; row != End;) {
            // A value of one row, the common case of a key column, needs no look at the links.
            const std::uint32_t next = (m_slots[slot].hash & SeveralRows) != 0 ? m_next[row] : End;
            if (m_deletions != 0 && m_deleted.test(row)) {
                unlink(slot, previous, row);
            } else {
                f(row);
                previous = row;
            }
            row = next;
        }
    }

    void refreshTexts(); // the column's texts moved
    std::size_t distinctValues() const { return m_distinct; }
    std::size_t bytesHeld() const;

private:
    static constexpr std::uint32_t End = 0xFFFFFFFF;
    static constexpr std::uint32_t Empty = 0xFFFFFFFF;
    static constexpr std::uint32_t Tombstone = 0xFFFFFFFE;
    static constexpr std::size_t NoSlot = ~std::size_t{0};
    static constexpr std::size_t CacheLine = 64;
    // A slot keeps 31 bits of the value's hash; the top bit tells that several rows hold it.
    static constexpr std::uint32_t HashBits = 0x7FFFFFFF;
    static constexpr std::uint32_t SeveralRows = 0x80000000;
    struct Slot {
        std::uint32_t head = Empty;
        std::uint32_t hash = 0;
        // Texts: the packed value, or else the offset of the value in the column's text buffer.
        std::uint64_t key = 0;
    };
    using Slots = std::vector<Slot, HugePageAllocator<Slot>>;

    Probe sendFor(const Probe& probe) const
    {
        // The line after the bucket's too: at the table's load about one value in five lies
        // past the end of its bucket's line, and asking for both at once costs no more time.
        const char* slot = reinterpret_cast<const char*>(&m_slots[bucket(probe.hash)]);
        __builtin_prefetch(slot);
        __builtin_prefetch(slot + CacheLine);
        return probe;
    }
    // `key` is InlineKey::pack(text).
    bool textEquals(const Slot& s, std::uint64_t key, QStringView text) const
    {
        if ((s.key & InlineKey::PackedBit) != 0 || key != InlineKey::None)
            return s.key == key;
        return CaseFold::equal(m_column.textAtOffset(std::uint32_t(s.key)), text);
    }
    // InlineKey::pack of a text cell; None for other columns.
    std::uint64_t packedKey(std::uint32_t row) const;
    // cellHash without the top bit; `packed` is packedKey(row).
    std::uint32_t rowHash(std::uint32_t row, std::uint64_t packed) const;

    // `hash` without the top bit, spread over the slots.
    std::size_t bucket(std::uint32_t hash) const
    {
        return std::size_t((std::uint64_t(hash) * m_slots.size()) >> 31);
    }
    // `hash` without the top bit.
    template <typename Equal> std::size_t findSlot(std::uint32_t hash, Equal&& equal) const
    {
        for (std::size_t i = bucket(hash);; i = i + 1 == m_slots.size() ? 0 : i + 1) {
            const Slot& s = m_slots[i];
            if (s.head == Empty)
                return NoSlot;
            if (s.head != Tombstone && (s.hash & HashBits) == hash && equal(s))
                return i;
        }
    }
    // `packed` is packedKey(row).
    std::size_t slotOfRow(std::uint32_t row, std::uint32_t hash, std::uint64_t packed) const;
    void unlink(std::size_t slot, std::uint32_t previous, std::uint32_t row);
    void rehash(std::size_t capacity);

    const Column& m_column;
    const Bitmap& m_deleted;
    const std::uint64_t& m_deletions;
    Slots m_slots;
    std::vector<std::uint32_t> m_next;
    std::size_t m_distinct = 0;
    std::size_t m_tombstones = 0;
};
