#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of plain values for column storage. Unlike std::vector it can grow without
// initialising the new elements (a bulk load writes them right after), and it grows and shrinks
// through realloc, which the allocator can often do in place or by remapping pages instead of
// copying a large buffer.
template <typename T> class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer& other) { append(other.m_data, other.m_size); }
    PodBuffer(PodBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    PodBuffer& operator=(PodBuffer other) noexcept
    {
        swap(other);
        return *this;
    }
    ~PodBuffer() { std::free(m_data); }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    // The same values, byte for byte.
    bool operator==(const PodBuffer& other) const
    {
        return m_size == other.m_size &&
               (m_size == 0 || std::memcmp(m_data, other.m_data, m_size * sizeof(T)) == 0);
    }
    T& back() { return m_data[m_size - 1]; }

    // `count` more elements, not initialised; the first of them.
    T* grow(std::size_t count)
    {
        if (m_capacity - m_size < count)
            reallocate(std::max(m_size + count, m_capacity * 2));
        T* at = m_data + m_size;
        m_size += count;
        return at;
    }
    void push_back(T value) { *grow(1) = value; }
    void append(const T* values, std::size_t count) { copyIn(grow(count), values, count); }
    // New elements are `fill`.
    void resize(std::size_t size, T fill = T())
    {
        if (size > m_size)
            std::fill_n(grow(size - m_size), size - m_size, fill);
        else
            m_size = size;
    }
    void truncate(std::size_t size)
    {
        Q_ASSERT(size <= m_size);
        m_size = size;
    }
    void reserve(std::size_t capacity)
    {
        if (capacity > m_capacity)
            reallocate(capacity);
    }
    // Keeps the buffer as it is when the allocator cannot shrink it.
    void shrink_to_fit() noexcept
    {
        if (m_size == m_capacity)
            return;
        if (m_size == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_capacity = 0;
        } else if (void* smaller = std::realloc(static_cast<void*>(m_data), m_size * sizeof(T))) {
            m_data = static_cast<T*>(smaller);
            m_capacity = m_size;
        }
    }
    void swap(PodBuffer& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    static void copyIn(T* to, const T* from, std::size_t count)
    {
        if (count > 0)
            std::memcpy(static_cast<void*>(to), from, count * sizeof(T));
    }
    Q_NEVER_INLINE void reallocate(std::size_t capacity)
    {
        if (capacity > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        void* moved = std::realloc(static_cast<void*>(m_data), capacity * sizeof(T));
        if (!moved)
            throw std::bad_alloc();
        m_data = static_cast<T*>(moved);
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
