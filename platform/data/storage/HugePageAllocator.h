#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

// For large tables read at random, such as the slots of a hash index: a table of several
// megabytes is put on 2 MB pages where the system grants them, so that a lookup pays for its
// cache miss but not for a page-table walk too. Small tables come from the ordinary heap.
template <typename T> struct HugePageAllocator {
    using value_type = T;

    static constexpr std::size_t HugePage = std::size_t{2} << 20;
    static constexpr std::size_t Threshold = 2 * HugePage;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    // What `count` elements really occupy.
    static std::size_t bytesFor(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        return bytes < Threshold ? bytes : (bytes + HugePage - 1) / HugePage * HugePage;
    }

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = bytesFor(count);
        void* p = bytes < Threshold ? std::malloc(bytes) : std::aligned_alloc(HugePage, bytes);
        if (!p)
            throw std::bad_alloc();
#ifdef __linux__
        if (bytes >= Threshold)
            madvise(p, bytes, MADV_HUGEPAGE); // a hint: without it the table still works
#endif
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept
    {
        std::free(p);
    }

    bool operator==(const HugePageAllocator&) const noexcept
    {
        return true;
    }
};
