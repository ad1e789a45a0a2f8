#include "Qeobjutils.h"

#include "core/Exception.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

struct TVariantList::Private {
    std::vector<Variant> items;

    void checkIndex(int index) const
    {
        if (index < 0 || index >= static_cast<int>(items.size()))
            throw Exception(u"列表索引越界（%1，共 %2 项）"_s.arg(index).arg(items.size()));
    }
};

TVariantList::TVariantList() : d(std::make_unique<Private>()) {}

TVariantList::~TVariantList() = default;

int TVariantList::Add(const Variant& value)
{
    d->items.push_back(value);
    return Count() - 1;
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
}

int TVariantList::IndexOf(const Variant& value) const
{
    const auto found = std::find(d->items.cbegin(), d->items.cend(), value);
    return found == d->items.cend() ? -1 : static_cast<int>(found - d->items.cbegin());
}

int TVariantList::Count() const
{
    return static_cast<int>(d->items.size());
}

void TVariantList::Clear()
{
    d->items.clear();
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
