#pragma once

#include "data/storage/PodBuffer.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A growable vector of bits, one per row. Bits past size() in the last word are kept clear, so
// that appending can merge whole words.
class Q_DECL_HIDDEN Bitmap {
public:
    std::size_t size() const { return m_size; }
    bool test(std::size_t i) const { return (m_words[i >> 6] >> (i & 63)) & 1U; }
    // Bits 64*i .. 64*i+63; those past size() are clear.
    std::uint64_t word(std::size_t i) const { return m_words[i]; }
    void set(std::size_t i, bool value)
    {
        const std::uint64_t mask = std::uint64_t{1} << (i & 63);
        m_words[i >> 6] = value ? (m_words[i >> 6] | mask) : (m_words[i >> 6] & ~mask);
    }
    void pushBack(bool value)
    {
        if ((m_size & 63) == 0)
            m_words.push_back(0);
        m_words.back() |= std::uint64_t(value) << (m_size & 63);
        ++m_size;
    }
    // The low `count` bits of `bits` (at most 64, the others clear) after the last bit.
    void appendBits(std::uint64_t bits, std::size_t count)
    {
        if (count == 0)
            return;
        const std::size_t shift = m_size & 63;
        if (shift == 0) {
            m_words.push_back(bits);
        } else {
            m_words.back() |= bits << shift;
            if (shift + count > 64)
                m_words.push_back(bits >> (64 - shift));
        }
        m_size += count;
    }
    void appendFill(std::size_t count, bool value);
    // Bits first .. first+count-1 of the source, which may be this bitmap.
    void appendRange(const Bitmap& source, std::size_t first, std::size_t count);
    // The source's bits at these positions, in this order; the source may be this bitmap.
    void appendGathered(const Bitmap& source, std::span<const std::uint32_t> positions);
    // Set bits among first .. first+count-1.
    std::size_t countSet(std::size_t first, std::size_t count) const;
    // Clears bits 0 .. count-1 (count at most size()); answers how many of them were set.
    std::size_t clearFirst(std::size_t count);
    // New bits are clear.
    void resize(std::size_t size);
    void reserve(std::size_t size) { m_words.reserve((size + 63) / 64); }
    void squeeze() { m_words.shrink_to_fit(); }
    std::size_t bytesHeld() const { return m_words.capacity() * sizeof(std::uint64_t); }
    // Bits past size() are clear in both, so the words tell.
    bool operator==(const Bitmap& other) const { return m_size == other.m_size && m_words == other.m_words; }

private:
    // `count` (1..64) bits from bit `first` on, as the low bits of a word.
    std::uint64_t bitsAt(std::size_t first, std::size_t count) const;

    PodBuffer<std::uint64_t> m_words;
    std::size_t m_size = 0;
};
