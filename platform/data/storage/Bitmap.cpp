/*
 * Carries out the bulk operations on the bits in chunks of up to 64. The appending functions
 * gather a chunk into the low bits of a word and pass it to appendBits(), which merges it behind
 * the last bit and needs the bits above the count clear. Operations here must leave the bits past
 * the size clear, because appending and comparing work on whole words.
 */
#include "data/storage/Bitmap.h"

#include <algorithm>
#include <bit>

namespace {

std::uint64_t lowBits(std::size_t count)
{
    // Shifting a 64-bit value by 64 is undefined, so a full word is handled apart. lowBits(3) is
    // 7.
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

} // namespace

std::uint64_t Bitmap::bitsAt(std::size_t first, std::size_t count) const
{
    const std::size_t word = first >> 6;
    const std::size_t shift = first & 63;
    std::uint64_t bits = m_words[word] >> shift;
    // The next word is read only when the run reaches into it, as it may not exist otherwise. With
    // first 60 and count 10, four bits come from this word and six from the next, moved up by
    // four.
    if (shift != 0 && shift + count > 64)
        bits |= m_words[word + 1] << (64 - shift);
    return bits & lowBits(count);
}

void Bitmap::appendFill(std::size_t count, bool value)
{
    reserve(m_size + count);
    const std::uint64_t word = value ? ~std::uint64_t{0} : 0;
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min<std::size_t>(count - done, 64);
        appendBits(word & lowBits(n), n);
        done += n;
    }
}

void Bitmap::appendRange(const Bitmap& source, std::size_t first, std::size_t count)
{
    reserve(m_size + count);
    // Reading stays below the source's size as it was; bits appended to the same word are masked off.
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min<std::size_t>(count - done, 64);
        appendBits(source.bitsAt(first + done, n), n);
        done += n;
    }
}

void Bitmap::appendGathered(const Bitmap& source, std::span<const std::uint32_t> positions)
{
    reserve(m_size + positions.size());
    for (std::size_t done = 0; done < positions.size();) {
        const std::size_t n = std::min<std::size_t>(positions.size() - done, 64);
        std::uint64_t bits = 0;
        // The bit for positions[done + i] goes to bit i, which keeps the order of the positions.
        for (std::size_t i = 0; i < n; ++i)
            bits |= std::uint64_t(source.test(positions[done + i])) << i;
        appendBits(bits, n);
        done += n;
    }
}

std::size_t Bitmap::countSet(std::size_t first, std::size_t count) const
{
    std::size_t set = 0;
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min<std::size_t>(count - done, 64);
        set += std::size_t(std::popcount(bitsAt(first + done, n)));
        done += n;
    }
    return set;
}

std::size_t Bitmap::clearFirst(std::size_t count)
{
    std::size_t cleared = 0;
    for (std::size_t word = 0; word * 64 < count; ++word) {
        const std::size_t n = std::min<std::size_t>(count - word * 64, 64);
        // The last word may be covered in part: for a count of 70 the second word loses only its
        // low six bits.
        const std::uint64_t mask = lowBits(n);
        cleared += std::size_t(std::popcount(m_words[word] & mask));
        m_words[word] &= ~mask;
    }
    return cleared;
}

void Bitmap::resize(std::size_t size)
{
    if (size < m_size) {
        m_words.truncate((size + 63) / 64);
        // Clears what the cut left behind in the last word: going down to 70 bits keeps six bits
        // of the second word. At a multiple of 64, zero included, there is no partial word to
        // mask.
        if ((size & 63) != 0)
            m_words.back() &= lowBits(size & 63);
    } else {
        // Only new words need zeros; the unused bits of the old last word are clear already.
        m_words.resize((size + 63) / 64, 0);
    }
    m_size = size;
}
