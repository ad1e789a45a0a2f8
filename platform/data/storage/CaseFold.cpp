/*
 * Hashes and compares texts by their folded code points without building folded copies. The
 * functions walk the text through foldedAt(), which moves the index itself, by two for a surrogate
 * pair. Since hashing and comparing see the same code points, texts that are equal here also hash
 * alike.
 */
#include "data/storage/CaseFold.h"

namespace CaseFold {

std::uint32_t hash(QStringView text)
{
    // FNV-1a over the folded code points, then a final mix so that low bits spread too.
    std::uint64_t h = 14695981039346656037ULL;
    for (qsizetype i = 0; i < text.size();) {
        h ^= foldedAt(text, i);
        h *= 1099511628211ULL;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 32;
    return std::uint32_t(h);
}

int compare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = foldedAt(a, i);
        const char32_t y = foldedAt(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One text has run out and was a prefix of the other, so the longer one is greater: "ab" comes
    // before "ABC".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool equal(QStringView a, QStringView b)
{
    if (a.size() == b.size() && a == b)
        return true;
    return compare(a, b) == 0;
}

bool startsWith(QStringView text, QStringView prefix)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (j < prefix.size()) {
        if (i >= text.size() || foldedAt(text, i) != foldedAt(prefix, j))
            return false;
    }
    return true;
}

} // namespace CaseFold
