#pragma once

#include <QtGlobal>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The copy of a text that the parser works on in place. Zero bytes follow its end, so that the
// NUL-terminated strings the parser leaves in it can be read a word at a time: a word that begins
// at or before a string's terminating NUL stays inside the copy.
class Q_DECL_HIDDEN InPlaceText {
public:
    explicit InPlaceText(std::string_view text);

    char* data() { return m_data.get(); }
    const char* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    // Whether the string at `p` begins inside the text.
    bool holds(const char* p) const
    {
        const std::less<const char*> before;
        return !before(p, m_data.get()) && before(p, m_data.get() + m_size);
    }
    // The length of the NUL-terminated string at `p`.
    std::size_t lengthOf(const char* p) const
    {
        if (!holds(p))
            return std::strlen(p);
        for (std::size_t length = 0;; length += Word) {
            const std::size_t zero = firstZeroByte(wordAt(p + length));
            if (zero < Word)
                return length + zero;
        }
    }

    static constexpr std::size_t Word = sizeof(std::uint64_t);
    static std::uint64_t wordAt(const char* p)
    {
        std::uint64_t word;
        std::memcpy(&word, p, Word);
        return word;
    }

private:
    // The index of the first zero byte of the word, or Word when it has none.
    static std::size_t firstZeroByte(std::uint64_t word)
    {
        constexpr std::uint64_t Ones = 0x0101010101010101u;
        constexpr std::uint64_t Highs = 0x8080808080808080u;
        const std::uint64_t zeros = (word - Ones) & ~word & Highs;
        if (zeros == 0)
            return Word;
        if constexpr (std::endian::native == std::endian::little)
            return std::size_t(std::countr_zero(zeros)) / 8;
        else
            return std::size_t(std::countl_zero(zeros)) / 8;
    }

    std::unique_ptr<char[]> m_data;
    std::size_t m_size;
};

// A name looked for among the strings of an InPlaceText, compared a word at a time.
class Q_DECL_HIDDEN WordwiseName {
public:
    explicit WordwiseName(std::string name);
    // Whether the NUL-terminated string at `p` is the name.
    bool equals(const InPlaceText& text, const char* p) const
    {
        if (!text.holds(p))
            return m_name == p;
        // A shorter string differs at the latest in the word of its NUL, so reading stops there.
        const std::size_t last = m_words.size() - 1;
        for (std::size_t i = 0; i < last; ++i) {
            if (InPlaceText::wordAt(p + i * InPlaceText::Word) != m_words[i])
                return false;
        }
        return (InPlaceText::wordAt(p + last * InPlaceText::Word) & m_lastMask) == m_words[last];
    }

private:
    std::string m_name;
    std::vector<std::uint64_t> m_words; // the name and its NUL, zero-padded to whole words
    std::uint64_t m_lastMask = 0;       // the bytes of the last word up to the NUL
};
