/*
 * Maps positions to table rows and back while erased entries stay in place. Until the first
 * erase() a position is simply an index into the entries; from then on the erased bits and the
 * tree of live counts per block must change together, which erase() and append() see to. entryAt()
 * goes from position to entry, liveBeforeEntry() the other way. What is known about the rows'
 * order is worked out on the first question and then kept up, or dropped, by the appends.
 */
#include "data/storage/ViewRows.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

// The index of the k-th set bit of a word (k from 0), by halving.
unsigned selectBit(std::uint64_t word, unsigned k)
{
    // With word 10110 in binary and k = 1, the low four bits hold two set bits, so they are kept;
    // their low two hold one, so k drops to 0 and base rises to 2. The result is bit 2.
    unsigned base = 0;
    for (unsigned width = 32; width > 0; width /= 2) {
        const std::uint64_t low = word & ((std::uint64_t{1} << width) - 1);
        const auto count = unsigned(std::popcount(low));
        if (k >= count) {
            k -= count;
            word >>= width;
            base += width;
        } else {
            word = low;
        }
    }
    return base;
}

// How far a cursor step looks for the neighbouring live entry before it searches the blocks.
constexpr std::size_t StepScan = 8;

} // namespace

// Needs a position below size() and at least one erased entry, since the bitmap and the tree are
// not filled before that.
std::size_t ViewRows::entryAt(std::size_t position) const
{
    if (position == m_lastPosition)
        return m_lastEntry;
    std::size_t found = NoEntry;
    if (m_lastPosition != NoEntry && (position == m_lastPosition + 1 || position + 1 == m_lastPosition)) {
        const bool forward = position > m_lastPosition;
        std::size_t entry = m_lastEntry;
        for (std::size_t step = 0; step < StepScan; ++step) {
            // Forward steps move before the bounds test; backward ones test for entry 0 before
            // moving, so the index is not used after wrapping.
            if (forward ? ++entry >= m_entries.size() : entry-- == 0)
                break;
            if (!m_erased.test(entry)) {
                found = entry;
                break;
            }
        }
    }
    if (found == NoEntry) {
        const auto [block, rank] = blockOf(position);
        auto k = unsigned(rank);
        // A block of 512 entries spans eight words. The loop has no bound of its own: it ends
        // because the position is known to have a live entry.
        for (std::size_t word = block * BlockEntries / 64;; ++word) {
            const std::size_t first = word * 64;
            std::uint64_t live = ~m_erased.word(word);
            // Inverting the erased bits makes those past the last entry look live, so the last
            // word is masked. A full word skips this, as a shift by 64 would be undefined.
            if (m_entries.size() - first < 64)
                live &= (std::uint64_t{1} << (m_entries.size() - first)) - 1;
            const auto count = unsigned(std::popcount(live));
            if (k < count) {
                found = first + selectBit(live, k);
                break;
            }
            k -= count;
        }
    }
    m_lastPosition = position;
    m_lastEntry = found;
    return found;
}

std::size_t ViewRows::liveBeforeEntry(std::size_t entry) const
{
    const std::size_t block = entry / BlockEntries;
    const std::size_t blockStart = block * BlockEntries;
    // For entry 1300 this is the live count of blocks 0 and 1, plus the 276 entries from 1024 on,
    // less those erased among them.
    return liveBeforeBlock(block) + (entry - blockStart) - m_erased.countSet(blockStart, entry - blockStart);
}

std::size_t ViewRows::liveBeforeBlock(std::size_t block) const
{
    std::size_t live = 0;
    // Each step strips the lowest set bit: for 6 blocks it adds node 6 (blocks 4 and 5), then node
    // 4 (blocks 0 to 3).
    for (std::size_t node = block; node > 0; node &= node - 1)
        live += m_liveTree[node];
    return live;
}

std::pair<std::size_t, std::size_t> ViewRows::blockOf(std::size_t position) const
{
    // The most blocks from the start whose live entries are all before the position.
    const std::size_t blocks = m_liveTree.size() - 1;
    // With live counts 500, 512 and 300, position 1012 takes node 2 (sum 1012) and leaves 0, and
    // node 3 is too large: block 2, rank 0. Equality must step on, because a position equal to the
    // sum lies just behind those blocks.
    std::size_t node = 0;
    for (std::size_t step = std::bit_floor(blocks); step > 0; step /= 2) {
        if (node + step <= blocks && m_liveTree[node + step] <= position) {
            node += step;
            position -= m_liveTree[node];
        }
    }
    return {node, position};
}

void ViewRows::addToBlock(std::size_t block, int delta)
{
    // Adding the lowest set bit leads to the next node that covers the block: block 4 changes
    // nodes 5, 6, 8 and so on.
    for (std::size_t node = block + 1; node < m_liveTree.size(); node += node & (~node + 1))
        m_liveTree[node] = std::uint32_t(int(m_liveTree[node]) + delta);
}

std::uint32_t ViewRows::positionOf(std::uint32_t row) const
{
    if (!m_positionsKnown)
        learnPositions();
    std::size_t entry = NoEntry;
    if (m_identity) {
        entry = row < m_entries.size() ? row : NoEntry;
    } else if (m_ascending) {
        const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), row);
        entry = it != m_entries.end() && *it == row ? std::size_t(it - m_entries.begin()) : NoEntry;
    } else if (row < m_entryOfRow.size() && m_entryOfRow[row] != NotShown) {
        entry = m_entryOfRow[row];
    }
    if (entry == NoEntry)
        return NotShown;
    if (m_gone == 0)
        return std::uint32_t(entry);
    // The order flags and the map still cover erased entries, so the bit has to be checked before
    // the live entries are counted.
    return m_erased.test(entry) ? NotShown : std::uint32_t(liveBeforeEntry(entry));
}

