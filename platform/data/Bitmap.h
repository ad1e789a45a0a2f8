/*
 * Packs bits into 64-bit words: bit i is bit i % 64 of word i / 64, and the caller must keep i
 * below size().
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A growable vector of bits, one per row.
class Bitmap {
public:
    std::size_t size() const { return m_size; }
    bool test(std::size_t i) const { return (m_words[i >> 6] >> (i & 63)) & 1U; }
    void set(std::size_t i, bool value)
    {
        const std::uint64_t mask = std::uint64_t{1} << (i & 63);
        m_words[i >> 6] = value ? (m_words[i >> 6] | mask) : (m_words[i >> 6] & ~mask);
    }
    void pushBack(bool value)
    {
        resize(m_size + 1);
        set(m_size - 1, value);
    }
    // New bits are clear.
    void resize(std::size_t size)
    {
        // Shrinking clears the dropped bits up to the end of their word, since that word stays and
        // later growth would show them again: going from 70 to 3 clears bits 3 to 63.
        if (size < m_size) {
            for (std::size_t i = size; i < m_size && (i & 63) != 0; ++i)
                set(i, false);
        }
        m_words.resize((size + 63) / 64, 0);
        m_size = size;
    }
    void reserve(std::size_t size) { m_words.reserve((size + 63) / 64); }
    void squeeze() { m_words.shrink_to_fit(); }
    std::size_t bytesHeld() const { return m_words.capacity() * sizeof(std::uint64_t); }

private:
    std::vector<std::uint64_t> m_words;
    std::size_t m_size = 0;
};
