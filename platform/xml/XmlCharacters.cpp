/*
 * Checks UTF-8 text for characters that XML forbids and words the fault for error messages.
 * findXmlCharFaultFrom walks the bytes, skips common ranges quickly and leaves the rest to
 * decodeUtf8Sequence and isXmlChar. The fault it returns carries no character when the bytes are
 * malformed, and describe words that case differently.
 */
#include "xml/XmlCharacters.h"

#include "core/TextUtils.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char32_t BeyondUnicode = 0x110000;

} // namespace

// Reads p[0] unchecked, so left must be at least 1. When 0 is returned, character may hold a
// partial value.
std::size_t decodeUtf8Sequence(const unsigned char* p, std::size_t left, char32_t& character)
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
        // A continuation byte, 0x80 to 0xBF, becomes 0 to 0x3F; any other byte becomes 0x40 or
        // more. E4 B8 AD gives 4, then 0x138, then U+4E2D.
        const unsigned payload = p[i] ^ 0x80u;
        if (payload >= 0x40)
            return 0;
        character = (character << 6) | payload;
    }
    // The minimum catches overlong forms: E0 80 80 decodes to 0, below 0x800.
    return character < minimum || character > 0x10FFFF ? 0 : length;
}

QString XmlCharFault::describe() const
{
    if (!character)
        return u"bytes that are not UTF-8"_s;
    if (*character >= BeyondUnicode)
        return u"a character beyond U+10FFFF"_s;
    return u"%1, which XML does not allow"_s.arg(codePointName(*character));
}

std::optional<XmlCharFault> findXmlCharFaultFrom(std::string_view utf8, std::size_t from)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = from; i < utf8.size();) {
        const unsigned lead = bytes[i];
        // Unsigned wrap-around makes bytes below 0x20 huge, so one comparison covers 0x20 to 0x7F.
        if (lead - 0x20u < 0x60u) {
            ++i;
            continue;
        }
        // Three bytes led by E1 to EC or by EE are U+1000 to U+CFFF or U+E000 to U+EFFF, which
        // XML allows all of: most Chinese text.
        if ((lead - 0xE1u < 0x0Cu || lead == 0xEE) && utf8.size() - i >= 3 && (bytes[i + 1] & 0xC0) == 0x80 &&
            (bytes[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        char32_t character = lead;
        std::size_t length = 1;
        if (character >= 0x80) {
            length = decodeUtf8Sequence(bytes + i, utf8.size() - i, character);
            if (length == 0)
                return XmlCharFault{i, std::nullopt};
        }
        if (!isXmlChar(character))
            return XmlCharFault{i, character};
        i += length;
    }
    return std::nullopt;
}
