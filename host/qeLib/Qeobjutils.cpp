#include "Qeobjutils.h"

#include "core/Exception.h"

#include <QScopeGuard>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t NoEntry = 0xFFFFFFFF;

// Spreads a hash over the top bits, which pick the slot.
std::size_t slotOf(std::size_t hash, int shift)
{
    return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ULL) >> shift);
}

} // namespace

// The entries in order, each with its hash, and an open-addressing table (linear probing, at
// most half full) of their indexes. A deletion shifts indexes, so it only marks the table stale;
// the next search rebuilds it from the kept hashes.
struct TVariantList::Private {
    std::vector<Variant> items;
    std::vector<std::size_t> hashes;
    std::vector<std::uint32_t> slots;
    int shift = 64; // 64 - log2(slots.size())
    bool stale = false;

    void checkIndex(int index) const
    {
        if (index < 0 || index >= static_cast<int>(items.size()))
            throw Exception(u"列表索引越界（%1，共 %2 项）"_s.arg(index).arg(items.size()));
    }

    void insertSlot(std::uint32_t index)
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = slotOf(hashes[index], shift);
        while (slots[slot] != NoEntry)
            slot = (slot + 1) & mask;
        slots[slot] = index;
    }

    void rebuild()
    {
        std::size_t capacity = 16;
        while (capacity < 2 * items.size())
            capacity *= 2;
        slots.assign(capacity, NoEntry);
        shift = 64 - std::countr_zero(capacity);
        for (std::uint32_t i = 0; i < items.size(); ++i)
            insertSlot(i);
        stale = false;
    }

    // Calls found(index) for the entries equal to value until it answers false.
    template <class Found> void forEachEqual(const Variant& value, Found found)
    {
        if (items.empty())
            return;
        if (stale || slots.empty())
            rebuild();
        const std::size_t hash = qHash(value);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = slotOf(hash, shift); slots[slot] != NoEntry; slot = (slot + 1) & mask) {
            const std::uint32_t index = slots[slot];
            if (hashes[index] == hash && items[index] == value && !found(index))
                return;
        }
    }
};

TVariantList::TVariantList() : d(std::make_unique<Private>()) {}

TVariantList::~TVariantList() = default;

int TVariantList::Add(const Variant& value)
{
    d->items.push_back(value);
    d->hashes.push_back(qHash(value));
    const auto index = static_cast<std::uint32_t>(d->items.size() - 1);
    if (!d->stale && 2 * d->items.size() <= d->slots.size())
        d->insertSlot(index);
    else
        d->stale = true;
    return static_cast<int>(index);
}

const Variant& TVariantList::Get(int index) const
{
    d->checkIndex(index);
    return d->items[index];
}

void TVariantList::Delete(int index)
{
    d->checkIndex(index);
    d->items.erase(d->items.begin() + index);
    d->hashes.erase(d->hashes.begin() + index);
    d->stale = true;
}

int TVariantList::IndexOf(const Variant& value) const
{
    // Equal entries need not lie in the table in their list order.
    std::uint32_t first = NoEntry;
    d->forEachEqual(value, [&first](std::uint32_t index) {
        first = std::min(first, index);
        return true;
    });
    return first == NoEntry ? -1 : static_cast<int>(first);
}

bool TVariantList::contains(const Variant& value) const
{
    bool found = false;
    d->forEachEqual(value, [&found](std::uint32_t) {
        found = true;
        return false;
    });
    return found;
}

int TVariantList::Count() const
{
    return static_cast<int>(d->items.size());
}

void TVariantList::Clear()
{
    d->items.clear();
    d->hashes.clear();
    d->slots.clear();
    d->stale = false;
}

void TVariantList::removeIf(const std::function<bool(const Variant&)>& drop)
{
    std::vector<bool> dropped(d->items.size(), false);
    // Also when drop throws: what it dropped so far goes, in one pass.
    const auto compact = qScopeGuard([this, &dropped] {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < dropped.size(); ++i) {
            if (dropped[i])
                continue;
            if (kept != i) {
                d->items[kept] = std::move(d->items[i]);
                d->hashes[kept] = d->hashes[i];
            }
            ++kept;
        }
        if (kept == dropped.size())
            return;
        d->items.resize(kept);
        d->hashes.resize(kept);
        d->stale = true;
    });
    for (std::size_t i = dropped.size(); i-- > 0;)
        dropped[i] = drop(d->items[i]);
}

// A bottom-up merge sort of our own rather than std::stable_sort: the standard algorithms leave
// an inconsistent comparison undefined, and callers do pass such ones. Every index here is
// bounded by the run lengths, whatever the comparison answers.
void doListSort(QList<void*>& list, const TListSortCompare& compare)
{
    const qsizetype count = list.size();
    QList<void*> merged(count);
    for (qsizetype width = 1; width < count; width *= 2) {
        for (qsizetype start = 0; start < count; start += 2 * width) {
            const qsizetype middle = std::min(start + width, count);
            const qsizetype end = std::min(start + 2 * width, count);
            qsizetype left = start;
            qsizetype right = middle;
            qsizetype out = start;
            // Taking from the left run unless its item must come after keeps equal items in order.
            while (left < middle && right < end)
                merged[out++] = compare(list[left], list[right]) > 0 ? list[right++] : list[left++];
            while (left < middle)
                merged[out++] = list[left++];
            while (right < end)
                merged[out++] = list[right++];
        }
        list.swap(merged);
    }
}
