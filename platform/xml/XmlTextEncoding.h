#pragma once

#include "xml/XmlCharacters.h"

#include <QString>
#include <QtGlobal>
#include <string_view>
#include <vector>

// A recordset text given as bytes, decoded to UTF-16 in one pass: UTF-16 when it says so (a
// byte-order mark FF FE or FE FF, or a zero byte beside its first character), else UTF-8. What
// XML forbids and UTF-16 cannot show (bytes that are no UTF-8, UTF-8 of a surrogate) becomes
// U+FFFD and is noted by its offset in units, so that a value holding it can be refused naming
// its row and column. Raises EXmlError, saying that the text is UTF-16, when it is not valid
// UTF-16.
struct Q_DECL_HIDDEN DecodedXmlText {
    QString text;
    std::vector<XmlCharFault> faults; // ascending offsets
};
Q_DECL_HIDDEN DecodedXmlText decodeXmlText(std::string_view bytes);