std::vector<std::uint32_t> ViewRows::toVector() const
{
    if (m_gone == 0)
        return m_entries;
    std::vector<std::uint32_t> rows;
    rows.reserve(size());
    forEachFrom(0, [&rows](std::size_t, std::uint32_t row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

bool ViewRows::isIdentity() const
{
    // Checked first because m_identity describes the entries with the erased ones included.
    if (m_gone != 0)
        return false;
    if (!m_positionsKnown)
        learnPositions();
    return m_identity;
}

void ViewRows::learnPositions() const
{
    m_positionsKnown = true;
    // Equal neighbours count as out of order, so ascending means strictly ascending. That is what
    // makes the last entry enough to recognise an identity: 0, 1, 2 ends in 2, while 0, 2, 3 ends
    // in 3.
    m_ascending =
        std::adjacent_find(m_entries.begin(), m_entries.end(), std::greater_equal<>()) == m_entries.end();
    // Ascending up to the last entry's number: every row from the first on.
    m_identity = m_ascending && (m_entries.empty() || m_entries.back() == m_entries.size() - 1);
    if (m_ascending)
        return;
    // An empty view counts as ascending and has returned by now, so there is a largest element.
    // Should a row occur twice, the later entry wins, as it does in append().
    m_entryOfRow.assign(std::size_t(*std::max_element(m_entries.begin(), m_entries.end())) + 1, NotShown);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entryOfRow[m_entries[i]] = std::uint32_t(i);
}

void ViewRows::forgetPositions()
{
    m_positionsKnown = false;
    m_ascending = false;
    m_identity = false;
    m_entryOfRow = {};
}

void ViewRows::append(std::uint32_t row)
{
    const bool inRowOrder = m_entries.empty() || row > m_entries.back();
    m_entries.push_back(row);
    const std::size_t entry = m_entries.size() - 1;
    if (m_gone != 0) {
        m_erased.pushBack(false);
        if (entry % BlockEntries != 0) {
            addToBlock(entry / BlockEntries, +1);
        } else {
            // A new node sums its own block and the blocks before it that its range covers.
            const std::size_t node = m_liveTree.size();
            // For a new node 4 this is the live count of blocks 0 to 2; for an odd node it is 0.
            // The 1 added below is the new entry.
            const std::size_t covered =
                liveBeforeBlock(node - 1) - liveBeforeBlock(node - (node & (~node + 1)));
            m_liveTree.push_back(std::uint32_t(covered + 1));
        }
    }
    if (!m_positionsKnown)
        return;
    // An ascending view has no map to extend. A row out of order drops what was known, and the
    // next question builds the map.
    if (m_ascending) {
        if (inRowOrder)
            m_identity = m_identity && row == entry;
        else
            forgetPositions();
        return;
    }
    if (row >= m_entryOfRow.size())
        m_entryOfRow.resize(std::size_t(row) + 1, NotShown);
    m_entryOfRow[row] = std::uint32_t(entry);
}

void ViewRows::appendRange(std::uint32_t first, std::uint32_t count)
{
    // Rows that go on where an identity view ends keep it one; other views take them one by one.
    if (m_gone != 0 || (m_positionsKnown && !(m_identity && first == m_entries.size()))) {
        reserveMore(count);
        for (std::uint32_t row = first; row < first + count; ++row)
            append(row);
        return;
    }
    // Either the identity goes on or nothing has been learnt yet, so no flag or map needs a
    // change.
    const std::size_t at = m_entries.size();
    m_entries.resize(at + count);
    for (std::uint32_t i = 0; i < count; ++i)
        m_entries[at + i] = first + i;
}

void ViewRows::startCounting()
{
    m_erased.resize(m_entries.size());
    const std::size_t blocks = (m_entries.size() + BlockEntries - 1) / BlockEntries;
    m_liveTree.assign(blocks + 1, 0);
    // Children have lower numbers than their parent, so a node is complete when it is passed on.
    // 1300 entries give nodes 512, 1024 and 276.
    for (std::size_t node = 1; node <= blocks; ++node) {
        m_liveTree[node] +=
            std::uint32_t(std::min(BlockEntries, m_entries.size() - (node - 1) * BlockEntries));
        if (const std::size_t parent = node + (node & (~node + 1)); parent <= blocks)
            m_liveTree[parent] += m_liveTree[node];
    }
}

void ViewRows::erase(std::size_t position)
{
    // Must come before entryAt(), which reads the bitmap and the tree, and before m_gone is
    // raised.
    if (m_gone == 0)
        startCounting();
    const std::size_t entry = entryAt(position);
    m_erased.set(entry, true);
    ++m_gone;
    addToBlock(entry / BlockEntries, -1);
    // The remembered entry is the one just erased, and the position now belongs to the next live
    // entry.
    m_lastPosition = NoEntry;
}

std::size_t ViewRows::bytesHeld() const
{
    return (m_entries.capacity() + m_entryOfRow.capacity() + m_liveTree.capacity()) * sizeof(std::uint32_t) +
           m_erased.bytesHeld();
}
