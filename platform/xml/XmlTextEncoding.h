#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <string_view>

// Recordset texts are read as UTF-8. A text in UTF-16 (a byte-order mark FF FE or FE FF, or a zero
// byte beside its first character) is converted to UTF-8 here; empty for any other text. Raises
// EXmlError, saying that the text is UTF-16, when it is not valid UTF-16.
Q_DECL_HIDDEN std::optional<QByteArray> utf8FromUtf16(std::string_view text);
