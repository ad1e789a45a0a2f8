#include "xml/XmlCharacters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr char32_t BeyondUnicode = 0x110000;

// Whether all eight bytes are printable ASCII (U+0020 to U+007F), the bulk of most texts.
bool isPlainAsciiWord(const unsigned char* p)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = 0x8080808080808080u;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t belowBlank = (word - 0x20 * Ones) & ~word;
    return ((word | belowBlank) & Highs) == 0;
}

// Decodes the sequence at `p` (surrogates included, so that they are named as characters);
// 0 bytes when it is malformed: overlong, truncated, beyond U+10FFFF or a stray continuation.
std::size_t decodeUtf8(const unsigned char* p, std::size_t left, char32_t& character)
{
    const unsigned lead = p[0];
    std::size_t length;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        character = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        character = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        character = lead & 0x07u;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned payload = p[i] ^ 0x80u;
        if (payload >= 0x40)
            return 0;
        character = (character << 6) | payload;
    }
    return character < minimum || character > 0x10FFFF ? 0 : length;
}

int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character a reference at `at` ("&#...;") names, as the parser reads one: "&#x" for hex
// (lower-case x only), at least one digit, then ';'. Empty for anything the parser keeps as text.
std::optional<char32_t> referencedCharacter(std::string_view raw, std::size_t at)
{
    std::size_t i = at + 2;
    const int base = i < raw.size() && raw[i] == 'x' ? 16 : 10;
    if (base == 16)
        ++i;
    const std::size_t firstDigit = i;
    char32_t character = 0;
    for (; i < raw.size(); ++i) {
        const int digit = digitValue(raw[i], base);
        if (digit < 0)
            break;
        // Held at BeyondUnicode once past it, so that no number of digits overflows.
        character = std::min<char32_t>(character * char32_t(base) + char32_t(digit), BeyondUnicode);
    }
    if (i == firstDigit || i == raw.size() || raw[i] != ';')
        return std::nullopt;
    return character;
}

} // namespace

QString XmlCharFault::describe() const
{
    if (!character)
        return u"bytes that are not UTF-8"_s;
    if (*character >= BeyondUnicode)
        return u"a character beyond U+10FFFF"_s;
    return u"U+%1, which XML does not allow"_s.arg(
        QString::number(uint(*character), 16).toUpper().rightJustified(4, u'0'));
}

std::optional<XmlCharFault> findXmlCharFault(std::string_view utf8)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        if (size - i >= 8 && isPlainAsciiWord(bytes + i)) {
            i += 8;
            continue;
        }
        char32_t character = bytes[i];
        std::size_t length = 1;
        if (character >= 0x80) {
            length = decodeUtf8(bytes + i, size - i, character);
            if (length == 0)
                return XmlCharFault{i, std::nullopt};
        }
        if (!isXmlChar(character))
            return XmlCharFault{i, character};
        i += length;
    }
    return std::nullopt;
}

std::optional<XmlCharFault> findForbiddenReference(std::string_view raw)
{
    for (std::size_t at = raw.find("&#"); at != std::string_view::npos; at = raw.find("&#", at + 2)) {
        const std::optional<char32_t> character = referencedCharacter(raw, at);
        if (character && !isXmlChar(*character))
            return XmlCharFault{at, character};
    }
    return std::nullopt;
}
