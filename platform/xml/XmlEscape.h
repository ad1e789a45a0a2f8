#pragma once

#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

// Appends UTF-8 text as the inside of a quoted attribute value: & < > ' " as entities, tab, line
// breaks (which a reader would otherwise turn into blanks) and U+007F as character references.
// Returns the first character XML forbids (U+0000 and the other control characters, U+FFFE,
// U+FFFF; U+FFFD for bytes that are not UTF-8), having appended nothing.
std::optional<char32_t> appendEscapedAttribute(std::string& out, std::string_view utf8);

// The same for UTF-16 text, for texts that XML can carry: a character it forbids (a control
// character other than tab and line breaks, U+FFFE, U+FFFF) is returned, with part of the text
// appended. An unpaired surrogate is written as '?', as Qt's UTF-8 encoder writes it.
std::optional<char32_t> appendEscapedAttribute(std::u16string& out, QStringView text);

// Whether the text can stand as an attribute name of a row element: an XML name without a
// colon, not beginning with "xml".
bool isXmlAttributeName(QStringView name);
