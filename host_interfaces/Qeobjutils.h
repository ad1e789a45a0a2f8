#pragma once

#include "core/Variant.h"

#include <QList>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

// An ordered list of variants: node ids, single values or arrays of key values.
// Indexes count from 0; an index out of range raises Exception.
// Entries are found through a hash of their values, so that asking whether a value is listed
// costs the same for ten entries as for a million (painting asks it for every visible cell).
// Deleting from the middle costs a pass over the later entries, and the next search a rebuild
// of the hash: delete many entries at once with removeIf.
class TVariantList {
public:
    TVariantList();
    ~TVariantList();
    TVariantList(const TVariantList&) = delete;
    TVariantList& operator=(const TVariantList&) = delete;

    // Appends; returns the new entry's index.
    int Add(const Variant& value);
    const Variant& Get(int index) const;
    void Delete(int index);
    // The first entry equal to value (arrays element by element, numbers by value), or -1.
    int IndexOf(const Variant& value) const;
    bool contains(const Variant& value) const;
    int Count() const;
    void Clear();
    // Removes the entries for which drop answers true, asking from the last entry to the first;
    // the others keep their order. When drop throws, the entries it dropped before are removed
    // and the error goes on.
    void removeIf(const std::function<bool(const Variant&)>& drop);

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

// Compares two list entries: negative puts item1 first, positive item2, zero keeps their order.
using TListSortCompare = std::function<int(void* item1, void* item2)>;

// Sorts the list in place, ascending and stable. Any comparison is safe, also one that is
// not a consistent order (such as one that calls a missing item equal to everything): the
// result is then some permutation of the entries, never a crash.
void doListSort(QList<void*>& list, const TListSortCompare& compare);

// The same for a list of typed pointers: compare(T* item1, T* item2) returns an int.
template <typename T, typename Compare>
requires(!std::is_void_v<T>) && std::invocable<Compare&, T*, T*> void doListSort(QList<T*>& list,
                                                                                 Compare compare)
{
    QList<void*> items(list.cbegin(), list.cend());
    doListSort(items, [&compare](void* item1, void* item2) {
        return compare(static_cast<T*>(item1), static_cast<T*>(item2));
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        list[i] = static_cast<T*>(items[i]);
}
