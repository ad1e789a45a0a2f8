/*
 * Builds and maintains a hash table with one slot per distinct value, where the slot names the
 * first row of a chain and m_next links the rest. Inserting and removing both hash the row's
 * present cell to find its slot, which is why a row must be removed while the cell still holds the
 * old value. Emptied slots become tombstones, which count towards the load until a rehash drops
 * them.
 */
#include "data/storage/HashIndex.h"

#include "data/storage/CaseFold.h"

namespace {

constexpr double BuildLoad = 0.7;
constexpr double MaxLoad = 0.8;

// Rounds up past the target load, so 1000 values get 1429 slots; the spare Empty slots are what
// ends a search in findSlot.
std::size_t capacityFor(std::size_t values)
{
    return std::max<std::size_t>(16, std::size_t(double(values) / BuildLoad) + 1);
}

} // namespace

HashIndex::HashIndex(const Column& column, const Bitmap& deleted, const std::uint64_t& deletions)
    : m_column(column), m_deleted(deleted), m_deletions(deletions)
{
    const std::uint32_t rows = column.rows();
    m_next.assign(rows, End);
    m_slots.resize(capacityFor(rows));
    for (std::uint32_t row = 0; row < rows; ++row) {
        if (!column.isNull(row) && !deleted.test(row))
            insert(row);
    }
    // The table was sized as if every row differed. With 1000 rows but 10 values, 1429 slots
    // shrink to 16; a gain of less than half is not worth a rehash.
    if (capacityFor(m_distinct) * 2 < m_slots.size())
        rehash(capacityFor(m_distinct));
}

HashIndex::HashIndex(const HashIndex& built, const Column& column, const Bitmap& deleted,
                     const std::uint64_t& deletions)
    : m_column(column), m_deleted(deleted), m_deletions(deletions), m_slots(built.m_slots),
      m_next(built.m_next), m_distinct(built.m_distinct), m_tombstones(built.m_tombstones)
{
}

std::uint64_t HashIndex::packedKey(std::uint32_t row) const
{
    return m_column.kind() == StorageKind::Text ? InlineKey::pack(m_column.textAt(row)) : InlineKey::None;
}

std::uint32_t HashIndex::rowHash(std::uint32_t row, std::uint64_t packed) const
{
    const std::uint32_t hash = m_column.kind() == StorageKind::Text ? textHash(m_column.textAt(row), packed)
                                                                    : cellHash(m_column, row);
    return hash & HashBits;
}

std::size_t HashIndex::slotOfRow(std::uint32_t row, std::uint32_t hash, std::uint64_t packed) const
{
    // Any row of a chain can stand for its value, so comparing with the head is enough.
    if (m_column.kind() != StorageKind::Text)
        return findSlot(hash, [&](const Slot& s) { return compareCells(m_column, s.head, row) == 0; });
    const QStringView text = m_column.textAt(row);
    return findSlot(hash, [&](const Slot& s) { return textEquals(s, packed, text); });
}

void HashIndex::insert(std::uint32_t row)
{
    if (m_column.isNull(row))
        return;
    if (row >= m_next.size())
        m_next.resize(std::size_t(row) + 1, End);
    const std::uint64_t packed = packedKey(row);
    const std::uint32_t hash = rowHash(row, packed);
    const std::size_t found = slotOfRow(row, hash, packed);
    if (found != NoSlot) {
        // The row becomes the new head: after rows 3 and 8 with one value, head is 8 and links to
        // 3. A row must not be inserted while still linked, as a head inserted again would link to
        // itself.
        m_next[row] = m_slots[found].head;
        m_slots[found].head = row;
        m_slots[found].hash |= SeveralRows;
        return;
    }
    // Tombstones count because searches must step over them. With 16 slots and 12 values, a 13th
    // exceeds 12.8 and the table grows to 26.
    if (double(m_distinct + m_tombstones + 1) > MaxLoad * double(m_slots.size()))
        rehash(capacityFor(std::max<std::size_t>(m_distinct * 3 / 2, 16)));
    // Taken only after the possible rehash, since the bucket depends on the table size. Reusing a
    // tombstone cannot duplicate a value, as the search above found none.
    std::size_t i = bucket(hash);
    while (m_slots[i].head != Empty && m_slots[i].head != Tombstone)
        i = i + 1 == m_slots.size() ? 0 : i + 1;
    if (m_slots[i].head == Tombstone)
        --m_tombstones;
    const bool textOffset = packed == InlineKey::None && m_column.kind() == StorageKind::Text;
    m_slots[i] = {row, hash, textOffset ? m_column.textOffset(row) : packed};
    m_next[row] = End;
    ++m_distinct;
}

void HashIndex::remove(std::uint32_t row)
{
    if (m_column.isNull(row) || row >= m_next.size())
        return;
    const std::uint64_t packed = packedKey(row);
    const std::size_t slot = slotOfRow(row, rowHash(row, packed), packed);
    if (slot == NoSlot)
        return;
    std::uint32_t previous = End;
    // The links run one way, so the walk carries the predecessor along; a row already unlinked is
    // not met and nothing changes.
    for (std::uint32_t at = m_slots[slot].head; at != End; previous = at, at = m_next[at]) {
        if (at == row) {
            unlink(slot, previous, row);
            return;
        }
    }
}

void HashIndex::unlink(std::size_t slot, std::uint32_t previous, std::uint32_t row)
{
    if (previous == End)
        m_slots[slot].head = m_next[row];
    else
        m_next[previous] = m_next[row];
    m_next[row] = End;
    Slot& s = m_slots[slot];
    if (s.head == End) {
        // Marking the slot Empty instead would end searches early and hide values placed further
        // along the same probe run.
        s.head = Tombstone;
        ++m_tombstones;
        --m_distinct;
    } else if (m_next[s.head] == End) {
        // One row is left, so walks can again skip m_next.
        s.hash &= HashBits;
    }
}

void HashIndex::rehash(std::size_t capacity)
{
    Slots old(capacity);
    old.swap(m_slots);
    m_tombstones = 0;
    for (const Slot& s : old) {
        if (s.head == Empty || s.head == Tombstone)
            continue;
        // Slots move whole with their chains, and need no equality test because their values are
        // distinct. The capacity must exceed their number, or this probe would find no Empty slot.
        std::size_t i = bucket(s.hash & HashBits);
        while (m_slots[i].head != Empty)
            i = i + 1 == m_slots.size() ? 0 : i + 1;
        m_slots[i] = s;
    }
}

void HashIndex::refreshTexts()
{
    if (m_column.kind() != StorageKind::Text)
        return;
    // The head of a chain holds the value, deleted or not: rewritten texts keep every row's.
    for (Slot& s : m_slots) {
        // Packed keys are the value itself and stay valid; only offsets into the text buffer need
        // renewing.
        if (s.head != Empty && s.head != Tombstone && (s.key & InlineKey::PackedBit) == 0)
            s.key = m_column.textOffset(s.head);
    }
}

std::size_t HashIndex::bytesHeld() const
{
    // Counts the allocator's rounding: 300000 slots of 16 bytes pass its 4 MB threshold and occupy
    // three 2 MB pages.
    return HugePageAllocator<Slot>::bytesFor(m_slots.capacity()) + m_next.capacity() * sizeof(std::uint32_t);
}
