#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// The characters an XML text may hold: tab, line feed, carriage return and U+0020 to U+10FFFF,
// except the surrogates, U+FFFE and U+FFFF.
constexpr bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Where a text stops being XML text.
struct Q_DECL_HIDDEN XmlCharFault {
    std::size_t offset = 0;            // in bytes
    std::optional<char32_t> character; // the forbidden character; empty for bytes that are not UTF-8
    // "U+0001, which XML does not allow", "bytes that are not UTF-8"
    QString describe() const;
};

// Decodes the UTF-8 sequence at `p` (surrogates included, so that they are named as characters):
// its length, or 0 when it is malformed (overlong, truncated, beyond U+10FFFF, a stray
// continuation byte).
Q_DECL_HIDDEN std::size_t decodeUtf8Sequence(const unsigned char* p, std::size_t left, char32_t& character);

// The same from byte `from` on, out of line: where findXmlCharFault meets anything but ASCII.
Q_DECL_HIDDEN std::optional<XmlCharFault> findXmlCharFaultFrom(std::string_view utf8, std::size_t from);

// The first character of the UTF-8 text that XML forbids, or the first malformed sequence.
// Printable ASCII, the bulk of most values, is passed over a word at a time, inline.
inline std::optional<XmlCharFault> findXmlCharFault(std::string_view utf8)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    const char* const data = utf8.data();
    std::size_t i = 0;
    for (std::uint64_t word; utf8.size() - i >= sizeof word; i += sizeof word) {
        std::memcpy(&word, data + i, sizeof word);
        if (((word | ((word - 0x20 * Ones) & ~word)) & Highs) != 0)
            return findXmlCharFaultFrom(utf8, i);
    }
    for (; i < utf8.size(); ++i) {
        if (static_cast<unsigned char>(data[i] - 0x20) >= 0x60)
            return findXmlCharFaultFrom(utf8, i);
    }
    return std::nullopt;
}
