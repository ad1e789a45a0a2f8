#include "data/storage/InlineKey.h"

#include "data/storage/CaseFold.h"

#include <algorithm>

namespace InlineKey {

namespace {

// Below the top bit, the second from the top tells the two forms apart; four bits of length follow.
constexpr std::uint64_t AsciiBit = std::uint64_t{1} << 62;
constexpr int LengthShift = 58;
constexpr qsizetype MaxDigits = 14; // 4 bits each
constexpr qsizetype MaxAscii = 8;   // 7 bits each

std::uint64_t packDigits(QStringView text)
{
    std::uint64_t word = 0;
    for (const QChar c : text)
        word = word << 4 | std::uint64_t(c.unicode() - u'0');
    return PackedBit | std::uint64_t(text.size()) << LengthShift | word;
}

} // namespace

std::uint64_t pack(QStringView text)
{
    // Nothing folds to an ASCII digit but the digit itself, so the raw text can be tested.
    if (text.size() <= MaxDigits &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return packDigits(text);
    std::uint64_t word = 0;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++length) {
        const char32_t folded = CaseFold::foldedAt(text, i);
        if (folded >= 0x80 || length == MaxAscii)
            return None;
        word = word << 7 | folded;
    }
    return PackedBit | AsciiBit | std::uint64_t(length) << LengthShift | word;
}

bool isDigits(std::uint64_t packed)
{
    return (packed & PackedBit) != 0 && (packed & AsciiBit) == 0;
}

} // namespace InlineKey
