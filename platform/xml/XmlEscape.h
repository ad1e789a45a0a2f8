#pragma once

#include <QStringView>
#include <string>
#include <string_view>

// Appends UTF-8 text as the inside of a quoted attribute value: & < > ' " as entities, every
// control character (tab and line breaks too, which a reader would otherwise turn into blanks)
// as a character reference. Returns false, having appended nothing, for a text holding U+0000,
// which no XML text can carry.
bool appendEscapedAttribute(std::string& out, std::string_view utf8);

// Whether the text can stand as an attribute name of a row element: an XML name without a
// colon, not beginning with "xml".
bool isXmlAttributeName(QStringView name);
