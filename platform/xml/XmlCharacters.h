#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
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

// The first character of the UTF-8 text that XML forbids, or the first malformed sequence.
Q_DECL_HIDDEN std::optional<XmlCharFault> findXmlCharFault(std::string_view utf8);

// The first character reference of a raw attribute text (&#N; or &#xN;, as the parser decodes
// them) that names a character XML forbids. Its offset is the reference's; a number beyond
// U+10FFFF is given as U+110000, since the parser would wrap it round to any character, U+0000
// among them.
Q_DECL_HIDDEN std::optional<XmlCharFault> findForbiddenReference(std::string_view raw);
